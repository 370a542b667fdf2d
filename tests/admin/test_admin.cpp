// quelto-admin: database creation and the demo company.
#include "admin/AdminTool.h"
#include "admin/DemoData.h"
#include "platform/data/Money.h"
#include "platform/data/Query.h"
#include "support/AdminRun.h"
#include "support/TestDb.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

using Result = testsupport::AdminResult;
using testsupport::openDb;
using testsupport::runAdmin;

// Runs a query that returns one value and reads it as a 64-bit integer; the tests use it for
// counts and aggregates.
qint64 count(data::Connection& c, const char* sql) { return c.scalar(QString::fromUtf8(sql)).toLongLong(); }

// Check digits computed the way the tax office publishes them, independently of the program.
bool cnpjValid(const QString& s) {
    // The number must be exactly 14 digits and must not be one repeated digit. dv(n) weighs the
    // first n digits from n-7 down to 2, wrapping to 9 after 2; a remainder below 2 gives 0,
    // otherwise 11 minus the remainder. For 11222333000181, dv(12) sums to 102, remainder 3,
    // giving digit 8; dv(13) sums to 120, remainder 10, giving digit 1.
    if (s.size() != 14 || !QRegularExpression(QStringLiteral("^\\d{14}$")).match(s).hasMatch()) return false;
    if (s == QString(14, s.at(0))) return false;
    const auto dv = [&](int n) {
        int sum = 0, w = n - 7;
        for (int i = 0; i < n; ++i) {
            sum += s.at(i).digitValue() * w;
            w = w == 2 ? 9 : w - 1;
        }
        return sum % 11 < 2 ? 0 : 11 - sum % 11;
    };
    return dv(12) == s.at(12).digitValue() && dv(13) == s.at(13).digitValue();
}

bool cpfValid(const QString& s) {
    // The regex is checked first, so s.at(0) is only read on an eleven-digit string. dv(n) weighs
    // digit i by n+1-i and takes sum*10 mod 11 mod 10. For 52998224725, dv(9) sums to 295 and 2950
    // mod 11 is 2; dv(10) sums to 347 and 3470 mod 11 is 5.
    if (!QRegularExpression(QStringLiteral("^\\d{11}$")).match(s).hasMatch() || s == QString(11, s.at(0))) return false;
    const auto dv = [&](int n) {
        int sum = 0;
        for (int i = 0; i < n; ++i) sum += s.at(i).digitValue() * (n + 1 - i);
        return sum * 10 % 11 % 10;
    };
    return dv(9) == s.at(9).digitValue() && dv(10) == s.at(10).digitValue();
}

} // namespace

TEST(CheckDigits, IndependentCheckAgreesWithKnownNumbers) {
    EXPECT_TRUE(cnpjValid(QStringLiteral("11222333000181")));
    // Swapping the two check digits must fail, and the program's functions must append the same
    // digits that these independent helpers accept.
    EXPECT_FALSE(cnpjValid(QStringLiteral("11222333000182")));
    EXPECT_TRUE(cpfValid(QStringLiteral("52998224725")));
    EXPECT_FALSE(cpfValid(QStringLiteral("52998224752")));
    EXPECT_EQ(admin::cnpjWithCheckDigits(QStringLiteral("112223330001")), QStringLiteral("11222333000181"));
    EXPECT_EQ(admin::cpfWithCheckDigits(QStringLiteral("529982247")), QStringLiteral("52998224725"));
}

TEST(AdminCreate, RefusesAnExistingFileAndLeavesItUntouched) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("existing.fdb"));
    // The file holds text followed by every byte value from 0 to 255, so any rewrite or truncation
    // shows when it is read back.
    QByteArray bytes("not a database\n");
    for (int i = 0; i < 256; ++i) bytes.append(char(i));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Both the plain form and the --demo form must fail with a single-line error saying the file
    // exists, and must leave its bytes as they were.
    for (const QStringList& args : {QStringList{QStringLiteral("create"), path},
                                    QStringList{QStringLiteral("create"), path, QStringLiteral("--demo")}}) {
        const Result r = runAdmin(args);
        EXPECT_NE(r.code, 0) << args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("já existe"))) << r.err.toStdString();
        EXPECT_EQ(r.err.count(QLatin1Char('\n')), 1) << "one line: " << r.err.toStdString();
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), bytes);
    }
}

