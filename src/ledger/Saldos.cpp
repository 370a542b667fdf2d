/*
 * Runs the two balance recalculation stored procedures through the connection's retrying wrapper,
 * binding the bank, the agency and, for the dated one, the start date by name.
 */
#include "ledger/Saldos.h"

namespace ledger {

void CalculaSaldos(data::Connection& c, int banco, int agencia, const QDate& desde) {
    c.retrying([&] {
        c.execute(QStringLiteral("EXECUTE PROCEDURE P_CALSALDOS(:E_BAN, :E_AGE, :E_DTA)"),
                  {{QStringLiteral("E_BAN"), banco}, {QStringLiteral("E_AGE"), agencia}, {QStringLiteral("E_DTA"), desde}});
    });
}

void CalculaSaldosTotal(data::Connection& c, int banco, int agencia) {
    c.retrying([&] {
        c.execute(QStringLiteral("EXECUTE PROCEDURE P_CALSALDOSTOTAL(:E_BAN, :E_AGE)"),
                  {{QStringLiteral("E_BAN"), banco}, {QStringLiteral("E_AGE"), agencia}});
    });
}

} // namespace ledger
