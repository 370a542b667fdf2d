/*
 * Looks up an account's bank and branch by its reduced code with one parameterised query; only the
 * first matching row is read.
 */
#include "reports/Conta.h"
#include "platform/data/Query.h"

namespace reports {

std::optional<BancoAgencia> resolveConta(data::Connection& c, int codReduz) {
    data::Query q(c, QStringLiteral("SELECT * FROM Agencias Where COD_CTREDUZ=:COD"));
    q.setParam(QStringLiteral("COD"), codReduz);
    q.open();
    if (q.eof()) return std::nullopt;
    return BancoAgencia{q.asInt(QStringLiteral("COD_BANCO")), q.asInt(QStringLiteral("COD_AGENCIA"))};
}

} // namespace reports
