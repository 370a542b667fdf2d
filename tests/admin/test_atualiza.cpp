// quelto-admin atualiza: an old database brought to the current schema version.
#include "admin/AdminTool.h"
#include "esquema/Catalogo.h"
#include "esquema/Esquema.h"
#include "platform/data/Query.h"
#include "support/LayoutOriginal.h"
#include "support/TestDb.h"
#include <QSysInfo>
#include <gtest/gtest.h>

namespace {

// Holds what one admin::run call leaves behind; codigo starts at -1 so that a run which never set
// it cannot pass for exit code 0 or 1.
struct Saida {
    int codigo = -1;
    QString out, err;
};

// Runs the "atualiza" command on a local path or a "server:path" name, with QTextStreams writing
// into s.out and s.err. The tests close their own connection before calling, because another
// attachment blocks the upgrade.
Saida atualiza(const QString& banco) {
    Saida s;
    QTextStream out(&s.out), err(&s.err);
    s.codigo = admin::run({QStringLiteral("atualiza"), banco}, out, err);
    return s;
}

// Adds one account to bank ban, creating the bank only if it is missing. The account gets reduced
// code red and five EXTRATO rows with VALOR 10 to 14, so each call adds 60 to sum(VALOR).
void conta(data::Connection& c, int ban, int age, int red, const char* nome) {
    c.execute(QStringLiteral("update or insert into BANCOS (COD_BANCO, NOME) values (:b, 'BANCO') matching (COD_BANCO)"),
              {{"b", ban}});
    c.execute(QStringLiteral("insert into AGENCIAS (COD_BANCO, COD_AGENCIA, COD_CTREDUZ, NOME, NOME_BANAGE, SALDO_INICIAL, "
                             "CC_ATIVA) values (:b, :a, :r, :n, :n, 100.00, 'S')"),
              {{"b", ban}, {"a", age}, {"r", red}, {"n", QString::fromLatin1(nome)}});
    for (int i = 0; i < 5; ++i)
        c.execute(QStringLiteral("insert into EXTRATO (SEQUENCIA, DATA, DOCUMENTO, COD_CTREDUZ, COD_BANCO, COD_AGENCIA, "
                                 "COD_TPDOCUM, HISTORICO, TIPO_DC, VALOR, SALDO_PREV, SALDO_REAL, BAIXADO, IDENTIFICACAO) "
                                 "values (0, :d, 1, :r, :b, :a, 1, 'LANCAMENTO', 'D', :v, 0, 0, 'S', 0)"),
                  {{"d", QDate(2026, 2, 1 + i)}, {"r", red}, {"b", ban}, {"a", age}, {"v", 10 + i}});
    // Recomputes the balances of the account's rows, so the SALDO_PREV and SALDO_REAL sums in
    // retrato reflect the procedure and not the zeros inserted above.
    c.execute(QStringLiteral("EXECUTE PROCEDURE P_CALSALDOSTOTAL(:b, :a)"), {{"b", ban}, {"a", age}});
}

// What an upgrade must leave as it was: counts and sums of the rows.
QString retrato(data::Connection& c) {
    // Joins eight aggregates with '|' into one row read from RDB$DATABASE. For the four accounts
    // of the second test, after the fix this gives 4 agencies, a COD_CTREDUZ sum of 7+8+0+0=15, 20
    // EXTRATO rows and a VALOR sum of 240.
    return c
        .scalar(QStringLiteral(
            "select (select count(*) from AGENCIAS) || '|' || (select sum(COD_CTREDUZ) from AGENCIAS) || '|' || "
            "(select count(*) from EXTRATO) || '|' || (select sum(VALOR) from EXTRATO) || '|' || "
            "(select sum(SALDO_PREV) from EXTRATO) || '|' || (select sum(SALDO_REAL) from EXTRATO) || '|' || "
            "(select count(*) from ZEL_USUARIO) || '|' || (select count(*) from ZEL_MENU) from RDB$DATABASE"))
        .toString();
}

// Every object the steps make, as "name:present" — equal before and after a blocked run.
QStringList catalogo(data::Connection& c) {
    QStringList out;
    for (const char* script : {"05_indexes.sql", "06_indexes_cheques.sql", "07_unicos.sql"})
        for (const QString& st : esquema::comandosDoScript(QString::fromLatin1(script))) {
            const QString n = esquema::objetoCriado(st);
            if (!n.isEmpty()) out << n + (esquema::temIndice(c, n) ? QStringLiteral(":sim") : QStringLiteral(":não"));
        }
    out << QStringLiteral("GRAFICO temporária:%1").arg(esquema::tabelaTemporaria(c, QStringLiteral("GRAFICO")));
    out << QStringLiteral("P_CALSALDOS com trava:%1")
               .arg(c.scalar(QStringLiteral("select count(*) from RDB$PROCEDURES where RDB$PROCEDURE_NAME = 'P_CALSALDOS' "
                                            "and RDB$PROCEDURE_SOURCE containing 'WITH LOCK'"))
                        .toInt());
    out << QStringLiteral("gatilho das contas:%1").arg(esquema::temGatilho(c, QStringLiteral("AGENCIAS_BD_MOVIMENTO")));
    out << QStringLiteral("avisos:%1/%2")
               .arg(esquema::temGatilho(c, QStringLiteral("EXTRATO_AVISO")))
               .arg(esquema::temGatilho(c, QStringLiteral("CHEQUES_AVISO")));
    out << QStringLiteral("versão:%1").arg(esquema::versaoDoBanco(c));
    return out;
}

// The layout made by the scripts of a new database, as catalogo() lists it.
QStringList catalogoAtual() {
    // A new TestDb is made at the current version (the first test asserts this), so its catalogo
    // is what an upgraded database must match.
    testsupport::TestDb novo;
    return catalogo(novo.conn());
}

} // namespace

