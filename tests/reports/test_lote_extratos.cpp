// The PDF batch of the statements by accounts: which accounts it takes, the file
// names, the e-mails, the summary of what went out and what did not, cancelling;
// and "quelto-admin extratos", the same batch from the command line.
#include "SmtpTestServer.h"
#include "admin/AdminExtratos.h"
#include "admin/AdminTool.h"
#include "db/DbHelpers.h"
#include "reports/LoteExtratos.h"
#include "support/TestDb.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace dbt;
using reports::ContaLote;

namespace {

// The fixed date goes in as the print date and as the CLI's today, so the outputs do not depend on
// the clock.
const QDate kToday(2024, 8, 1);
std::string s(const QString& t) { return t.toStdString(); }

// An unreadable file yields empty bytes, so a missing PDF fails the "%PDF" checks instead of
// throwing.
QByteArray read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs the external pdftotext with layout kept, writing to stdout ("-"), and waits up to 60 s. If
// the tool cannot start, the result is empty and every contains check fails.
QString pdfText(const QString& file) {
    QProcess t;
    t.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    t.waitForFinished(60000);
    return QString::fromUtf8(t.readAllStandardOutput());
}

} // namespace

// entradaFormatoC pads the bank and the reduced code to four digits. naFaixa compares the whole
// strings in order, bounds included.
TEST(LoteExtratos, RangeByEntryTextEmailConditionAndFileNames) {
    const QString a = reports::entradaFormatoC(104, QStringLiteral("BANCO X-Leste"), 5);
    EXPECT_EQ(s(a), "0104-BANCO X-Leste (0005)");
    const struct {
        const char *entrada, *inicial, *final;
        bool dentro;
    } faixas[] = {
        {"0237-BRADESCO-Norte (0003)", "0104-BANCO X-Leste (0005)", "0341-ITAÚ-Centro (0007)", true},
        {"0104-BANCO X-Leste (0005)", "0104-BANCO X-Leste (0005)", "0104-BANCO X-Leste (0005)", true},
        {"0341-ITAÚ-Centro Emp (0012)", "0104-BANCO X-Leste (0005)", "0341-ITAÚ-Centro (0007)", false},  // sorts after
        {"0237-bradesco (0003)", "0104-A (0001)", "0237-BRADESCO (0003)", false},  // case-sensitive: lower sorts after
        {"0237-BRADESCO-Norte (0003)", "0341-ITAÚ-Centro (0007)", "0104-BANCO X-Leste (0005)", false},  // first after last
    };
    for (const auto& f : faixas)
        EXPECT_EQ(reports::naFaixa(QString::fromUtf8(f.entrada), QString::fromUtf8(f.inicial), QString::fromUtf8(f.final)),
                  f.dentro)
            << f.entrada;

    // The cases accept any text with both an @ and a dot, even "  @.  " or a comma-separated list,
    // and reject null, empty and any text missing either.
    const struct {
        QVariant email;
        bool aceito;
    } emails[] = {
        {QVariant(), false},          {QString(""), false},         {QString("a@b.c"), true},
        {QString("a@bc"), false},     {QString("ab@cd"), false},    {QString("a.b.cd"), false},
        {QString("  @.  "), true},      {QString("x@y"), false},      {QString("a@b.com, c@d.com"), true},
    };
    for (const auto& e : emails) EXPECT_EQ(reports::emailAceito(e.email), e.aceito) << s(e.email.toString());

    const QDate fim(2019, 3, 10);
    const struct {
        const char *nome, *arquivo;
    } nomes[] = {
        {"Centro", "Extrato_20190310Centro.pdf"},
        {"  São Paulo  ", "Extrato_20190310São Paulo.pdf"},
        {"C/C: A*B?", "Extrato_20190310C_C_ A_B_.pdf"},
        {"a\\b\"<x>|", "Extrato_20190310a_b__x__.pdf"},
        {"../../etc", "Extrato_20190310.._.._etc.pdf"},
    };
    for (const auto& n : nomes) EXPECT_EQ(s(reports::nomeArquivoExtrato(fim, QString::fromUtf8(n.nome))), n.arquivo);

    reports::NomesDoLote lote;
    // The accounts built here differ only in the reduced code and the name passed.
    const auto conta = [](int red, const char* nome) { return ContaLote{red, 1, red, QString(), QString::fromUtf8(nome), {}}; };
    EXPECT_EQ(s(lote.para(fim, conta(3, "Centro"))), "Extrato_20190310Centro.pdf");
    // A later account whose trimmed name matches an earlier one gets "_" plus its four-digit
    // reduced code; the first keeps the plain name.
    EXPECT_EQ(s(lote.para(fim, conta(7, "Centro "))), "Extrato_20190310Centro_0007.pdf");
    // The match ignores case, so "CENTRO" is suffixed too; Norte, a new name, is not.
    EXPECT_EQ(s(lote.para(fim, conta(12, "CENTRO"))), "Extrato_20190310CENTRO_0012.pdf");  // one file on some disks
    EXPECT_EQ(s(lote.para(fim, conta(4, "Norte"))), "Extrato_20190310Norte.pdf");
}

