// The report windows of the statement by accounts, availability, document types and
// expense evolution, on the report frame: their defaults, what they print, the texts
// of the company record, the PDF batch with its status line, summary and cancelling.
#include "SmtpTestServer.h"
#include "db/DbHelpers.h"
#include "platform/data/Format.h"
#include "platform/report/Preview.h"
#include "platform/widgets/Messages.h"
#include "reports/URelDisponibilidades.h"
#include "reports/URelEvDesp.h"
#include "reports/URelEvDespDetalhe.h"
#include "reports/URelExtratoContas.h"
#include "reports/URelRTDoc.h"
#include "reports/URelTTDoc.h"
#include "support/TestDb.h"
#include <QApplication>
#include <QDir>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace dbt;

namespace {

// Converts to std::string so gtest prints both sides of a failed text comparison readably.
std::string s(const QString& t) { return t.toStdString(); }

// Each test gets its own database, message recorder and temporary folder; SetUp seeds them and
// routes every modal dialog to a handler that searches the preview instead of waiting for a user.
class Janelas : public ::testing::Test {
protected:
    testsupport::TestDb db;
    // Members are built in declaration order, so db exists before its connection is taken, and dir
    // before the paths built from it.
    data::Connection& c = db.conn();
    widgets::MessageRecorder rec;
    QTemporaryDir dir;
    QString dirAplic = dir.path() + QLatin1Char('/');
    QString dirHist = dirAplic + QStringLiteral("Historico/");
    QStringList procura;                // texts looked for in each preview opened
    std::vector<QStringList> previews;  // those of them each preview found

    // Amounts are read as hundredths: Itaú-Centro starts at 100000 and Bradesco-Norte at 50000, so
    // the expected 475,00 is 50000 − 2500 and 2.609,56 adds Itaú's 100000 + 123456 − 10000 =
    // 213456 to it.
    void SetUp() override {
        addBank(c, 237, QStringLiteral("BRADESCO"));
        addBank(c, 341, QStringLiteral("ITAÚ"));
        const Account itau = addAccount(c, 341, 1234, 7, QStringLiteral("Centro"), 100000);
        const Account brad = addAccount(c, 237, 55, 3, QStringLiteral("Norte"), 50000);
        // A third account passed false; none of the expected report texts name it.
        addAccount(c, 341, 9999, 9, QStringLiteral("Velha"), 0, false);
        addType(c, 2, QStringLiteral("DEPÓSITO"), "C");
        addType(c, 15, QStringLiteral("DESPESAS DIV."), "D");
        const QDate hoje = QDate::currentDate();
        // All entries are dated today, which is why the statement tests move the end date past
        // today.
        addEntry(c, itau, {hoje, 1, "C", 123456, true, 2, "VENDAS"});
        addEntry(c, itau, {hoje, 2, "D", 10000, false, 15, "ALUGUEL"});
        addEntry(c, brad, {hoje, 1, "D", 2500, false, 15, "TAXA"});
        // Balances are recalculated only after both accounts have their entries.
        calSaldosTotal(c, itau);
        calSaldosTotal(c, brad);
        // Only the key and company name are set, so the e-mail text and footer columns start NULL,
        // which the statement test relies on.
        c.execute(QStringLiteral("insert into PARAMETROS (NUMERO1, RAZAOSOC) values (1, 'EMPRESA')"));
        // The PDF batch writes into this folder, so it has to exist before any batch runs.
        ASSERT_TRUE(QDir().mkpath(dirHist));
        // Any dialog other than a Preview fails the test and is rejected. For a preview, each
        // looked-for text is searched and the ones found are stored as one entry of previews, in
        // procura's order.
        widgets::setModalHandler([this](QDialog& dlg) {
            auto* p = dynamic_cast<report::Preview*>(&dlg);
            EXPECT_TRUE(p) << dlg.metaObject()->className();
            if (!p) return int(QDialog::Rejected);
            QStringList found;
            for (const QString& t : procura) {
                // Going back to page 0 before each search makes every text be looked for from the
                // start, not from after the previous hit.
                p->setPage(0);
                if (p->findNext(t)) found << t;
            }
            previews.push_back(found);
            return int(QDialog::Accepted);
        });
    }
    // The handler captures this, so it is cleared before the fixture's members go away.
    void TearDown() override { widgets::setModalHandler({}); }
};

} // namespace

