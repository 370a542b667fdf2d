#pragma once
#include <QStringList>
#include <QTextStream>

namespace admin {

// "importa-ofx BANCO [--conta N] [--tipo T] [--simula] ARQUIVO...": imports
// bank statement files into the statements of their accounts, one unit of work per file;
// one summary line per file. Every file is read and checked before anything is written:
// an unreadable or damaged file, an account not found (without --conta) or a new entry
// without document type (without --tipo) writes nothing. BANCO as abreBanco reads it. args start after "importa-ofx".
// Returns 0 done, 1 failure (one line on err), 2 wrong command line.
int runImportaOfx(const QStringList& args, QTextStream& out, QTextStream& err);

} // namespace admin
