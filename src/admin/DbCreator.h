#pragma once
#include "platform/data/Connection.h"
#include <QStringList>

namespace admin {

// Names of the schema scripts built into the program, in the order they are applied.
QStringList schemaScripts();

// Creates a new database at `path` (embedded when params.server is empty) and
// applies every schema script; the connection is left open on it. An existing file
// is refused with a clear DbError and left untouched.
void createDatabase(data::Connection& c, const QString& path, bool forcedWrites = true);

} // namespace admin