// Each report window is created from the table, its caption and print button label are checked,
// then one print must open exactly one preview that finds every listed text and records no
// message.
TEST_F(Janelas, EachWindowOpensWithItsDefaultsAndPrintsItsReport) {
    const QDate hoje = QDate::currentDate(), primeiro(hoje.year(), hoje.month(), 1);
    const struct {
        std::function<reports::FrameRelatorio*()> cria;
        const char* caption;
        const char* impr;
        QStringList textos;  // texts of the report
    } janelas[] = {
        {[&] { return new TFRelDisponibilidades(c, dirAplic); }, "Relatório de Disponibilidades", "&Impresora",
         {"DISPONIBILIDADES", "BRADESCO-Norte", "475,00", "2.609,56"}},
        {[&] { return new TFRelTTDoc(c, dirAplic); }, "Totais por Tipo de Documento", "&Imprime",
         {"BRADESCO/Norte  (0237/0055)", "Total Tp.Docum.", "25,00"}},
        {[&] { return new TFRelRTDoc(c, dirAplic); }, "Resumo por Tipo de Documento", "&Imprime",
         {"Relação por Tipo de Documento", "1.234,56", "125,00"}},
        {[&] { return new TFRelEvDesp(c, dirAplic); }, "Rel.Evolução Despesas-Resumido", "&Imprime",
         {"Evolução Despesas-Resumido", "ITAÚ-Centro", "1.234,56"}},
        {[&] { return new TFRelEvDespDetalhe(c, dirAplic); }, "Rel.Evolução Despesas-Detalhado", "&Imprime",
         {"Evolução Despesas-Detalhado", "ALUGUEL", "100,00"}},
    };
    // previews, rec and procura are reset for each window, so the checks below see only that
    // window's click.
    for (const auto& j : janelas) {
        std::unique_ptr<reports::FrameRelatorio> w(j.cria());
        EXPECT_EQ(s(w->windowTitle()), j.caption);
        EXPECT_EQ(s(w->BImpr->text()), j.impr);
        w->FormShow();
        EXPECT_FALSE(w->fechaAoMostrar());
        previews.clear();
        rec.clear();
        procura = j.textos;
        w->BImpr->click();
        // On failure the recorded messages are printed, since a message box is what usually
        // replaces the preview.
        ASSERT_EQ(previews.size(), 1u) << j.caption << " " << s(rec.texts().join('|'));
        // Equality with the whole list means every text was found, because found texts are
        // appended in procura's order.
        EXPECT_EQ(previews[0], j.textos) << j.caption;
        EXPECT_TRUE(rec.entries.empty()) << j.caption << s(rec.texts().join('|'));
        // The print button must be enabled again after printing.
        EXPECT_TRUE(w->BImpr->isEnabled());
    }
    // The evolution window defaults to the first day of this month through 31 days ahead. Its
    // selectors show the reduced code first and the unpadded bank/agency numbers, while the
    // summary window below pads them to four digits.
    TFRelEvDesp ev(c, dirAplic);
    ev.FormShow();
    EXPECT_EQ(ev.GDti->date(), primeiro);
    EXPECT_EQ(ev.GDtf->date(), hoje.addDays(31));
    EXPECT_EQ(s(ev.GCC->currentText()), "0003-BRADESCO-Norte (237/55)");
    EXPECT_EQ(s(ev.GCF->currentText()), "0007-ITAÚ-Centro (341/1234)");
    EXPECT_EQ(ev.GCC->maxVisibleItems(), 40);
    TFRelRTDoc rt(c, dirAplic);
    rt.FormShow();
    EXPECT_EQ(s(rt.GCF->currentText()), "0007-ITAÚ-Centro (0341/1234)");
    // The trailing spaces are part of the expected selector text.
    EXPECT_EQ(s(rt.GTdFin->currentText()), "0015-DESPESAS DIV.    ");
}

// The kind is changed between two clicks on one window, so only a print that reads the radio
// buttons on each run gives "Total Tp.Docum." first and "(Resumido)" second; 1.134,56 is 123456 −
// 10000.
TEST_F(Janelas, TotalsByDocumentTypeReadTheKindOnEveryRun) {
    TFRelTTDoc w(c, dirAplic);
    w.FormShow();
    // Index 1 relies on the selector listing Itaú-Centro second.
    w.GCC->setCurrentIndex(1);  // ITAÚ-Centro
    procura = QStringList{"(Resumido)", "Total Tp.Docum.", "ITAÚ/Centro  (0341/1234)", "1.134,56"};
    w.BImpr->click();
    w.RBResumido->setChecked(true);
    w.BImpr->click();
    ASSERT_EQ(previews.size(), 2u);
    EXPECT_EQ(previews[0], (QStringList{"Total Tp.Docum.", "ITAÚ/Centro  (0341/1234)", "1.134,56"}));
    EXPECT_EQ(previews[1], (QStringList{"(Resumido)", "ITAÚ/Centro  (0341/1234)", "1.134,56"}));
}

