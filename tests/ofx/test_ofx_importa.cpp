// The import into the database: matches settled with the bank's date, new settled
// entries with their document type, balances equal to the running sums, a second import
// changing nothing, nothing written for a damaged file or a stale plan; the command line.
#include "Amostras.h"
#include "admin/AdminTool.h"
#include "esquema/Esquema.h"
#include "ofx/EsquemaOfx.h"
#include "ofx/ImportaOfx.h"
#include "platform/data/Query.h"
#include "support/TestDb.h"
#include <QDir>
#include <gtest/gtest.h>

namespace {

using amostras::Stmt;
using amostras::Trn;

// Decodes test literals as UTF-8 so that accented text like "JOSÉ" compares equal to what the
// database and reader return.
QString S(const char* s) { return QString::fromUtf8(s); }
// Money from cents: R(215946) is 2.159,46 and R(10) is 0,10.
data::Money R(qint64 c) { return data::Money::fromCents(c); }
// Every date in these tests falls in 2025, so only month and day vary.
const QDate D(int mes, int dia) { return QDate(2025, mes, dia); }

// Each test gets its own TestDb, seeded by SetUp with two banks, four accounts and three document
// types.
class Importa : public ::testing::Test {
protected:
    testsupport::TestDb db;
    data::Connection& c() { return db.conn(); }

    void SetUp() override {
        c().execute(QStringLiteral("insert into BANCOS (COD_BANCO, NOME) values (237, 'BRAD')"));
        c().execute(QStringLiteral("insert into BANCOS (COD_BANCO, NOME) values (1, 'ALFA')"));
        // Bank, branch, COD_CTREDUZ, account number and initial balance in cents. Only account 1
        // starts at 1.000,00. Accounts 2 and 3 share bank 1 and number 555 and differ only by
        // branch, which is the case AccountByBankBranchAndNumber needs.
        struct A { int ban, age, red; const char* numero; qint64 ini; };
        for (const A& a : {A{237, 1234, 1, "12345-6", 100000}, A{1, 10, 2, "555", 0}, A{1, 20, 3, "555", 0},
                           A{1, 30, 4, "777", 0}})
            c().execute(QStringLiteral("insert into AGENCIAS (COD_BANCO, COD_AGENCIA, COD_CTREDUZ, NOME, NOME_BANAGE, "
                                       "NUMCONTACORR, SALDO_INICIAL, CC_ATIVA) values (:b, :a, :r, 'C', 'C', :n, :i, 'S')"),
                        {{"b", a.ban}, {"a", a.age}, {"r", a.red}, {"n", S(a.numero)}, {"i", QVariant::fromValue(R(a.ini))}});
        // Types 1 (CHEQUE) and 3 (TARIFA) are debits and type 2 (DEPOSITO) is a credit. The tests
        // pass 2 or 3 as the type for newly included entries.
        for (auto [cod, desc, dc] : {std::tuple{1, "CHEQUE", "D"}, {2, "DEPOSITO", "C"}, {3, "TARIFA", "D"}})
            c().execute(QStringLiteral("insert into TP_DOCUM (COD_TPDOCUM, DESCRICAO, TIPO_DC) values (:c, :d, :t)"),
                        {{"c", cod}, {"d", S(desc)}, {"t", S(dc)}});
    }

    // Inserts with SEQUENCIA 0 and returns the number the insert reports back. Settled rows get
    // DT_BAIXA equal to their date; open rows get null. The account must exist, because the
    // optional from leConta is dereferenced. The procedure call then refreshes SALDO_PREV and
    // SALDO_REAL for the whole bank and branch, so seeded rows already satisfy confereSaldos.
    int lanca(int red, QDate d, int doc, const char* dc, qint64 cents, bool baixado, int tp, const char* hist) {
        const auto k = *ofx::leConta(c(), red);
        const int seq = c().scalar(
                               QStringLiteral("insert into EXTRATO (SEQUENCIA, DATA, DOCUMENTO, COD_CTREDUZ, COD_BANCO, "
                                              "COD_AGENCIA, COD_TPDOCUM, HISTORICO, TIPO_DC, VALOR, SALDO_PREV, SALDO_REAL, "
                                              "BAIXADO, DT_BAIXA, IDENTIFICACAO) values (0, :d, :doc, :r, :b, :a, :tp, :h, "
                                              ":dc, :v, 0, 0, :bx, :dtb, 0) returning SEQUENCIA"),
                               {{"d", d}, {"doc", doc}, {"r", red}, {"b", k.banco}, {"a", k.agencia}, {"tp", tp},
                                {"h", S(hist)}, {"dc", S(dc)}, {"v", QVariant::fromValue(R(cents))},
                                {"bx", baixado ? "S" : "N"}, {"dtb", baixado ? QVariant(d) : QVariant()}})
                            .toInt();
        c().execute(QStringLiteral("execute procedure P_CALSALDOSTOTAL(:b, :a)"), {{"b", k.banco}, {"a", k.agencia}});
        return seq;
    }