namespace {

// Active accounts in bank order: Leste (no dot in its address) and Oeste (no address)
// of bank 104, Norte (refused by the server) and Sul (the server never answers for
// it) of 237, Centro and a second "Centro" without entries of 341; an inactive account.
struct Lote : ::testing::Test {
    testsupport::TestDb db;
    data::Connection& c = db.conn();
    QTemporaryDir home;
    // The path ends with a slash, so arquivo can append a file name directly.
    QString hist() const { return home.filePath(QStringLiteral("Historico/")); }
    QString arquivo(const char* nome) const { return hist() + QString::fromUtf8(nome); }

    // Bank order gives Leste, Oeste, Norte, Sul, Centro, Centro Emp. Oeste gets no address and
    // Leste gets "x@y", which emailAceito rejects. Only Centro and Norte have entries, both in
    // July 2024.
    void SetUp() override {
        addBank(c, 104, QStringLiteral("BANCO X"));
        addBank(c, 237, QStringLiteral("BRADESCO"));
        addBank(c, 341, QStringLiteral("ITAÚ"));
        addType(c, 2, QStringLiteral("DEPÓSITO"), "C");
        const Account centro = addAccount(c, 341, 1234, 7, QStringLiteral("Centro"), 100000);
        // The last argument sets the name shown, "ITAÚ-Centro Emp", while the agency name stays
        // "Centro", which is why its file needs the _0012 suffix.
        addAccount(c, 341, 2000, 12, QStringLiteral("Centro"), 0, true, QStringLiteral("ITAÚ-Centro Emp"));
        const Account norte = addAccount(c, 237, 55, 3, QStringLiteral("Norte"), 50000);
        addAccount(c, 237, 56, 4, QStringLiteral("Sul"), 0);
        addAccount(c, 104, 1, 5, QStringLiteral("Leste"), 0);
        addAccount(c, 104, 2, 6, QStringLiteral("Oeste"), 0);
        addAccount(c, 341, 9999, 9, QStringLiteral("Velha"), 0, false);
        for (const auto& [red, email] : {std::pair{7, "centro@cliente.com.br"}, {12, "centro2@cliente.com.br"},
                                         {3, "recusa@cliente.com.br"}, {4, "lento@cliente.com.br"}, {5, "x@y"},
                                         {9, "velha@cliente.com.br"}})
            c.execute(QStringLiteral("update AGENCIAS set EMAIL = :e where COD_CTREDUZ = :r"), {{"e", email}, {"r", red}});
        addEntry(c, centro, {d(2024, 7, 1), 1, "C", 123456, true, 2, "VENDAS CENTRO"});
        addEntry(c, norte, {d(2024, 7, 2), 1, "C", 5000, true, 2, "VENDAS NORTE"});
        calSaldosTotal(c, centro);
        calSaldosTotal(c, norte);
        ASSERT_TRUE(QDir().mkpath(hist()));
    }

