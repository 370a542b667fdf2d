/*
 * Builds a small company in the test database and gives the ledger tests a few helpers that share
 * its connection. SetUp stores the banks, agencies, document types and company record before each
 * test. Entries added through lanca are numbered by the database, and their balances are
 * recomputed right away. linhas and conta read those entries back, and confereSaldos checks the
 * stored running balances against a sum rebuilt from the opening balance. The window from abre
 * runs on the same connection, so it sees every row stored before it opens.
 */
#include "Fixture.h"
#include "platform/data/Query.h"

namespace ledgertest {

// Amounts are in cents and pass through R. Account 4 is inactive, and accounts 2 and 4 open at
// zero.
void Extrato::SetUp() {
    data::Connection& c = conn();
    c.execute(QStringLiteral("insert into BANCOS (COD_BANCO, NOME) values (1, 'ALFA')"));
    c.execute(QStringLiteral("insert into BANCOS (COD_BANCO, NOME) values (2, 'BETA')"));
    struct A { int ban, age, red; const char* nome; qint64 ini; const char* ativa; };
    for (const A& a : {A{1, 10, 1, "ALFA-Centro", 100000, "S"}, A{1, 20, 2, "ALFA-Norte", 0, "S"},
                       A{2, 30, 3, "BETA-Sul", 5000, "S"}, A{2, 40, 4, "BETA-Velha", 0, "N"}})
        c.execute(QStringLiteral("insert into AGENCIAS (COD_BANCO, COD_AGENCIA, COD_CTREDUZ, NOME, NOME_BANAGE, "
                                 "SALDO_INICIAL, CC_ATIVA) values (:b, :a, :r, :n, :n, :i, :s)"),
                  {{"b", a.ban}, {"a", a.age}, {"r", a.red}, {"n", QString::fromUtf8(a.nome)},
                   {"i", QVariant::fromValue(R(a.ini))}, {"s", QString::fromLatin1(a.ativa)}});
    struct T { int cod; const char* desc; const char* dc; };
    // Document type 5 is a credit type with an empty description.
    for (const T& t : {T{1, "CHEQUE", "D"}, T{2, "DEPOSITO", "C"}, T{3, "TARIFA", "D"}, T{5, "", "C"}})
        c.execute(QStringLiteral("insert into TP_DOCUM (COD_TPDOCUM, DESCRICAO, TIPO_DC) values (:c, :d, :t)"),
                  {{"c", t.cod}, {"d", QString::fromUtf8(t.desc)}, {"t", QString::fromLatin1(t.dc)}});
    // The company record points at bank 1, agency 20, reduced code 2.
    c.execute(QStringLiteral("insert into PARAMETROS (NUMERO1, FANTASIA, COD_BANCO, COD_AGENCIA, COD_CTREDUZ) "
                             "values (1, 'Padaria', 1, 20, 2)"));
}

int Extrato::lanca(int ctreduz, const QDate& d, int doc, const char* dc, qint64 cents, bool baixado, int tp,
                   const QString& hist) {
    // ban is 2 only for account 3 and age is ctreduz × 10, which reproduces the pairs 1/10, 1/20
    // and 2/30.
    const int ban = ctreduz == 3 ? 2 : 1, age = ctreduz * 10;
    // Key 0 lets the database number the row. The stored balances start at 0 and the call after
    // this fills them in. DT_BAIXA is set only for settled entries.
    conn().execute(QStringLiteral("insert into EXTRATO (SEQUENCIA, DATA, DOCUMENTO, COD_CTREDUZ, COD_BANCO, COD_AGENCIA, "
                                  "COD_TPDOCUM, HISTORICO, TIPO_DC, VALOR, SALDO_PREV, SALDO_REAL, BAIXADO, DT_BAIXA, "
                                  "IDENTIFICACAO) values (0, :d, :doc, :r, :b, :a, :tp, :h, :dc, :v, 0, 0, :bx, :dtb, 0)"),
                   {{"d", d}, {"doc", doc}, {"r", ctreduz}, {"b", ban}, {"a", age}, {"tp", tp}, {"h", hist},
                    {"dc", QString::fromLatin1(dc)}, {"v", QVariant::fromValue(R(cents))}, {"bx", baixado ? "S" : "N"},
                    {"dtb", baixado ? QVariant(d) : QVariant()}});
    // Balances are recomputed after every insert, so linhas and confereSaldos always read current
    // values.
    conn().execute(QStringLiteral("execute procedure P_CALSALDOSTOTAL(:b, :a)"), {{"b", ban}, {"a", age}});
    // The new row holds the highest key, so the maximum is its SEQUENCIA.
    return conn().scalar(QStringLiteral("select max(SEQUENCIA) from EXTRATO")).toInt();
}

std::vector<Linha> Extrato::linhas(int ctreduz) {
    // Sorting by date, document and sequence gives the order in which confereSaldos adds up the
    // running balances.
    data::Query q(conn(), QStringLiteral("select * from EXTRATO where COD_CTREDUZ = :r order by DATA, DOCUMENTO, SEQUENCIA"));
    q.setParam(QStringLiteral("r"), ctreduz);
    std::vector<Linha> r;
    for (q.open(); !q.eof(); q.next())
        r.push_back({q.asDate("DATA"), q.asInt("DOCUMENTO"), q.asString("TIPO_DC"), q.asMoney("VALOR"), q.asString("BAIXADO"),
                     q.asDate("DT_BAIXA"), q.asString("HISTORICO"), q.asInt("COD_TPDOCUM"), q.asMoney("SALDO_PREV"),
                     q.asMoney("SALDO_REAL"), q.asInt("SEQUENCIA")});
    return r;
}

int Extrato::conta(int ctreduz) {
    return conn().scalar(QStringLiteral("select count(*) from EXTRATO where COD_CTREDUZ = :r"), {{"r", ctreduz}}).toInt();
}

void Extrato::confereSaldos(int ctreduz) {
    data::Money prev = data::toMoney(conn().scalar(QStringLiteral("select SALDO_INICIAL from AGENCIAS where COD_CTREDUZ = :r"),
                                                   {{"r", ctreduz}}));
    data::Money real = prev;
    int n = 0;
    for (const Linha& l : linhas(ctreduz)) {
        // Credits add and debits subtract, and the real balance counts settled rows only. Opening
        // 1000.00 plus an unsettled credit of 50.00 gives prev 1050.00 and real 1000.00.
        const data::Money s = l.tipoDc == QLatin1String("C") ? l.valor : -l.valor;
        prev += s;
        if (l.baixado == QLatin1String("S")) real += s;
        EXPECT_EQ(l.saldoPrev, prev) << "account " << ctreduz << " row " << n << " " << l.data.toString().toStdString();
        EXPECT_EQ(l.saldoReal, real) << "account " << ctreduz << " row " << n;
        ++n;
    }
}

std::unique_ptr<TFCadExtrato> Extrato::abre() {
    auto w = std::make_unique<TFCadExtrato>(conn());
    // FormShow runs before the window is handed back, as the program does when it opens it.
    w->FormShow();
    return w;
}

} // namespace ledgertest
