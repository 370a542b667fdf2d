#pragma once
#include "platform/data/Connection.h"
#include <QDate>
#include <QStringList>
#include <QTextStream>
#include <functional>

// The quelto-admin command line, callable without a process.
namespace admin {

// The password of the SYSDBA account the tool connects with.
QString adminPassword();

// The database of a command line's path and --server option in the form every command
// opens it with (abreBanco, AbreBanco.h): the path, or "server:path".
QString bancoDaLinha(const QString& path, const QString& server);

// Usage text printed by --help and after a wrong command line.
QString usage();

// Runs a command line (the arguments after the program name). Messages go to out
// (success) and err (failure), one line each; returns the process exit code:
// 0 success, 1 failure, 2 wrong command line.
int run(const QStringList& args, QTextStream& out, QTextStream& err, const QDate& today = QDate::currentDate());

// "create": makes a new database at path (on server when it is not empty) from the
// built-in scripts, then runs fill on it when given. An existing file is refused and
// left untouched; when fill fails a new local file is removed again.
// Throws data::DbError with the text for the user.
void createDatabaseFile(const QString& path, const QString& server,
                        const std::function<void(data::Connection&)>& fill = {});

} // namespace admin