    // The July 2024 period makes every file carry 20240731. The print date is fixed so the PDFs do
    // not depend on the clock.
    reports::PedidoLote pedido(bool email, int port = 0) {
        reports::PedidoLote p;
        p.dti = d(2024, 7, 1);
        p.dtf = d(2024, 7, 31);
        p.pasta = hist();
        p.enviaEmail = email;
        p.corpo = QStringLiteral("Segue o extrato do mês.");
        p.rodape = QStringLiteral("Conferido pela tesouraria");
        p.mail.host = QStringLiteral("127.0.0.1");
        p.mail.port = port;
        p.mail.user = QStringLiteral("quelto");
        p.mail.password = QStringLiteral("s3nh@ forte");
        p.mail.senderName = QStringLiteral("Tesouraria");
        p.mail.senderAddress = QStringLiteral("tesouraria@empresa.com.br");
        p.timeouts = {5, 2, 2};
        p.dataImpressao = kToday;
        return p;
    }

    // every active account between the first and the last entry of the selectors
    std::vector<ContaLote> todas(bool email, std::vector<ContaLote>* semEmail = nullptr) {
        // The bounds are the first and last active accounts, so naFaixa accepts all of them. With
        // e-mail on, accounts without an accepted address are moved into semEmail instead of being
        // returned.
        const auto ativas = reports::contasAtivas(c);
        const QString ini = reports::entradaFormatoC(ativas.front()), fim = reports::entradaFormatoC(ativas.back());
        return reports::selecionaContas(
            ativas, [&](const ContaLote& k) { return reports::naFaixa(reports::entradaFormatoC(k), ini, fim); }, email,
            semEmail);
    }
};

// Gives the display names, so account lists can be compared in order.
QStringList nomes(const std::vector<ContaLote>& v) {
    QStringList r;
    for (const ContaLote& k : v) r << k.nomeBanAge;
    return r;
}

} // namespace

