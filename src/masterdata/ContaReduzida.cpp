/*
 * Looks up the bank and branch of a reduced account code with one AGENCIAS query, turning a
 * missing, non-positive or unregistered code into a DbError with a text meant for the user.
 */
#include "masterdata/ContaReduzida.h"
#include "platform/data/Error.h"
#include "platform/data/Query.h"

BancoAgencia bancoAgenciaDaConta(data::Connection& conexao, const QVariant& codCtreduz) {
    if (codCtreduz.isNull() || codCtreduz.toLongLong() <= 0)
        throw data::DbError(QStringLiteral("Escolha a conta antes de gravar."));
    // CC_ATIVA descending with nulls last puts an 'S' row before an 'N' row, then the lowest bank
    // and branch break ties, and FIRST 1 keeps only that row.
    data::Query q(conexao, QStringLiteral("SELECT FIRST 1 COD_BANCO, COD_AGENCIA FROM AGENCIAS\n"
                                          "Where COD_CTREDUZ = :COD\n"
                                          "Order By CC_ATIVA Desc Nulls Last, COD_BANCO, COD_AGENCIA"));
    q.setParam(QStringLiteral("COD"), codCtreduz.toLongLong());
    q.open();
    if (q.eof())
        throw data::DbError(QStringLiteral("A conta %1 não está cadastrada. Escolha outra conta.")
                                .arg(codCtreduz.toLongLong()));
    return {q.asInt(QStringLiteral("COD_BANCO")), q.asInt(QStringLiteral("COD_AGENCIA"))};
}
