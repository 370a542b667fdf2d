#pragma once
#include "platform/data/Connection.h"
#include <QStringList>

namespace data {

// Splits an SQL script into statements: ";" ends a statement unless SET TERM
// changed the terminator; strings and comments are respected. SET TERM, COMMIT and
// the isql-only SET commands are dropped.
QStringList splitScript(const QString& script);

// Runs every statement of the script, each committed on its own.
// Throws DbError naming the statement that failed.
void runScript(Connection& c, const QString& script, const QString& scriptName = QString());

} // namespace data