// A typed code that matches no account must stop before any preview: a single "Conta não
// encontrada." message and no rows in RESUMO.
TEST_F(Janelas, AnAccountCodeOfNoAccountPrintsNothingAndSaysSo) {
    TFRelEvDesp w(c, dirAplic);
    w.FormShow();
    w.GCF->setEditText(QStringLiteral("0099-NINGUÉM"));
    w.BImpr->click();
    EXPECT_TRUE(previews.empty());
    EXPECT_EQ(rec.texts(), QStringList{"Conta não encontrada."});
    EXPECT_EQ(c.scalar(QStringLiteral("select count(*) from RESUMO")).toInt(), 0);  // nothing ran
}

TEST_F(Janelas, StatementByAccountsPrintsTheRangeAndSavesTheCompanyTexts) {
    TFRelExtratoContas w(c, dirAplic, dirHist);
    EXPECT_EQ(s(w.windowTitle()), "Relatório do Extrato por Conta");
    // This window has no BExcel button at all, so the pointer is null.
    EXPECT_FALSE(w.BExcel);
    w.FormShow();
    const QDate hoje = QDate::currentDate(), antes = hoje.addDays(-180);
    // The default start is the first day of the month that lies 180 days back; the end is the 10th
    // of the current month.
    EXPECT_EQ(w.GDti->date(), QDate(antes.year(), antes.month(), 1));
    EXPECT_EQ(w.GDtf->date(), QDate(hoje.year(), hoje.month(), 10));
    // Here the bank number comes first and the reduced code sits in parentheses, the reverse of
    // the other windows.
    EXPECT_EQ(s(w.GCC->currentText()), "0237-BRADESCO-Norte (0003)");
    EXPECT_EQ(s(w.GCCF->currentText()), "0341-ITAÚ-Centro (0007)");
    EXPECT_TRUE(w.RxCorpoEMail->toPlainText().isEmpty());  // NULL in the database
    EXPECT_TRUE(w.Panel1->text().isEmpty());
    // The default end, the 10th, can fall before today's entries, so the end is moved to tomorrow
    // to include them.
    w.GDtf->setDate(hoje.addDays(1));
    w.RxCorpoEMail->setPlainText(QStringLiteral("Segue o extrato."));
    w.MRodaPe->setPlainText(QStringLiteral("Conferido pela tesouraria"));
    procura = QStringList{"Norte", "Centro", "Conferido pela tesouraria"};
    // Printing also stores the typed body and footer in PARAMETROS, which the queries below read
    // back.
    w.BImpr->click();
    ASSERT_EQ(previews.size(), 1u) << s(rec.texts().join('|'));
    EXPECT_EQ(rec.texts(), QStringList{"Final de Processamento..."});
    EXPECT_EQ(previews[0], procura);
    EXPECT_EQ(c.scalar(QStringLiteral("select EMAIL_TEXTO from PARAMETROS")).toString(), QStringLiteral("Segue o extrato."));
    EXPECT_EQ(c.scalar(QStringLiteral("select RODAPE_EXTR from PARAMETROS")).toString(),
              QStringLiteral("Conferido pela tesouraria"));
    // After saving, the company record query is still in editing state.
    EXPECT_TRUE(w.FDQParametros.isEditing());
}

// The batch runs inside click(), so a zero-interval timer samples the status line whenever the
// batch processes events. Two accounts give two status lines and the final one, then the e-mail
// question and the summary.
TEST_F(Janelas, PdfBatchWritesEachAccountShowsWhereItIsAndEndsWithTheSummary) {
    TFRelExtratoContas w(c, dirAplic, dirHist);
    w.FormShow();
    w.GDtf->setDate(QDate::currentDate().addDays(1));
    QStringList status;
    QTimer espia;  // reads the status line whenever the batch lets events through
    QObject::connect(&espia, &QTimer::timeout, [&] {
        // A text is recorded only when it differs from the last one, so repeated ticks on the same
        // status add nothing.
        if (!w.Panel1->text().isEmpty() && (status.isEmpty() || status.last() != w.Panel1->text()))
            status << w.Panel1->text();
    });
    espia.start(0);
    rec.answers.push_back(false);  // "Envia E-Mail?" No
    w.BPDF->click();
    espia.stop();
    EXPECT_EQ(status, (QStringList{"Processando: conta 1 de 2 — BRADESCO-Norte", "Processando: conta 2 de 2 — ITAÚ-Centro",
                                   "Final de Processamento..."}));
    ASSERT_EQ(rec.entries.size(), 2u);
    EXPECT_EQ(s(rec.entries[0].title), "ATENÇÃO:");
    EXPECT_EQ(s(rec.entries[0].text), "Envia E-Mail?");
    EXPECT_EQ(s(rec.entries[1].text), "Final de Processamento...\n\nGravados: 2. Falharam: 0");
    // The file names carry the end date in the same format used here.
    const QString fim = formato::formatDate(QStringLiteral("yyyymmdd"), w.GDtf->date());
    // QDir(path) sorts by name by default, so Centro comes before Norte whatever order the batch
    // wrote them in.
    EXPECT_EQ(QDir(dirHist).entryList(QDir::Files),
              (QStringList{"Extrato_" + fim + "Centro.pdf", "Extrato_" + fim + "Norte.pdf"}));
    // Once the batch ends the status line is cleared, both batch buttons come back and cancelling
    // is disabled again.
    EXPECT_TRUE(w.Panel1->text().isEmpty());
    EXPECT_TRUE(w.BPDF->isEnabled());
    EXPECT_TRUE(w.BImpr->isEnabled());
    EXPECT_FALSE(w.BCancela->isEnabled());
}