// The server refuses Norte and never answers for Sul. Both still get their PDF on disk; only the
// two Centro messages arrive. The summary lists the failures first and the accounts without an
// address last.
TEST_F(Lote, EMailBatchSendsEachPdfAndEndsWithTheAccountOfWhatFailed) {
    testsupport::SmtpTestServer::Options o;
    o.refuse = QStringList{"recusa@cliente.com.br"};
    o.stall = QStringList{"lento@cliente.com.br"};
    testsupport::SmtpTestServer server(o);
    ASSERT_TRUE(server.started()) << s(server.why());
    const testsupport::ScopedCaFile ca(testsupport::testCertificates().cert);

    std::vector<ContaLote> semEmail;
    const std::vector<ContaLote> contas = todas(true, &semEmail);
    EXPECT_EQ(nomes(contas), (QStringList{"BRADESCO-Norte", "BRADESCO-Sul", "ITAÚ-Centro", "ITAÚ-Centro Emp"}));
    EXPECT_EQ(nomes(semEmail), (QStringList{"BANCO X-Leste", "BANCO X-Oeste"}));

    QStringList status;
    reports::Acompanhamento a;
    a.inicio = [&](int i, int n, const ContaLote& k) { status << reports::linhaStatus(i, n, k); };
    reports::ResumoLote r = reports::executaLote(c, contas, pedido(true, server.port()), a);
    // executaLote only sees the selected accounts, so the caller adds those left out for lack of
    // an address before building the text.
    r.semEmail = semEmail;
    EXPECT_EQ(status, (QStringList{"Processando: conta 1 de 4 — BRADESCO-Norte", "Processando: conta 2 de 4 — BRADESCO-Sul",
                                   "Processando: conta 3 de 4 — ITAÚ-Centro", "Processando: conta 4 de 4 — ITAÚ-Centro Emp"}));
    EXPECT_EQ(r.enviados(), 2);
    EXPECT_EQ(r.falharam(), 2);
    EXPECT_FALSE(r.tudoCerto());
    const QStringList linhas = r.texto().split('\n');
    // Six lines: the counts, Norte, Sul, the no-address count and its two names.
    ASSERT_EQ(linhas.size(), 6) << s(r.texto());
    EXPECT_EQ(s(linhas[0]), "Enviados: 2. Falharam: 2");
    EXPECT_TRUE(linhas[1].startsWith(QStringLiteral("BRADESCO-Norte: O servidor de e-mail recusou a mensagem: 550")))
        << s(linhas[1]);
    EXPECT_TRUE(linhas[2].startsWith(QStringLiteral("BRADESCO-Sul: "))) << s(linhas[2]);
    EXPECT_EQ(s(linhas[3]), "Sem e-mail válido (nem PDF nem e-mail): 2");
    EXPECT_EQ(linhas.mid(4), (QStringList{"BANCO X-Leste", "BANCO X-Oeste"}));

    // each account its own file, the second "Centro" under its reduced code, the empty account too
    for (const char* f : {"Extrato_20240731Norte.pdf", "Extrato_20240731Sul.pdf", "Extrato_20240731Centro.pdf",
                          "Extrato_20240731Centro_0012.pdf"})
        EXPECT_TRUE(read(arquivo(f)).startsWith("%PDF")) << f;
    EXPECT_EQ(QDir(hist()).entryList(QDir::Files).size(), 4);
    EXPECT_TRUE(pdfText(arquivo("Extrato_20240731Centro.pdf")).contains(QStringLiteral("VENDAS CENTRO")));
    EXPECT_TRUE(pdfText(arquivo("Extrato_20240731Centro.pdf")).contains(QStringLiteral("Conferido pela tesouraria")));
    // Centro Emp has no entries, yet its statement is still written, without the sales line.
    EXPECT_FALSE(pdfText(arquivo("Extrato_20240731Centro_0012.pdf")).contains(QStringLiteral("VENDAS")));

    const QList<QJsonObject> got = server.received();
    ASSERT_EQ(got.size(), 2);
    const struct {
        const char *to, *file;
    } sent[] = {{"centro@cliente.com.br", "Extrato_20240731Centro.pdf"},
                {"centro2@cliente.com.br", "Extrato_20240731Centro_0012.pdf"}};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(got[i][u"rcpt_tos"].toArray(), QJsonArray{sent[i].to});
        const QJsonObject m = got[i][u"message"].toObject();
        // Both accounts have agency name Centro, so both subjects are the same; the month is July
        // 2024.
        EXPECT_EQ(s(m[u"subject"].toString()), "Extrato julho/2024 - Centro");
        const QJsonArray parts = m[u"parts"].toArray();
        ASSERT_EQ(parts.size(), 2);
        EXPECT_EQ(s(parts[1].toObject()[u"filename"].toString()), sent[i].file);
        // The attachment must match the file on disk byte for byte.
        EXPECT_EQ(QByteArray::fromBase64(parts[1].toObject()[u"bytes_b64"].toString().toLatin1()),
                  read(arquivo(sent[i].file)));
    }
}

// The port comes from a server that started and was destroyed at the end of its block. Every send
// fails on the connection, yet each PDF is still written and the batch goes through all four
// accounts.
TEST_F(Lote, AServerThatCannotBeReachedFailsEveryAccountAndTheBatchGoesOn) {
    int port = 0;
    {
        testsupport::SmtpTestServer gone({});
        ASSERT_TRUE(gone.started());
        port = gone.port();
    }  // stopped: nothing listens there now
    const reports::ResumoLote r = reports::executaLote(c, todas(true), pedido(true, port));
    ASSERT_EQ(r.contas.size(), 4u);
    EXPECT_EQ(r.enviados(), 0);
    EXPECT_EQ(r.falharam(), 4);
    for (const auto& p : r.contas) {
        EXPECT_TRUE(p.motivo.startsWith(QStringLiteral("Erro na conexão ou autenticação: "))) << s(p.motivo);
        EXPECT_TRUE(QFile::exists(p.arquivo));  // the statement itself is written
    }
    EXPECT_TRUE(r.texto().startsWith(QStringLiteral("Enviados: 0. Falharam: 4\nBRADESCO-Norte: Erro na conexão")));
}

