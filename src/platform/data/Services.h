#pragma once
#include "platform/data/Connection.h"
#include <QString>
#include <QStringList>
#include <functional>

namespace data {

// The engine's own backup and restore services (the service manager of the server
// named in params.server, or the engine in this process when it is empty). The
// database path and the backup file are paths as the engine sees them: on the
// server's machine when there is a server.
//
// `onLine` receives each line the service reports while it works (tables, indexes,
// counts); the call returns when the service has finished. A failure throws DbError
// with the engine's reason.
using ServiceLine = std::function<void(const QString&)>;

// Writes a backup of params.database into backupFile.
void backupDatabase(const ConnectionParams& params, const QString& backupFile, const ServiceLine& onLine = {});

struct RestoreOptions {
    // an existing database at the target is replaced (it is refused otherwise)
    bool replace = false;
    int pageSize = 0;  // 0: the page size recorded in the backup
};

// Restores backupFile into params.database so that a failure never leaves a partly
// restored database behind and never loses the one that was there:
//  - a local file is restored under a temporary name in the same folder and renamed
//    over the target only when the service ended without error;
//  - on a server (no renaming there) the file is first restored under a temporary name
//    when it would replace a database, and that copy dropped; a failed restore's
//    partial database is dropped.
// Restoring in this process (no server), the engine may prompt on the terminal for
// the next volume of a cut-short backup: for that time standard input is closed to
// it and its standard output goes to the error output (fit for a command-line tool).
void restoreDatabase(const ConnectionParams& params, const QString& backupFile, const RestoreOptions& options = {},
                     const ServiceLine& onLine = {});

// Drops the database at params (the partial result of a failed restore, a scratch
// copy). Throws DbError when it cannot.
void dropDatabase(const ConnectionParams& params);

// The user tables of an open database (views, system and temporary tables left out), by name.
QStringList userTables(Connection& c);

} // namespace data
