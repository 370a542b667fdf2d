// Two workstations typing entries into the same account through the statement window,
// at the same moment, on the real server: no entry lost, every balance right afterwards.
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "support/TestDb.h"
#include <QProcess>
#include <gtest/gtest.h>

using data::Money;

TEST(Server, TwoStatementWindowsTypeIntoOneAccountAtTheSameMoment) {
    const data::ConnectionParams p = testsupport::createServerDb(QStringLiteral("extrato"));
    data::Connection setup;
    setup.params = p;
    setup.open();
    setup.execute(QStringLiteral("insert into BANCOS (COD_BANCO, NOME) values (341, 'ITAU')"));
    setup.execute(QStringLiteral("insert into AGENCIAS (COD_BANCO, COD_AGENCIA, COD_CTREDUZ, NOME, NOME_BANAGE, SALDO_INICIAL, CC_ATIVA) "
                                 "values (341, 10, 1, 'CENTRO', 'ITAU-CENTRO', 1000.00, 'S')"));
    // Document type 1 and the single PARAMETROS row name the same bank, agency and account as the
    // AGENCIAS row. Each workstation sets COD_TPDOCUM to 1.
    setup.execute(QStringLiteral("insert into TP_DOCUM (COD_TPDOCUM, DESCRICAO, TIPO_DC) values (1, 'CHEQUE', 'D')"));
    setup.execute(QStringLiteral("insert into PARAMETROS (NUMERO1, COD_BANCO, COD_AGENCIA, COD_CTREDUZ) values (1, 341, 10, 1)"));
    // the account's first row, so that neither window writes an opening row of its own
    setup.execute(QStringLiteral("insert into EXTRATO (SEQUENCIA, DATA, DOCUMENTO, COD_CTREDUZ, COD_BANCO, COD_AGENCIA, "
                                 "COD_TPDOCUM, HISTORICO, TIPO_DC, VALOR, SALDO_PREV, SALDO_REAL, BAIXADO, DT_BAIXA, "
                                 "IDENTIFICACAO) values (0, '2025-12-31', 1, 1, 341, 10, 1, 'SALDO INICIAL', 'C', 0, "
                                 "1000, 1000, 'S', '2025-12-31', 0)"));

    // Each process dates entry i on day i % 10 from 2026-01-01, so both windows write to the same
    // ten days.
    constexpr int kEntradas = 120;
    QProcess estacoes[2];
    for (int e = 0; e < 2; ++e) {
        // The child's stderr, where it reports a refused entry, recorded messages or a database
        // error, appears in this test's output.
        estacoes[e].setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // ESTACAO_EXTRATO holds the workstation program's path. The arguments follow the order the
        // program reads them: server, database, password, workstation number 1 or 2, then entry
        // count.
        estacoes[e].start(QStringLiteral(ESTACAO_EXTRATO),
                          {p.server, p.database, p.password, QString::number(e + 1), QString::number(kEntradas)});
    }
    for (auto& e : estacoes) {
        // Each process gets four minutes; a process still running at that point stops the test
        // here.
        ASSERT_TRUE(e.waitForFinished(240000));
        EXPECT_EQ(e.exitStatus(), QProcess::NormalExit);
        // Exit code 0 means every entry posted and no message was recorded. The program returns 1
        // on a refused entry, a message or a DbError, and 2 when given too few arguments.
        EXPECT_EQ(e.exitCode(), 0);
    }

    // both workstations' entries, and the opening row alone
    EXPECT_EQ(setup.scalar(QStringLiteral("select count(*) from EXTRATO where HISTORICO starting with 'ESTACAO'")).toInt(),
              2 * kEntradas);
    EXPECT_EQ(setup.scalar(QStringLiteral("select count(*) from EXTRATO where HISTORICO = 'SALDO INICIAL'")).toInt(), 1);
    data::Query q(setup, QStringLiteral("select TIPO_DC, VALOR, BAIXADO, SALDO_PREV, SALDO_REAL from EXTRATO "
                                        "order by DATA, DOCUMENTO, SEQUENCIA"));
    // The opening row has VALOR 0, so it leaves both sums at 1000.00, which is the balance stored
    // on that row.
    Money prev = Money::fromCents(100000), real = prev;
    int n = 0;
    for (q.open(); !q.eof(); q.next(), ++n) {
        const Money v = q.asMoney(QStringLiteral("VALOR"));
        const Money s = q.asString(QStringLiteral("TIPO_DC")) == QLatin1String("C") ? v : -v;
        prev += s;
        if (q.asString(QStringLiteral("BAIXADO")) == QLatin1String("S")) real += s;
        ASSERT_EQ(q.asMoney(QStringLiteral("SALDO_PREV")), prev) << "row " << n;
        ASSERT_EQ(q.asMoney(QStringLiteral("SALDO_REAL")), real) << "row " << n;
    }
    // Adds one for the opening row.
    EXPECT_EQ(n, 2 * kEntradas + 1);
}