TEST(AdminCreate, NewPathGetsTheSchemaWithoutCompanyOrUsers) {
    QTemporaryDir dir;
    // The sub folder does not exist yet; the create still succeeds and prints the path.
    const QString path = dir.filePath(QStringLiteral("sub/novo.fdb"));
    const Result r = runAdmin({QStringLiteral("create"), path});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(path)) << r.out.toStdString();
    auto c = openDb(path);
    // A new schema comes with profile 1 and the two Z_SIMNAO rows, but with no users, no company
    // record and no statement.
    EXPECT_EQ(count(*c, "select count(*) from ZEL_PERFIL where COD_PERFIL = 1"), 1);
    EXPECT_EQ(count(*c, "select count(*) from ZEL_USUARIO"), 0);
    EXPECT_EQ(count(*c, "select count(*) from PARAMETROS"), 0);
    EXPECT_EQ(count(*c, "select count(*) from EXTRATO"), 0);
    EXPECT_EQ(count(*c, "select count(*) from Z_SIMNAO"), 2);
}

TEST(AdminCreate, WrongCommandLinesAreRefusedWithTheUsage) {
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.fdb")), b = dir.filePath(QStringLiteral("b.fdb"));
    // An empty line, an unknown command, a missing or extra path, an unknown option and --server
    // without its value each exit with code 2 and print the usage text.
    const QList<QStringList> wrong{
        {},
        {QStringLiteral("drop"), a},
        {QStringLiteral("create")},
        {QStringLiteral("create"), a, b},
        {QStringLiteral("create"), a, QStringLiteral("--bogus")},
        {QStringLiteral("create"), a, QStringLiteral("--server")},
    };
    for (const QStringList& args : wrong) {
        const Result r = runAdmin(args);
        EXPECT_EQ(r.code, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("Uso: quelto-admin"))) << args.join(' ').toStdString();
    }
    // None of the refused command lines created a file.
    EXPECT_FALSE(QFileInfo::exists(a));
    EXPECT_FALSE(QFileInfo::exists(b));
    // --help takes precedence over the rest of the line: the exit code is 0, the usage lists
    // --demo, and still no file is created.
    const Result help = runAdmin({QStringLiteral("create"), a, QStringLiteral("--help")});
    EXPECT_EQ(help.code, 0);
    EXPECT_TRUE(help.out.contains(QStringLiteral("--demo")));
    EXPECT_FALSE(QFileInfo::exists(a));
}