// The window must be shown for key events to reach it. Escape is sent while the status names the
// first account; the batch then stops after one of two accounts, its summary says so, and the
// window stays open.
TEST_F(Janelas, EscapeDuringTheBatchStopsItAndTheWindowStaysOpen) {
    TFRelExtratoContas w(c, dirAplic, dirHist);
    w.show();
    w.FormShow();
    QTimer escape;  // Escape once the second account is under way
    QObject::connect(&escape, &QTimer::timeout, [&] {
        // The timer may fire several times while the text matches, so Escape can arrive more than
        // once during the batch.
        if (w.Panel1->text().contains(QStringLiteral("conta 1 de"))) {
            QKeyEvent k(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(&w, &k);
        }
    });
    escape.start(0);
    // Answers no to the e-mail question.
    rec.answers.push_back(false);
    w.BPDF->click();
    escape.stop();
    EXPECT_TRUE(w.ultimoLote.cancelado);
    EXPECT_EQ(w.ultimoLote.contas.size(), 1u);
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(rec.entries.back().text.endsWith(QStringLiteral("Cancelado depois de 1 de 2 contas; as outras 1 não foram processadas.")))
        << s(rec.entries.back().text);
    // idle, Escape closes the window as always
    QKeyEvent k(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&w, &k);
    EXPECT_FALSE(w.isVisible());
}

// The sender name is stored with surrounding spaces and arrives trimmed as "Tesouraria". The
// password holds a space and an @. The server refuses Norte's address, so only Centro's message
// arrives, with the body typed in the window.
TEST_F(Janelas, PdfBatchWithEMailUsesTheCompanyRecordsSettingsAndReportsTheRefusedAccount) {
    testsupport::SmtpTestServer::Options o;
    o.refuse = QStringList{"norte@cliente.com.br"};
    testsupport::SmtpTestServer server(o);
    ASSERT_TRUE(server.started()) << s(server.why());
    const testsupport::ScopedCaFile ca(testsupport::testCertificates().cert);
    c.execute(QStringLiteral("update PARAMETROS set SERVEMAIL_NOMEREMET = ' Tesouraria ', SERVEMAIL_EMAIL = 't@empresa.com.br', "
                             "SERVEMAIL_USERNAME = 'quelto', SERVEMAIL_SENHA = 's3nh@ forte', SERVEMAIL_SMTP = '127.0.0.1', "
                             "SERVEMAIL_PORTA = :p"),
              {{"p", server.port()}});
    c.execute(QStringLiteral("update AGENCIAS set EMAIL = 'norte@cliente.com.br' where COD_CTREDUZ = 3"));
    c.execute(QStringLiteral("update AGENCIAS set EMAIL = 'centro@cliente.com.br' where COD_CTREDUZ = 7"));
    TFRelExtratoContas w(c, dirAplic, dirHist);
    w.FormShow();
    w.GDtf->setDate(QDate::currentDate().addDays(1));
    w.RxCorpoEMail->setPlainText(QStringLiteral("Corpo digitado agora"));
    rec.answers.push_back(true);  // "Envia E-Mail?" Yes
    w.BPDF->click();
    ASSERT_EQ(rec.entries.size(), 2u);
    // The summary is "Final de Processamento...", a blank line, the counts, then one line per
    // failed account: four lines with one refusal.
    const QStringList linhas = rec.entries[1].text.split('\n');
    ASSERT_EQ(linhas.size(), 4) << s(rec.entries[1].text);
    EXPECT_EQ(s(linhas[2]), "Enviados: 1. Falharam: 1");
    EXPECT_TRUE(linhas[3].startsWith(QStringLiteral("BRADESCO-Norte: O servidor de e-mail recusou a mensagem: 550")))
        << s(linhas[3]);
    const QList<QJsonObject> got = server.received();
    ASSERT_EQ(got.size(), 1);
    const QJsonObject m = got[0][u"message"].toObject();
    EXPECT_EQ(m[u"from"].toArray(), (QJsonArray{QJsonArray{"Tesouraria", "t@empresa.com.br"}}));
    EXPECT_EQ(s(m[u"parts"].toArray()[0].toObject()[u"text"].toString().trimmed()), "Corpo digitado agora");
    EXPECT_EQ(m[u"parts"].toArray().size(), 2);  // with its PDF
}
