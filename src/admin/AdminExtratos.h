#pragma once
#include <QDate>
#include <QStringList>
#include <QTextStream>

namespace admin {

// "extratos BANCO --de DD/MM/AAAA --ate DD/MM/AAAA [--contas N-M] [--email] [--server S]":
// the PDF batch of the statements by accounts for scripts and scheduled jobs. Writes
// one PDF per active account (reduced codes N to M, all when not given) into the
// history folder (QUELTO_HOME, else the program's data folder, + "Historico/"), with
// --email sends each to the account's address with the company record's settings
// and texts, and prints one line per account. args start after "extratos". Needs a
// QGuiApplication. Returns 0 when every selected account went out (with --email: its
// PDF and its e-mail), 1 when any failed or had no usable address (those are listed in
// the summary) or none was selected, 2 for a wrong command line.
int runExtratos(const QStringList& args, QTextStream& out, QTextStream& err, const QDate& today);

// The program's own data folder, where ./run keeps the configuration and the local
// database: xdgDataHome (or home's ".local/share" when it is empty) + "quelto".
QString pastaDados(const QString& xdgDataHome, const QString& home);

// The history folder the batch writes into, ending with "/": queltoHome (when not
// empty) or the data folder `dados`, followed by "Historico/".
QString pastaHistorico(const QString& queltoHome, const QString& dados);

} // namespace admin