TEST(AdminCreate, AFailedDemoLeavesNothingBehind) {
    // in an existing database: the demo's bank 237 is already there, so the fill fails
    // and rolls back everything it wrote before (the company row comes first)
    testsupport::TestDb db;
    db.conn().execute(QStringLiteral("insert into BANCOS (COD_BANCO, NOME) values (237, 'OUTRO')"));
    EXPECT_THROW(admin::fillDemo(db.conn(), QDate::currentDate()), data::DbError);
    // Nothing the fill wrote is left: there is no company row, and BANCOS keeps only the row
    // inserted here.
    EXPECT_EQ(count(db.conn(), "select count(*) from PARAMETROS"), 0);
    EXPECT_EQ(count(db.conn(), "select count(*) from BANCOS"), 1);

    // through the tool: the new file is removed again
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("falha.fdb"));
    try {
        // The callback fails the same way inside createDatabaseFile. The error must mention the
        // removal, and the file must be gone afterwards.
        admin::createDatabaseFile(path, QString(), [](data::Connection& c) {
            c.execute(QStringLiteral("insert into BANCOS (COD_BANCO, NOME) values (237, 'OUTRO')"));
            admin::fillDemo(c, QDate::currentDate());
        });
        // Reached only if nothing threw.
        ADD_FAILURE() << "the fill should have failed";
    } catch (const data::DbError& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("removido"))) << e.text().toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST(AdminCreate, CreatesTheDemoOnTheServerAndRefusesAnExistingOne) {
    // This test needs the test server and a folder it can reach. The process id makes the file
    // name unique, and any file already at that path is removed first.
    const QString server = testsupport::testServer();
    const QString folder = testsupport::testServerFolder();
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/admin-%1.fdb").arg(QCoreApplication::applicationPid());
    QFile::remove(path);
    const QStringList args{QStringLiteral("create"), path, QStringLiteral("--server"), server, QStringLiteral("--demo")};
    const Result r = runAdmin(args);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    qint64 entries = 0;
    {
        auto c = openDb(path, server);
        entries = count(*c, "select count(*) from EXTRATO");
        EXPECT_GE(entries, 3000);
        EXPECT_EQ(count(*c, "select count(*) from ZEL_USUARIO"), 0);
        // Deleting one row marks this database, so a second create that touched it would change
        // the count.
        c->execute(QStringLiteral("delete from EXTRATO where SEQUENCIA = 1"));
    }
    // The same arguments again are refused because the database exists, and the count stays one
    // below the original.
    const Result again = runAdmin(args);
    EXPECT_NE(again.code, 0);
    {
        auto c = openDb(path, server);
        EXPECT_EQ(count(*c, "select count(*) from EXTRATO"), entries - 1) << "the existing database was touched";
    }
    QFile::remove(path);
}

// One demo database for the tests below: filling it is the expensive part.
class Demo : public ::testing::Test {
protected:
    // These are shared by every Demo test: the folder, one open connection, the date the demo was
    // built for, and the tool's result, kept so SetUp can report why creation failed.
    static inline QTemporaryDir* dir = nullptr;
    static inline data::Connection* conn = nullptr;
    static inline QDate today;
    static inline Result created;

    static void SetUpTestSuite() {
        dir = new QTemporaryDir;
        today = QDate::currentDate();
        const QString path = dir->filePath(QStringLiteral("demo.fdb"));
        // today is passed to the tool, so the data is built around the same date the tests check
        // against.
        created = runAdmin({QStringLiteral("create"), path, QStringLiteral("--demo")}, today);
        // The connection is released from its owner and freed in TearDownTestSuite, before the
        // folder is deleted.
        if (created.code == 0) conn = openDb(path).release();
    }
    static void TearDownTestSuite() {
        delete conn;
        conn = nullptr;
        delete dir;
        dir = nullptr;
    }
    // If creation failed, each test stops here and shows the tool's error text.
    void SetUp() override { ASSERT_NE(conn, nullptr) << created.err.toStdString(); }
    data::Connection& c() { return *conn; }
};