    // Files go in the database's own directory, next to the data of the same test.
    QString arquivo(const char* nome, const QByteArray& conteudo) {
        return amostras::grava(QDir(db.dir()).filePath(QString::fromLatin1(nome)), conteudo);
    }

    // every row of the statement and of the imported identities, as text
    QString foto() {
        QString r;
        data::Query q(c(), QStringLiteral("select * from EXTRATO order by SEQUENCIA"));
        for (q.open(); !q.eof(); q.next())
            for (const char* col : {"SEQUENCIA", "DATA", "DOCUMENTO", "COD_TPDOCUM", "HISTORICO", "TIPO_DC", "VALOR",
                                    "BAIXADO", "DT_BAIXA", "SALDO_PREV", "SALDO_REAL"})
                r += q.asString(S(col)) + QLatin1Char('|');
        // Only the row count of EXTRATO_OFX goes into the snapshot. A new imported identity
        // therefore changes it, but an edited one would not.
        return r + c().scalar(QStringLiteral("select count(*) from EXTRATO_OFX")).toString();
    }

    // Recomputes both running balances from SALDO_INICIAL in the order DATA, DOCUMENTO, SEQUENCIA.
    // prev adds every entry and real adds only settled ones. For account 1 after the first test,
    // real runs 1.000,00, 995,00, 925,00, 2.159,56, 2.159,46, and the open CHEQUE 124 changes only
    // prev.
    void confereSaldos(int red) {
        data::Money prev = data::toMoney(
            c().scalar(QStringLiteral("select SALDO_INICIAL from AGENCIAS where COD_CTREDUZ = :r"), {{"r", red}}));
        data::Money real = prev;
        data::Query q(c(), QStringLiteral("select * from EXTRATO where COD_CTREDUZ = :r order by DATA, DOCUMENTO, SEQUENCIA"));
        q.setParam(QStringLiteral("r"), red);
        for (q.open(); !q.eof(); q.next()) {
            // Credits add and debits subtract; any TIPO_DC other than "C" counts as a debit.
            const data::Money v = q.asString(QStringLiteral("TIPO_DC")) == QLatin1String("C") ? q.asMoney(QStringLiteral("VALOR"))
                                                                                            : -q.asMoney(QStringLiteral("VALOR"));
            prev += v;
            if (q.asString(QStringLiteral("BAIXADO")) == QLatin1String("S")) real += v;
            EXPECT_EQ(q.asMoney(QStringLiteral("SALDO_PREV")), prev) << q.asInt(QStringLiteral("SEQUENCIA"));
            EXPECT_EQ(q.asMoney(QStringLiteral("SALDO_REAL")), real) << q.asInt(QStringLiteral("SEQUENCIA"));
        }
    }

