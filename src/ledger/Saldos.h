#pragma once
#include "platform/data/Connection.h"
#include <QDate>

namespace ledger {

// Asks the database to recompute the stored running balances (SALDO_PREV, SALDO_REAL)
// of an account's statement rows dated after `desde` (P_CALSALDOS). When another
// workstation is recalculating the same rows at that moment the database refuses one
// of the two; that one is tried again here and never reaches the operator.
void CalculaSaldos(data::Connection& c, int banco, int agencia, const QDate& desde);

// The same for every row of the account (P_CALSALDOSTOTAL).
void CalculaSaldosTotal(data::Connection& c, int banco, int agencia);

} // namespace ledger