TEST_F(Demo, CompanyRecordIsComplete) {
    EXPECT_TRUE(created.out.contains(QStringLiteral("demonstração"))) << created.out.toStdString();
    // The company record is the PARAMETROS row with NUMERO1 = 1.
    data::Query q(c(), QStringLiteral("select * from PARAMETROS where NUMERO1 = 1"));
    q.open();
    ASSERT_FALSE(q.eof());
    const auto len = [&](const char* col) { return q.asString(QString::fromLatin1(col)).size(); };
    // what the company check asks of the record
    EXPECT_GT(len("RAZAOSOC"), 6);
    EXPECT_GT(len("FANTASIA"), 6);
    EXPECT_LE(len("FANTASIA"), 20);
    EXPECT_GT(len("ENDERECO"), 6);
    EXPECT_GT(len("BAIRRO"), 1);
    EXPECT_GT(len("CIDADE"), 2);
    EXPECT_EQ(len("UF"), 2);
    EXPECT_EQ(len("CEP"), 8);
    EXPECT_GT(len("E_MAIL"), 10);
    EXPECT_GT(len("CELULAR"), 10);
    EXPECT_GT(len("FONE1"), 8);
    EXPECT_TRUE(cnpjValid(q.asString(QStringLiteral("CNPJ")))) << q.asString(QStringLiteral("CNPJ")).toStdString();
    EXPECT_TRUE(cpfValid(q.asString(QStringLiteral("CPF")))) << q.asString(QStringLiteral("CPF")).toStdString();
    EXPECT_TRUE(q.asString(QStringLiteral("PASTA_CONECTA")).isEmpty());
    EXPECT_EQ(q.asString(QStringLiteral("SERVEMAIL_SMTP")), QStringLiteral("smtp.exemplo.com.br"));
    EXPECT_EQ(q.asInt(QStringLiteral("SERVEMAIL_PORTA")), 465);
    for (const char* col : {"SERVEMAIL_NOMEREMET", "SERVEMAIL_EMAIL", "SERVEMAIL_USERNAME", "SERVEMAIL_SENHA",
                            "EMAIL_TEXTO", "RODAPE_EXTR", "INSCR_EST", "TROCA_CHQ", "LANCA_CHQ_EXTRATO"})
        EXPECT_GT(len(col), 0) << col;
    // the principal account is a real, active account
    EXPECT_EQ(c().scalar(QStringLiteral("select count(*) from AGENCIAS where COD_BANCO = :B and COD_AGENCIA = :A "
                                        "and COD_CTREDUZ = :R and CC_ATIVA = 'S'"),
                         {{"B", q.value(QStringLiteral("COD_BANCO"))},
                          {"A", q.value(QStringLiteral("COD_AGENCIA"))},
                          {"R", q.value(QStringLiteral("COD_CTREDUZ"))}})
                  .toInt(),
              1);
}

TEST_F(Demo, AccountsBanksAndDocumentTypes) {
    EXPECT_EQ(count(c(), "select count(*) from AGENCIAS where COD_BANCO = 1 and COD_AGENCIA = 1 "
                         "and upper(NOME_BANAGE) containing 'CASA'"), 1);
    const qint64 accounts = count(c(), "select count(*) from AGENCIAS");
    EXPECT_GE(accounts, 5);
    // The reduced codes are distinct for every account, all lie within 1..9999, and the largest
    // equals the count, so they run exactly from 1 to n with no gaps.
    EXPECT_EQ(count(c(), "select count(distinct COD_CTREDUZ) from AGENCIAS where COD_CTREDUZ between 1 and 9999"), accounts);
    EXPECT_EQ(count(c(), "select max(COD_CTREDUZ) from AGENCIAS"), accounts);
    // display name and copied bank name follow the bank register
    EXPECT_EQ(count(c(), "select count(*) from AGENCIAS a join BANCOS b on b.COD_BANCO = a.COD_BANCO "
                         "where a.NOME_BANAGE = trim(b.NOME) || '-' || trim(a.NOME) and a.NOME_BANCO = b.NOME"),
              accounts);
    // Exactly one account is inactive and exactly one has POUP in its name.
    EXPECT_EQ(count(c(), "select count(*) from AGENCIAS where CC_ATIVA = 'N'"), 1);
    EXPECT_EQ(count(c(), "select count(*) from AGENCIAS where upper(NOME) containing 'POUP'"), 1);
    // No account has a null balance, page counter or numbering field.
    EXPECT_EQ(count(c(), "select count(*) from AGENCIAS where SALDO_INICIAL is null or SALDOINICIALEXTR is null "
                         "or ULPAGEXTR is null or ULPAGEXTRTEMP is null or ULPAGDIARIO is null or ULTPAGRAZAO is null "
                         "or SEQ_DOCUM is null or NUMLANCAM is null"), 0);
    // There are 15 document types, each with a valid TIPO_DC and at least one active history.
    EXPECT_EQ(count(c(), "select count(*) from TP_DOCUM"), 15);
    EXPECT_EQ(count(c(), "select count(*) from TP_DOCUM where TIPO_DC not in ('A', 'D', 'C')"), 0);
    EXPECT_EQ(count(c(), "select count(*) from TP_DOCUM t where not exists "
                         "(select 1 from HISTORICOS h where h.COD_TPDOCUM = t.COD_TPDOCUM and h.ATIVO = 'S')"), 0);
    // The demo adds no users.
    EXPECT_EQ(count(c(), "select count(*) from ZEL_USUARIO"), 0);
}