TEST(Atualiza, ANewDatabaseIsCreatedAtTheCurrentVersion) {
    testsupport::TestDb db;
    EXPECT_EQ(esquema::versaoDoBanco(db.conn()), esquema::versaoAtual());
    EXPECT_GE(esquema::versaoAtual(), 5);
    // The connection is closed before the tool runs, as in the other tests here.
    db.conn().close();
    const Saida s = atualiza(db.path());
    EXPECT_EQ(s.codigo, 0) << s.err.toStdString();
    EXPECT_EQ(s.out.trimmed(), QStringLiteral("O banco %1 já está na versão atual (%2).").arg(db.path()).arg(esquema::versaoAtual()));
}

TEST(Atualiza, TheOriginalLayoutIsRefusedWhileAccountsShareACodeThenUpgradedWithItsRowsUnchanged) {
    // Taken first, on a database of its own: catalogo looks only at schema objects and the
    // version, not at rows.
    const QStringList atual = catalogoAtual();
    testsupport::TestDb db;
    data::Connection& c = db.conn();
    conta(c, 237, 1234, 7, "CENTRO");
    conta(c, 341, 10, 3, "FILIAL");
    // Sharing code 0 does not block the upgrade: the expected error names only the pair that
    // shares 7.
    conta(c, 341, 20, 0, "SEM CODIGO A");  // accounts not numbered yet: allowed, several at once
    conta(c, 341, 30, 0, "SEM CODIGO B");
    testsupport::voltaAoLayoutOriginal(c);
    // The duplicate is made only after reverting, because on the current layout the constraint
    // rejects it (see the EXPECT_THROW below).
    c.execute(QStringLiteral("update AGENCIAS set COD_CTREDUZ = 7 where COD_BANCO = 341 and COD_AGENCIA = 10"));
    const QStringList antigo = catalogo(c);
    ASSERT_EQ(antigo.last(), QStringLiteral("versão:1"));
    // The index must be absent before the run, so that an unchanged catalogo afterwards shows that
    // the blocked run created nothing.
    ASSERT_TRUE(antigo.contains(QStringLiteral("IX_EXTRATO_BAN_AGE:não")));
    c.close();

    Saida s = atualiza(db.path());
    EXPECT_EQ(s.codigo, 1);
    EXPECT_TRUE(s.err.contains(QStringLiteral(
        "Contas com o mesmo código reduzido 7: 237/1234 CENTRO, 341/10 FILIAL — corrija antes de atualizar.")))
        << s.err.toStdString();
    c.open();
    EXPECT_EQ(catalogo(c), antigo);  // blocked: nothing changed

    // Moving 341/10 to code 8 removes the only duplicate; the snapshot is taken after this so that
    // it matches the upgraded rows.
    c.execute(QStringLiteral("update AGENCIAS set COD_CTREDUZ = 8 where COD_BANCO = 341 and COD_AGENCIA = 10"));
    const QString antes = retrato(c);
    c.close();
    s = atualiza(db.path());
    EXPECT_EQ(s.codigo, 0) << s.err.toStdString();
    EXPECT_TRUE(s.out.contains(QStringLiteral("atualizado da versão 1 para a %1.").arg(esquema::versaoAtual())))
        << s.out.toStdString();
    c.open();
    EXPECT_EQ(retrato(c), antes);
    EXPECT_EQ(catalogo(c), atual);

    // the new constraint holds, and each step run again changes nothing
    EXPECT_THROW(c.execute(QStringLiteral("update AGENCIAS set COD_CTREDUZ = 7 where COD_BANCO = 341 and COD_AGENCIA = 10")),
                 data::DbError);
    // Each step is applied again to an upgraded database, and must be a no-op for both the schema
    // and the rows.
    for (const esquema::Passo& p : esquema::passos()) p.aplica(c);
    EXPECT_EQ(catalogo(c), atual);
    EXPECT_EQ(retrato(c), antes);
    c.close();

    s = atualiza(db.path());
    EXPECT_EQ(s.codigo, 0);
    EXPECT_TRUE(s.out.contains(QStringLiteral("já está na versão atual"))) << s.out.toStdString();
}

