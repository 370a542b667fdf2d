#pragma once
#include "platform/data/Connection.h"
#include <QDate>
#include <QString>

namespace admin {

struct DemoSummary {
    int banks = 0;
    int accounts = 0;
    int documentTypes = 0;
    int histories = 0;
    int entries = 0;         // statement rows, opening rows included
    int openEntries = 0;     // of which not settled
    int standardEntries = 0;
    int cheques = 0;
    int holidays = 0;
    QDate first;             // first and last statement dates
    QDate last;
};

// Fills a database fresh from the schema scripts with the demo company: company
// record, banks, accounts, document types, history texts, standard entries,
// holidays, eighteen months of statement entries reaching about a month past
// `today`, and received cheques. The running balances are computed by the database.
// Everything is written in one transaction: on failure nothing is left behind.
// No users are created: the first sign-in does that.
DemoSummary fillDemo(data::Connection& c, const QDate& today);

// "12345678000195" from "123456780001": the 12 leading digits of a CNPJ followed by
// its two check digits; the same for the 9 leading digits of a CPF.
QString cnpjWithCheckDigits(const QString& base12);
QString cpfWithCheckDigits(const QString& base9);

} // namespace admin