TEST_F(Demo, StatementCoversEighteenMonthsAroundToday) {
    EXPECT_GE(count(c(), "select count(*) from EXTRATO"), 3000);
    // Opening rows are left out when finding the first movement date.
    const QDate first = c().scalar(QStringLiteral("select min(DATA) from EXTRATO where HISTORICO <> 'SALDO INICIAL'")).toDate();
    const QDate last = c().scalar(QStringLiteral("select max(DATA) from EXTRATO")).toDate();
    // The first movement falls 17 to 19 months before today. The last falls between 20 days and
    // one month plus a day after today, about eighteen months in all.
    EXPECT_LE(first, today.addMonths(-17));
    EXPECT_GE(first, today.addMonths(-19));
    EXPECT_GE(last, today.addDays(20));
    EXPECT_LE(last, today.addMonths(1).addDays(1));
    const QVariantMap t{{"T", today}};
    // settled rows are in the past with a settlement date; open rows have none
    EXPECT_GT(count(c(), "select count(*) from EXTRATO where BAIXADO = 'S'"), 2000);
    EXPECT_GT(count(c(), "select count(*) from EXTRATO where BAIXADO = 'N'"), 20);
    // A settled row's DT_BAIXA lies between its own date and today.
    EXPECT_EQ(c().scalar(QStringLiteral("select count(*) from EXTRATO where BAIXADO = 'S' and "
                                        "(DT_BAIXA is null or DT_BAIXA < DATA or DT_BAIXA > :T)"), t).toInt(), 0);
    EXPECT_EQ(c().scalar(QStringLiteral("select count(*) from EXTRATO where BAIXADO = 'N' and DT_BAIXA is not null")).toInt(), 0);
    // Among the open rows, more than ten are in the future and some are already due.
    EXPECT_GT(c().scalar(QStringLiteral("select count(*) from EXTRATO where BAIXADO = 'N' and DATA > :T"), t).toInt(), 10);
    EXPECT_GT(c().scalar(QStringLiteral("select count(*) from EXTRATO where BAIXADO = 'N' and DATA <= :T"), t).toInt(), 0);
    // This catch-all requires flags of only S/N and D/C, no negative value, zero only on opening
    // rows, IDENTIFICACAO always 0, and every document type present in TP_DOCUM.
    EXPECT_EQ(count(c(), "select count(*) from EXTRATO where BAIXADO not in ('S', 'N') or TIPO_DC not in ('D', 'C') "
                         "or VALOR < 0 or (VALOR = 0 and HISTORICO <> 'SALDO INICIAL') or IDENTIFICACAO <> 0 "
                         "or COD_TPDOCUM not in (select COD_TPDOCUM from TP_DOCUM)"), 0);
    // every row addresses its account the three ways consistently
    EXPECT_EQ(count(c(), "select count(*) from EXTRATO e where not exists (select 1 from AGENCIAS a where "
                         "a.COD_CTREDUZ = e.COD_CTREDUZ and a.COD_BANCO = e.COD_BANCO and a.COD_AGENCIA = e.COD_AGENCIA)"), 0);
    // document numbers of an account and day run 1..n
    EXPECT_EQ(count(c(), "select count(*) from (select COD_CTREDUZ, DATA, count(*) N, count(distinct DOCUMENTO) D, "
                         "min(DOCUMENTO) LO, max(DOCUMENTO) HI from EXTRATO group by COD_CTREDUZ, DATA) "
                         "where D <> N or LO <> 1 or HI <> N"), 0);
}

