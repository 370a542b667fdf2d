#pragma once
#include <QDate>
#include <QString>
#include <QStringList>

// The statement pasted from the bank's internet banking, kept as a text file per day.
namespace ledger {

// Reduces the pasted text to dated movement lines with right-aligned amounts: blanks
// and control characters trimmed, runs of empty lines shrunk to one, "Em " prefixes
// dropped, amount lines padded to column 48 (50 for a debit ending in "-"), lines of
// other kinds kept only when their first word is one of the few headings that matter.
QStringList Remodela(const QStringList& linhas);

// "EX20240510.TXT" in `pasta` (which ends with its separator)
QString arquivoDoDia(const QString& pasta, const QDate& dia);

} // namespace ledger