    // Reads and plans every account in the file. A missing account dereferences an empty result,
    // so callers use files whose accounts exist. tipo is the document type given to entries that
    // are included rather than matched.
    std::vector<ofx::Plano> planeja(const QString& caminho, int tipo) {
        const ofx::Arquivo a = ofx::le(caminho);
        EXPECT_TRUE(a.completo()) << a.erro.toStdString();
        std::vector<ofx::Plano> r;
        for (const ofx::Conta& e : a.contas) r.push_back(ofx::planeja(c(), *ofx::achaConta(c(), e), e, tipo));
        return r;
    }
};

// Bank "0237" must find COD_BANCO 237 despite the leading zero. The amounts use both decimal
// separators. The first transaction is at 23:00 in zone -3, which stays on July 3rd.
const Stmt kExtrato{"0237", "1234", "12345-6",
                    {{"20250703230000[-3:BRT]", "-70,00", "A1", "", "CHEQUE COMPENSADO", "123"},
                     {"20250704", "1234.56", "A2", "PIX RECEBIDO JOSÉ"},
                     {"20250705100000[-3:BRT]", "-0.10", "A3", "TARIFA AVULSA"}},
                    "2159.46"};

TEST_F(Importa, SettlesMatchesAddsTheRestAndASecondImportChangesNothing) {
    lanca(1, D(6, 20), 1, "D", 500, true, 3, "TARIFA AVULSA");
    const int cheque = lanca(1, D(7, 2), 123, "D", 7000, false, 1, "CHEQUE 123");
    // The bank's day is 7/3, so cheque (7/2) is one day away and outro (7/6) is three days away;
    // the nearer one is matched.
    const int outro = lanca(1, D(7, 6), 124, "D", 7000, false, 1, "CHEQUE 124");   // same value, farther
    const QString caminho = arquivo("extrato.ofx", amostras::sgml({kExtrato}));

    auto planos = planeja(caminho, 2);
    ASSERT_EQ(planos.size(), 1u);
    const ofx::Plano& p = planos[0];
    ASSERT_EQ(p.linhas.size(), 3u);
    EXPECT_EQ(p.linhas[0].destino, ofx::Destino::Conciliar);
    EXPECT_EQ(p.linhas[0].sequencia, cheque);
    EXPECT_EQ(p.linhas[1].tpdocum, 2);   // no earlier history: the type given
    EXPECT_EQ(p.linhas[2].tpdocum, 3);   // the type of the latest entry with this history
    EXPECT_EQ(p.saldoBanco, 215946);
    // Taken from the plan before anything is written, then compared with the stored result, so the
    // forecast and the actual write must agree.
    const data::Money previsto = ofx::saldoRealApos(c(), p);

    const ofx::Resumo r = ofx::grava(c(), planos);
    EXPECT_EQ(r.texto(), S("Conciliados: 1. Incluídos: 2. Já importados: 0."));
    EXPECT_EQ(ofx::saldoReal(c(), p.conta, D(7, 10)), previsto);
    EXPECT_EQ(previsto, R(215946));   // the bank agrees: 1.000,00 - 5,00 - 70,00 + 1.234,56 - 0,10

    struct Linha { int seq; QDate data; int doc; int tp; const char* hist; const char* dc; qint64 valor; const char* bx; QDate dtb; };
    data::Query q(c(), QStringLiteral("select * from EXTRATO where COD_CTREDUZ = 1 and DATA >= '2025-07-01' "
                                      "order by DATA, DOCUMENTO, SEQUENCIA"));
    // Rows from 7/1 on, in balance order. Included entries get DOCUMENTO 1 and are settled on
    // their own date. The matched cheque keeps DATA 7/2 but takes DT_BAIXA from the bank's 7/3.
    const Linha esperadas[] = {
        {cheque, D(7, 2), 123, 1, "CHEQUE 123", "D", 7000, "S", D(7, 3)},       // settled with the bank's date
        {0, D(7, 4), 1, 2, "PIX RECEBIDO JOSÉ", "C", 123456, "S", D(7, 4)},
        {0, D(7, 5), 1, 3, "TARIFA AVULSA", "D", 10, "S", D(7, 5)},
        {outro, D(7, 6), 124, 1, "CHEQUE 124", "D", 7000, "N", QDate()},
    };
    q.open();
    for (const Linha& e : esperadas) {
        ASSERT_FALSE(q.eof());
        // New rows have no SEQUENCIA known in advance, so a 0 skips that check.
        if (e.seq) {
            EXPECT_EQ(q.asInt(QStringLiteral("SEQUENCIA")), e.seq);
        }
        EXPECT_EQ(q.asDate(QStringLiteral("DATA")), e.data);
        EXPECT_EQ(q.asInt(QStringLiteral("DOCUMENTO")), e.doc);
        EXPECT_EQ(q.asInt(QStringLiteral("COD_TPDOCUM")), e.tp);
        EXPECT_EQ(q.asString(QStringLiteral("HISTORICO")), S(e.hist));
        EXPECT_EQ(q.asString(QStringLiteral("TIPO_DC")), S(e.dc));
        EXPECT_EQ(q.asMoney(QStringLiteral("VALOR")), R(e.valor));
        EXPECT_EQ(q.asString(QStringLiteral("BAIXADO")), S(e.bx));
        EXPECT_EQ(q.asDate(QStringLiteral("DT_BAIXA")), e.dtb);
        q.next();
    }
    EXPECT_TRUE(q.eof());
    q.close();
    confereSaldos(1);

    // Re-planning the same file must mark all three lines as already imported, and the write must
    // leave the snapshot untouched.
    const QString antes = foto();
    auto denovo = planeja(caminho, 2);
    for (const ofx::Linha& l : denovo[0].linhas) EXPECT_EQ(l.destino, ofx::Destino::JaImportado);
    EXPECT_EQ(ofx::grava(c(), denovo).texto(), S("Conciliados: 0. Incluídos: 0. Já importados: 3."));
    EXPECT_EQ(foto(), antes);
}

// Two accounts in one XML file, two open entries of one value in the first: each bank
// transaction settles its own entry; a repeated FITID and a file without FITID import once.
const std::string kFitidLongo = std::string(255, '9') + "ç";

TEST_F(Importa, TwoAccountsAmbiguousValuesRepeatedAndMissingFitid) {
    // Two open 50,00 debits on consecutive days, both within reach of either bank transaction.
    const int e8 = lanca(2, D(7, 8), 1, "D", 5000, false, 1, "BOLETO");
    const int e9 = lanca(2, D(7, 9), 1, "D", 5000, false, 1, "BOLETO");
    // The first statement lists B9 (7/9) before B8 (7/8), repeats FITID B8 for a different IOF
    // line, and includes a 256-character FITID ending in a non-ASCII letter. The second statement
    // is for account 4 (branch 30, number 777).
    const QString caminho = arquivo(
        "duas.ofx", amostras::xml({{"1", "10", "555",
                                    {{"20250709", "-50.00", "B9", "BOLETO"}, {"20250708", "-50.00", "B8", "BOLETO"},
                                     {"20250708", "-3.00", "B8", "IOF"},
                                     {"20250708", "-4.00", kFitidLongo.c_str(), "IOF ADICIONAL"}},
                                    "-107.00"},
                                   {"1", "30", "777", {{"20250703", "5.00", "Y1", "RENDIMENTO"}}, "5.00"}}));
    auto planos = planeja(caminho, 2);
    ASSERT_EQ(planos.size(), 2u);
    EXPECT_EQ(planos[0].conta.ctreduz, 2);
    EXPECT_EQ(planos[1].conta.ctreduz, 4);
    // Despite the file order, each transaction settles the entry of its own day.
    EXPECT_EQ(planos[0].linhas[0].sequencia, e9);
    EXPECT_EQ(planos[0].linhas[1].sequencia, e8);
    // 2 matched, plus IOF, IOF ADICIONAL and RENDIMENTO included: 3.
    EXPECT_EQ(ofx::grava(c(), planos).texto(), S("Conciliados: 2. Incluídos: 3. Já importados: 0."));
    EXPECT_EQ(c().scalar(QStringLiteral("select count(*) from EXTRATO where COD_CTREDUZ = 4")).toInt(), 1);
    EXPECT_EQ(c().scalar(QStringLiteral("select DT_BAIXA from EXTRATO where SEQUENCIA = :s"), {{"s", e9}}).toDate(), D(7, 9));
    confereSaldos(2);
    confereSaldos(4);
    const QString antes = foto();
    // All 5 lines across both accounts are now known by their identities.
    EXPECT_EQ(ofx::grava(c(), planeja(caminho, 2)).texto(), S("Conciliados: 0. Incluídos: 0. Já importados: 5."));
    EXPECT_EQ(foto(), antes);

    // Two identical TARIFA debits on one day with no FITID. Both are included the first time
    // because each gets its own identity, and both are recognised on the second import.
    const Stmt semFitid{"1", "10", "555", {{"20250710", "-7.00", "", "TARIFA"}, {"20250710", "-7.00", "", "TARIFA"}}, "-110.00"};
    const QString velho = arquivo("semfitid.ofx", amostras::sgml({semFitid}));
    EXPECT_EQ(ofx::grava(c(), planeja(velho, 3)).texto(), S("Conciliados: 0. Incluídos: 2. Já importados: 0."));
    EXPECT_EQ(ofx::grava(c(), planeja(velho, 3)).texto(), S("Conciliados: 0. Incluídos: 0. Já importados: 2."));
    confereSaldos(2);
}

// The entry a plan settles was settled by another workstation meanwhile: nothing is written.
TEST_F(Importa, StalePlanWritesNothing) {
    // The open cheque is what the plan will settle.
    const int cheque = lanca(1, D(7, 2), 123, "D", 7000, false, 1, "CHEQUE 123");
    auto planos = planeja(arquivo("extrato.ofx", amostras::sgml({kExtrato})), 2);
    // A second connection settles the same entry behind the plan's back. grava must then throw,
    // and the unchanged snapshot shows that none of the plan's other lines were kept either.
    auto outra = db.openAnother();
    outra->execute(QStringLiteral("update EXTRATO set BAIXADO = 'S', DT_BAIXA = CURRENT_DATE where SEQUENCIA = :s"),
                   {{"s", cheque}});
    const QString antes = foto();
    EXPECT_THROW(ofx::grava(c(), planos), data::DbError);
    EXPECT_EQ(foto(), antes);
}

// Shows that leading zeros in bank, branch and number are ignored. The branch decides only when
// the bank and number fit several accounts, as with 555. An empty branch still finds 777, and a
// non-numeric bank finds nothing.
TEST_F(Importa, AccountByBankBranchAndNumber) {
    struct Caso { const char* banco; const char* agencia; const char* numero; int conta; };
    const Caso casos[] = {
        {"0237", "1234", "12345-6", 1}, {"237", "9999", "0012345-6", 1},  // one account of that bank and number
        {"1", "10", "555", 2},          {"001", "0020", "555", 3},        // the branch decides
        {"1", "40", "555", 0},          {"9", "10", "555", 0},            // no such account
        {"1", "", "777", 4},            {"BANCO", "10", "555", 0},
    };
    for (const Caso& k : casos) {
        ofx::Conta e;
        e.banco = S(k.banco);
        e.agencia = S(k.agencia);
        e.numero = S(k.numero);
        const auto achada = ofx::achaConta(c(), e);
        EXPECT_EQ(achada ? achada->ctreduz : 0, k.conta) << k.banco << "/" << k.agencia << "/" << k.numero;
    }
}

// An existing database gets the table and its indexes from the schema step, once.
TEST_F(Importa, SchemaStepBringsTheTableToAnOlderDatabase) {
    // Removes what the schema step adds, so the database looks like one created before it.
    c().executeImmediate(QStringLiteral("DROP INDEX IX_EXTRATO_CTREDUZ_HIST"));
    c().executeImmediate(QStringLiteral("DROP TABLE EXTRATO_OFX"));
    ASSERT_FALSE(ofx::esquema::presente(c()));
    const auto& passos = esquema::passos();
    // Step 7 is the one expected to create the table. An empty bloqueio result means nothing
    // prevents applying it.
    const auto passo = std::find_if(passos.begin(), passos.end(), [](const esquema::Passo& p) { return p.numero == 7; });
    ASSERT_NE(passo, passos.end());
    EXPECT_TRUE(passo->bloqueio(c()).isEmpty());
    EXPECT_GE(esquema::versaoAtual(), 7);
    // Applying the step twice must succeed and leave exactly the three indexes, showing it can be
    // repeated safely.
    for (int vez = 0; vez < 2; ++vez) {
        passo->aplica(c());
        EXPECT_TRUE(ofx::esquema::presente(c()));
        EXPECT_EQ(c().scalar(QStringLiteral("select count(*) from RDB$INDICES where RDB$INDEX_NAME in "
                                            "('IX_EXTRATO_OFX_DATA', 'IX_EXTRATO_CTREDUZ_HIST', 'PK_EXTRATO_OFX')"))
                      .toInt(),
                  3);
    }
    // After the step, a full import runs as it does on a fresh database.
    lanca(1, D(7, 2), 123, "D", 7000, false, 1, "CHEQUE 123");
    EXPECT_EQ(ofx::grava(c(), planeja(arquivo("extrato.ofx", amostras::sgml({kExtrato})), 2)).texto(),
              S("Conciliados: 1. Incluídos: 2. Já importados: 0."));
}

// ------------------------------------------------------------------ command line

TEST_F(Importa, CommandLine) {
    lanca(1, D(7, 2), 123, "D", 7000, false, 1, "CHEQUE 123");
    const QString bom = arquivo("bom.ofx", amostras::sgml({kExtrato}));
    const QByteArray inteiro = amostras::sgml({kExtrato});
    // Cut just before the third transaction's FITID, so the file holds two complete transactions
    // and then stops.
    const QString cortado = arquivo("cortado.ofx", inteiro.left(inteiro.indexOf("A3")));
    // Bank 341 and account 999 are not seeded, so this file matches no account unless --conta
    // names one.
    const QString alheio = arquivo("alheio.ofx", amostras::sgml({{"341", "1", "999", {{"20250703", "-1.00", "Z1", "DOC"}}, "0"}}));
    const QString caminho = db.path();
    struct Caso {
        const char* nome;
        QStringList args;
        int codigo;
        QString saida;   // out for 0, err for 1: its start
        bool grava;
    };
    // The cases run in order on one database. "again" relies on "import" having written. "unknown
    // account, --conta" writes one line into account 3. Every case that fails must leave the data
    // unchanged, including a good file listed before a damaged one.
    const Caso casos[] = {
        {"damaged file", {cortado}, 1, S("cortado.ofx está incompleto"), false},
        {"good file before a damaged one", {bom, cortado, S("--tipo"), S("2")}, 1, S("cortado.ofx"), false},
        {"unknown account", {alheio, S("--tipo"), S("3")}, 1, S("alheio.ofx: a conta 999"), false},
        {"new entries without type", {bom}, 1, S("bom.ofx: 2 lançamento(s) novo(s)"), false},
        {"unknown type", {bom, S("--tipo"), S("77")}, 1, S("Tipo de documento não encontrado: 77."), false},
        {"simulation", {bom, S("--tipo"), S("2"), S("--simula")}, 0,
         S("bom.ofx: Conciliados: 1. Incluídos: 2. Já importados: 0. (simulação: nada foi gravado)"), false},
        {"import", {bom, S("--tipo"), S("2")}, 0, S("bom.ofx: Conciliados: 1. Incluídos: 2. Já importados: 0."), true},
        {"again", {bom}, 0, S("bom.ofx: Conciliados: 0. Incluídos: 0. Já importados: 3."), false},
        {"unknown account, --conta", {alheio, S("--conta"), S("3"), S("--tipo"), S("3")}, 0,
         S("alheio.ofx: Conciliados: 0. Incluídos: 1. Já importados: 0."), true},
    };
    // Each case checks the exit code, the start of the relevant stream, that exactly one line was
    // printed, and whether the snapshot changed.
    for (const Caso& k : casos) {
        const QString antes = foto();
        QString out, err;
        QTextStream o(&out), e(&err);
        // The command name and database path always come before the case's own arguments.
        const int codigo = admin::run(QStringList{S("importa-ofx"), caminho} + k.args, o, e);
        EXPECT_EQ(codigo, k.codigo) << k.nome << " " << err.toStdString();
        const QString texto = k.codigo == 0 ? out : err;
        EXPECT_TRUE(texto.startsWith(k.saida)) << k.nome << ": " << texto.toStdString();
        EXPECT_EQ(texto.count(QLatin1Char('\n')), 1) << k.nome << ": " << texto.toStdString();
        EXPECT_EQ(foto() != antes, k.grava) << k.nome;
    }
    // Account 3 received the alheio line through --conta, so its balances are checked too.
    confereSaldos(1);
    confereSaldos(3);
}

} // namespace
