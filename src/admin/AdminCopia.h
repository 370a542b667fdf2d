#pragma once
#include <QStringList>
#include <QTextStream>
#include <functional>

namespace admin {

// "backup BANCO ARQUIVO [--confere] [--server S]": the engine's backup of the database
// into ARQUIVO (a local backup goes in under a temporary name and replaces ARQUIVO only
// when whole). --confere restores the copy into a scratch database and compares the
// row count of every table with the database's.
// "restaura ARQUIVO BANCO [--substitui] [--server S]": the database rebuilt from the
// backup; an existing database is kept unless --substitui; a damaged backup leaves
// nothing behind.
// args start after the command name. Progress goes to `progress` (one line, rewritten
// in place when it is a terminal), the result to out, failures to err.
// Returns 0 done, 1 failed, 2 wrong command line.
int runBackup(const QStringList& args, QTextStream& out, QTextStream& err);
int runRestaura(const QStringList& args, QTextStream& out, QTextStream& err);

} // namespace admin