// Another workstation attached: nothing is changed and the workstation is named. On
// the test server, so the attachment comes with its host name as a workstation's would.
TEST(Atualiza, OtherWorkstationsAttachedBlockTheUpgrade) {
    const data::ConnectionParams p = testsupport::createServerDb(QStringLiteral("atualiza_estacoes"));
    data::Connection c, outra;
    c.params = p;
    c.open();
    testsupport::voltaAoLayoutOriginal(c);
    const QStringList antigo = catalogo(c);
    c.close();
    // outra is opened only after c is closed, so the tool sees exactly one other attachment.
    outra.params = p;
    outra.open();

    const QString banco = p.server + QLatin1Char(':') + p.database;
    Saida s = atualiza(banco);
    EXPECT_EQ(s.codigo, 1);
    // The attachment is reported by host name; outra comes from this process, so that is this
    // machine's name.
    EXPECT_TRUE(s.err.contains(QStringLiteral("Outras estações estão conectadas ao banco: ") + QSysInfo::machineHostName()))
        << s.err.toStdString();
    EXPECT_TRUE(s.err.contains(QStringLiteral("Nada foi alterado"))) << s.err.toStdString();
    // Read through outra, which is still attached; the schema must be exactly as it was before the
    // refused run.
    EXPECT_EQ(catalogo(outra), antigo);

    // Once the last other attachment is gone, the same command succeeds.
    outra.close();
    s = atualiza(banco);
    EXPECT_EQ(s.codigo, 0) << s.err.toStdString();
    c.open();
    EXPECT_EQ(esquema::versaoDoBanco(c), esquema::versaoAtual());
}