// A folder at Norte's file path makes that one write fail, while the other five accounts are still
// written.
TEST_F(Lote, APdfThatCannotBeWrittenFailsItsAccountOnly) {
    // a folder where Norte's file would go
    ASSERT_TRUE(QDir().mkpath(arquivo("Extrato_20240731Norte.pdf")));
    const reports::ResumoLote r = reports::executaLote(c, todas(false), pedido(false));
    // Without e-mail, Leste and Oeste are kept too, giving six accounts.
    EXPECT_EQ(nomes(todas(false)).size(), 6);  // without e-mail every account of the range
    EXPECT_EQ(r.gravados(), 5);
    EXPECT_EQ(r.falharam(), 1);
    const QStringList linhas = r.texto().split('\n');
    // Without e-mail the summary counts files written ("Gravados") instead of messages sent.
    EXPECT_EQ(s(linhas[0]), "Gravados: 5. Falharam: 1");
    ASSERT_EQ(linhas.size(), 2);
    EXPECT_TRUE(linhas[1].startsWith(QStringLiteral("BRADESCO-Norte: Não foi possível gravar"))) << s(linhas[1]);
    EXPECT_TRUE(QFileInfo(arquivo("Extrato_20240731Leste.pdf")).isFile());
    EXPECT_TRUE(QFileInfo(arquivo("Extrato_20240731Sul.pdf")).isFile());
}

// The first two calls return false and the third true; the test expects that to leave two accounts
// done and four of six not processed.
TEST_F(Lote, CancellingStopsBetweenAccountsAndSaysHowFarItGot) {
    int asked = 0;
    reports::Acompanhamento a;
    a.cancelar = [&] { return ++asked > 2; };
    const reports::ResumoLote r = reports::executaLote(c, todas(false), pedido(false), a);
    EXPECT_TRUE(r.cancelado);
    EXPECT_EQ(r.contas.size(), 2u);
    EXPECT_EQ(QDir(hist()).entryList(QDir::Files).size(), 2);
    EXPECT_EQ(s(r.texto()), "Gravados: 2. Falharam: 0\nCancelado depois de 2 de 6 contas; as outras 4 não foram processadas.");
}

// ---- quelto-admin extratos

namespace {
struct Result {
    // Stays -1 unless run stores the exit status.
    int code = -1;
    QString out, err;
};
} // namespace

// QUELTO_HOME points at the temporary home so the command writes into hist(); TearDown restores
// the previous value.
struct Cli : Lote {
    QByteArray oldHome;
    void SetUp() override {
        Lote::SetUp();
        oldHome = qgetenv("QUELTO_HOME");
        qputenv("QUELTO_HOME", home.path().toUtf8());
    }
    void TearDown() override { qputenv("QUELTO_HOME", oldHome); }
    // Every call runs "extratos" on the test database for July 2024 plus the given options,
    // collecting stdout and stderr in strings, with kToday as the date.
    Result run(const QStringList& extra) {
        Result r;
        QTextStream out(&r.out), err(&r.err);
        r.code = admin::run(QStringList{"extratos", db.path(), "--de", "01/07/2024", "--ate", "31/07/2024"} + extra, out,
                            err, kToday);
        return r;
    }
};