TEST_F(Demo, BalancesAreTheRunningSumsOfEveryAccount) {
    // every row, computed here independently of the balance procedures
    EXPECT_EQ(count(c(), "select count(*) from (select e.SALDO_PREV, e.SALDO_REAL, a.SALDO_INICIAL + "
                         "sum(iif(e.TIPO_DC = 'C', e.VALOR, -e.VALOR)) over (partition by e.COD_CTREDUZ "
                         "order by e.DATA, e.DOCUMENTO, e.SEQUENCIA) P, a.SALDO_INICIAL + "
                         "sum(iif(e.BAIXADO = 'S', iif(e.TIPO_DC = 'C', e.VALOR, -e.VALOR), 0)) over (partition by "
                         "e.COD_CTREDUZ order by e.DATA, e.DOCUMENTO, e.SEQUENCIA) R "
                         "from EXTRATO e join AGENCIAS a on a.COD_CTREDUZ = e.COD_CTREDUZ) "
                         "where SALDO_PREV <> P or SALDO_REAL <> R"), 0);
    // and the last row of each account holds its opening balance plus credits minus debits
    data::Query q(c(), QStringLiteral("select COD_CTREDUZ, SALDO_INICIAL from AGENCIAS order by COD_CTREDUZ"));
    for (q.open(); !q.eof(); q.next()) {
        const QVariantMap p{{"R", q.value(QStringLiteral("COD_CTREDUZ"))}};
        // Credits minus debits are added to the opening balance and compared, in cents, with
        // SALDO_PREV on the account's last row in the same order.
        const data::Money total =
            q.asMoney(QStringLiteral("SALDO_INICIAL")) +
            data::toMoney(c().scalar(QStringLiteral("select sum(VALOR) from EXTRATO where COD_CTREDUZ = :R and TIPO_DC = 'C'"), p)) -
            data::toMoney(c().scalar(QStringLiteral("select sum(VALOR) from EXTRATO where COD_CTREDUZ = :R and TIPO_DC = 'D'"), p));
        const data::Money last = data::toMoney(c().scalar(
            QStringLiteral("select first 1 SALDO_PREV from EXTRATO where COD_CTREDUZ = :R "
                           "order by DATA desc, DOCUMENTO desc, SEQUENCIA desc"), p));
        EXPECT_EQ(last.cents(), total.cents()) << "account " << q.asInt(QStringLiteral("COD_CTREDUZ"));
    }
    // the closed account ends at zero
    EXPECT_EQ(count(c(), "select count(*) from AGENCIAS a where a.CC_ATIVA = 'N' and (select first 1 e.SALDO_PREV "
                         "from EXTRATO e where e.COD_CTREDUZ = a.COD_CTREDUZ order by e.DATA desc, e.DOCUMENTO desc, "
                         "e.SEQUENCIA desc) = 0"), 1);
}

TEST_F(Demo, EachAccountOpensWithItsSaldoInicialRow) {
    data::Query q(c(), QStringLiteral("select COD_CTREDUZ from AGENCIAS order by COD_CTREDUZ"));
    for (q.open(); !q.eof(); q.next()) {
        const int acct = q.asInt(QStringLiteral("COD_CTREDUZ"));
        // These are the two earliest rows in statement order: the first must be the opening row,
        // and the second gives the year of the first movement.
        data::Query e(c(), QStringLiteral("select first 2 * from EXTRATO where COD_CTREDUZ = :R order by DATA, DOCUMENTO, SEQUENCIA"));
        e.setParam(QStringLiteral("R"), acct);
        e.open();
        ASSERT_FALSE(e.eof()) << acct;
        EXPECT_EQ(e.asString(QStringLiteral("HISTORICO")), QStringLiteral("SALDO INICIAL")) << acct;
        // The opening row is on 1 January, is document 1, and is a zero credit settled on its own
        // date.
        const QDate d = e.asDate(QStringLiteral("DATA"));
        EXPECT_EQ(d.day(), 1);
        EXPECT_EQ(d.month(), 1);
        EXPECT_EQ(e.asInt(QStringLiteral("DOCUMENTO")), 1);
        EXPECT_EQ(e.asString(QStringLiteral("TIPO_DC")), QStringLiteral("C"));
        EXPECT_EQ(e.asString(QStringLiteral("BAIXADO")), QStringLiteral("S"));
        EXPECT_EQ(e.asDate(QStringLiteral("DT_BAIXA")), d);
        EXPECT_TRUE(e.asMoney(QStringLiteral("VALOR")).isZero());
        e.next();
        ASSERT_FALSE(e.eof()) << acct;
        EXPECT_EQ(e.asDate(QStringLiteral("DATA")).year(), d.year()) << "opening row in the year of the first movement";
    }
    // There are as many opening rows as accounts, so each account has exactly one.
    EXPECT_EQ(count(c(), "select count(*) from EXTRATO where HISTORICO = 'SALDO INICIAL'"),
              count(c(), "select count(*) from AGENCIAS"));
}

