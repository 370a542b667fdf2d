#pragma once
#include <QStringList>
#include <QTextStream>

namespace admin {

// "atualiza BANCO": brings the database to the schema version of this program
// (esquema::atualiza). 0: done or already current; 1: blocked or failed, with the
// reasons (nothing changed when blocked); 2: wrong command line.
int runAtualiza(const QStringList& args, QTextStream& out, QTextStream& err);

} // namespace admin