TEST_F(Cli, WritesEveryAccountOfTheRangeOneLineEach) {
    Result r = run({});
    ASSERT_EQ(r.code, 0) << s(r.err);
    EXPECT_TRUE(r.err.isEmpty());
    QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 7) << s(r.out);
    EXPECT_EQ(s(lines[0]), s(QStringLiteral("0005 BANCO X-Leste: gravado em ") + arquivo("Extrato_20240731Leste.pdf")));
    EXPECT_EQ(s(lines[5]), s(QStringLiteral("0012 ITAÚ-Centro Emp: gravado em ") + arquivo("Extrato_20240731Centro_0012.pdf")));
    EXPECT_EQ(s(lines[6]), "Gravados: 6. Falharam: 0");
    EXPECT_TRUE(pdfText(arquivo("Extrato_20240731Centro.pdf")).contains(QStringLiteral("VENDAS CENTRO")));

    r = run({"--contas", "3-4"});
    EXPECT_EQ(r.code, 0);
    lines = r.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << s(r.out);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("0003 BRADESCO-Norte: gravado em")));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("0004 BRADESCO-Sul: gravado em")));

    r = run({"--contas", "900-950"});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_EQ(s(r.err), "Nenhuma conta ativa com código reduzido de 900 a 950.\n");
}