TEST_F(Demo, GeneratorsAreInStepWithTheKeys) {
    // GEN_ID with step 0 reads a generator without advancing it. A zero difference means its value
    // equals the largest key, so the next key follows on from it.
    for (const char* sql : {"select GEN_ID(GEN_EXTRATO, 0) - max(SEQUENCIA) from EXTRATO",
                            "select GEN_ID(GEN_Historicos, 0) - max(SEQUENCIA) from HISTORICOS",
                            "select GEN_ID(GEN_LANC_PADRAO, 0) - max(SEQUENCIA) from LANC_PADRAO",
                            "select GEN_ID(GEN_CHEQUES, 0) - max(SEQUENCIA) from CHEQUES"})
        EXPECT_EQ(count(c(), sql), 0) << sql;
}

TEST_F(Demo, ChequesHeldWrittenOffAndReturned) {
    EXPECT_GE(count(c(), "select count(*) from CHEQUES"), 40);
    // Held cheques ('N') have no write-off date. Written-off cheques ('S') have one no earlier
    // than receipt; some were deposited ('D') and some were passed on ('R') with a recipient.
    EXPECT_GT(count(c(), "select count(*) from CHEQUES where SITUACAO = 'N' and DT_BAIXA is null"), 0);
    EXPECT_EQ(count(c(), "select count(*) from CHEQUES where SITUACAO = 'N' and DT_BAIXA is not null"), 0);
    EXPECT_EQ(count(c(), "select count(*) from CHEQUES where SITUACAO = 'S' and (DT_BAIXA is null or DT_BAIXA < DT_RECEB)"), 0);
    EXPECT_GT(count(c(), "select count(*) from CHEQUES where SITUACAO = 'S' and TIPO_DEP_REP = 'D'"), 0);
    EXPECT_GT(count(c(), "select count(*) from CHEQUES where SITUACAO = 'S' and TIPO_DEP_REP = 'R' and REPASSE <> ''"), 0);
    // Returned cheques are written off, and a second re-presentation implies a first.
    EXPECT_GT(count(c(), "select count(*) from CHEQUES where DEVOLVIDO = 'S'"), 0);
    EXPECT_EQ(count(c(), "select count(*) from CHEQUES where DEVOLVIDO = 'S' and SITUACAO <> 'S'"), 0);
    EXPECT_EQ(count(c(), "select count(*) from CHEQUES where REAPRESENTADO2 = 'S' and REAPRESENTADO1 <> 'S'"), 0);
    // Every cheque has a positive value and TRANFMOVIM 'N', and its pre-date is not before receipt
    // and not on weekday 0 or 6 (Sunday or Saturday as Firebird's EXTRACT numbers them).
    EXPECT_EQ(count(c(), "select count(*) from CHEQUES where VALOR <= 0 or TRANFMOVIM <> 'N' "
                         "or extract(weekday from DT_PRE) in (0, 6) or DT_PRE < DT_RECEB"), 0);
    // what a code line can carry, and each cheque read once
    EXPECT_EQ(count(c(), "select count(*) from CHEQUES where COD_BANCO not between 1 and 999 or COD_AGENCIA not between "
                         "1 and 9999 or NUMCHEQUE not between 1 and 999999 or CONTACORR < 1 or CONTACORR > "
                         "iif(COD_BANCO = 104, 999999999, iif(COD_BANCO = 237, 9999999, 999999))"), 0);
    // No two cheques share bank, branch, account and number.
    EXPECT_EQ(count(c(), "select count(*) from (select COD_BANCO, COD_AGENCIA, CONTACORR, NUMCHEQUE from CHEQUES "
                         "group by 1, 2, 3, 4 having count(*) > 1)"), 0);
}