// 3-7 covers Leste, Oeste, Norte, Sul and Centro. Sul is sent here because this server only
// refuses. One refusal makes the exit status 1 and puts the summary on stderr. The body and footer
// come from PARAMETROS.
TEST_F(Cli, EMailWithTheCompanyRecordsSettingsStatusOneWhenAnAccountFailed) {
    testsupport::SmtpTestServer::Options o;
    o.refuse = QStringList{"recusa@cliente.com.br"};
    testsupport::SmtpTestServer server(o);
    ASSERT_TRUE(server.started()) << s(server.why());
    const testsupport::ScopedCaFile ca(testsupport::testCertificates().cert);
    c.execute(QStringLiteral("insert into PARAMETROS (NUMERO1, SERVEMAIL_NOMEREMET, SERVEMAIL_EMAIL, SERVEMAIL_USERNAME, "
                             "SERVEMAIL_SENHA, SERVEMAIL_SMTP, SERVEMAIL_PORTA, EMAIL_TEXTO, RODAPE_EXTR) values (1, "
                             "'Tesouraria', 't@empresa.com.br', 'quelto', 's3nh@ forte', '127.0.0.1', :p, 'Corpo do e-mail', "
                             "'Rodapé da empresa')"),
              {{"p", server.port()}});
    Result r = run({"--email", "--contas", "3-7"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out.split('\n', Qt::SkipEmptyParts),
              (QStringList{"0005 BANCO X-Leste: sem e-mail válido; nem PDF nem e-mail.",
                           "0006 BANCO X-Oeste: sem e-mail válido; nem PDF nem e-mail.",
                           "0003 BRADESCO-Norte: falhou: O servidor de e-mail recusou a mensagem: 550 5.1.1 mailbox unavailable",
                           "0004 BRADESCO-Sul: enviado para lento@cliente.com.br (Extrato_20240731Sul.pdf)",
                           "0007 ITAÚ-Centro: enviado para centro@cliente.com.br (Extrato_20240731Centro.pdf)"}))
        << s(r.out);
    EXPECT_EQ(s(r.err), "Enviados: 2. Falharam: 1\nSem e-mail válido (nem PDF nem e-mail): 2\nBANCO X-Leste\nBANCO X-Oeste\n");
    const QList<QJsonObject> got = server.received();
    ASSERT_EQ(got.size(), 2);
    // The second message received is Centro's.
    EXPECT_EQ(s(got[1][u"message"].toObject()[u"parts"].toArray()[0].toObject()[u"text"].toString().trimmed()),
              "Corpo do e-mail");
    EXPECT_TRUE(pdfText(arquivo("Extrato_20240731Centro.pdf")).contains(QStringLiteral("Rodapé da empresa")));

    r = run({"--email", "--contas", "7"});
    EXPECT_EQ(r.code, 0) << s(r.err);
    // On success the summary is the last line of stdout instead of stderr.
    EXPECT_EQ(r.out.split('\n', Qt::SkipEmptyParts).last(), QStringLiteral("Enviados: 1. Falharam: 0"));

    // every PDF that was made went out, but one account of the range had no address:
    // a monthly job must notice it
    r = run({"--email", "--contas", "6-7"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(s(r.err), "Enviados: 1. Falharam: 0\nSem e-mail válido (nem PDF nem e-mail): 1\nBANCO X-Oeste\n");
}

// Each bad command line exits 2 with its message at the start of stderr, prints nothing on stdout
// and writes no file.
TEST_F(Cli, AWrongCommandLineIsStatusTwo) {
    const struct {
        QStringList args;
        const char* message;
    } cases[] = {
        {{"extratos", "x.fdb", "--ate", "31/07/2024"}, "Falta o período"},
        {{"extratos", "x.fdb", "--de", "31/02/2024", "--ate", "31/07/2024"}, "Data inicial inválida: 31/02/2024"},
        {{"extratos", "x.fdb", "--de", "01/07/2024", "--ate", "31/07/2024", "--contas", "a-b"}, "Faixa de contas inválida: a-b"},
        {{"extratos", "x.fdb", "--de", "01/07/2024", "--ate", "31/07/2024", "--pdf", "a.pdf"}, "Opção desconhecida: --pdf."},
        {{"extratos", "--de", "01/07/2024", "--ate", "31/07/2024"}, "Falta o caminho do banco."},
    };
    for (const auto& c : cases) {
        Result r;
        QTextStream out(&r.out), err(&r.err);
        EXPECT_EQ(admin::run(c.args, out, err, kToday), 2) << c.message;
        EXPECT_TRUE(r.err.startsWith(QString::fromUtf8(c.message))) << s(r.err);
        EXPECT_TRUE(r.out.isEmpty());
    }
    EXPECT_TRUE(QDir(hist()).entryList(QDir::Files).isEmpty());
}

// QUELTO_HOME wins, with its trailing slash not doubled. Otherwise the folder is
// XDG_DATA_HOME/quelto, or HOME/.local/share/quelto when that is empty.
TEST(CliPastas, HistoryFolderIsQueltoHomeElseTheProgramsDataFolder) {
    const struct {
        const char *queltoHome, *xdgDataHome, *home, *historico;
    } cases[] = {
        {"/srv/quelto", "/x/dados", "/home/ana", "/srv/quelto/Historico/"},
        {"/srv/quelto/", "", "/home/ana", "/srv/quelto/Historico/"},
        {"", "/x/dados", "/home/ana", "/x/dados/quelto/Historico/"},
        {"", "", "/home/ana", "/home/ana/.local/share/quelto/Historico/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(s(admin::pastaHistorico(QString::fromUtf8(c.queltoHome),
                                          admin::pastaDados(QString::fromUtf8(c.xdgDataHome), QString::fromUtf8(c.home)))),
                  c.historico)
            << c.queltoHome << " " << c.xdgDataHome;
}

// XDG_DATA_HOME is restored before the first ASSERT, so an early return cannot leave it pointing
// at the deleted folder.
TEST_F(Cli, WithoutQueltoHomeThePdfsGoToTheDataFolderNotBesideTheProgram) {
    QTemporaryDir dados;
    const QByteArray oldXdg = qgetenv("XDG_DATA_HOME");
    qunsetenv("QUELTO_HOME");
    qputenv("XDG_DATA_HOME", dados.path().toUtf8());
    const Result r = run({"--contas", "7"});
    if (oldXdg.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", oldXdg);
    ASSERT_EQ(r.code, 0) << s(r.err);
    EXPECT_TRUE(QFile::exists(dados.filePath(QStringLiteral("quelto/Historico/Extrato_20240731Centro.pdf")))) << s(r.out);
    EXPECT_FALSE(QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/Historico")).exists());
}