TEST_F(Demo, HolidaysAndStandardEntries) {
    // These are the years spanned by the statement, opening rows included.
    const int y0 = c().scalar(QStringLiteral("select min(extract(year from DATA)) from EXTRATO")).toInt();
    const int y1 = c().scalar(QStringLiteral("select max(extract(year from DATA)) from EXTRATO")).toInt();
    // Every year spanned has each of these fixed-date holidays, with a description.
    for (int y = y0; y <= y1; ++y)
        for (const QDate& d : {QDate(y, 1, 1), QDate(y, 4, 21), QDate(y, 9, 7), QDate(y, 11, 15), QDate(y, 12, 25)})
            EXPECT_EQ(c().scalar(QStringLiteral("select count(*) from FERIADOS where DATA = :D and DESCRICAO <> ''"),
                                 {{"D", d}}).toInt(), 1) << d.toString(Qt::ISODate).toStdString();
    // This is a movable holiday: the 2025 Good Friday row is expected only when the statement
    // spans 2025.
    EXPECT_EQ(c().scalar(QStringLiteral("select count(*) from FERIADOS where DATA = :D"), {{"D", QDate(2025, 4, 18)}})
                  .toInt(), y0 <= 2025 && y1 >= 2025 ? 1 : 0) << "Good Friday 2025";

    // There are between 10 and 14 standard entries.
    const qint64 standard = count(c(), "select count(*) from LANC_PADRAO");
    EXPECT_GE(standard, 10);
    EXPECT_LE(standard, 14);
    // each passes the checks of the standard-entry window and names its account's bank and branch
    EXPECT_EQ(count(c(), "select count(*) from LANC_PADRAO l join AGENCIAS a on a.COD_CTREDUZ = l.COD_CTREDUZ "
                         "where l.COD_BANCO = a.COD_BANCO and l.COD_AGENCIA = a.COD_AGENCIA and l.DIA between 1 and 31 "
                         "and l.COD_TPDOCUM in (select COD_TPDOCUM from TP_DOCUM) and l.VALOR > 0 "
                         "and l.HISTORICO <> '' and l.TIPO_DC in ('A', 'D', 'C')"), standard);
}

TEST_F(Demo, TheSameDayGivesTheSameData) {
    // A second demo built with the same date must match the first.
    const QString path = dir->filePath(QStringLiteral("again.fdb"));
    ASSERT_EQ(runAdmin({QStringLiteral("create"), path, QStringLiteral("--demo")}, today).code, 0);
    auto other = openDb(path);
    // The statement and cheque counts and sums, and every history in key order, are compared as
    // text, so any difference in content or in order shows.
    for (const char* sql : {"select count(*) || '/' || sum(VALOR) || '/' || sum(DOCUMENTO) || '/' || "
                            "sum(iif(BAIXADO = 'S', 1, 0)) from EXTRATO",
                            "select count(*) || '/' || sum(VALOR) || '/' || sum(NUMCHEQUE) from CHEQUES",
                            "select list(HISTORICO, '|') from (select HISTORICO from EXTRATO order by SEQUENCIA)"})
        EXPECT_EQ(other->scalar(QString::fromLatin1(sql)).toString(), c().scalar(QString::fromLatin1(sql)).toString())
            << sql;
}
