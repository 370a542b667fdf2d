// The report windows' frame (selectors, periods, output buttons) and the statement
// report window TFRelExtrato built on it.
#include "admin/AdminTool.h"
#include "db/DbHelpers.h"
#include "platform/report/Export.h"
#include "platform/report/Preview.h"
#include "platform/widgets/FocusKeys.h"
#include "platform/widgets/Messages.h"
#include "reports/URelExtrato.h"
#include "support/TestDb.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace dbt;
using reports::FormatoConta;

// ---- the selectors' texts and the codes read back

TEST(Selecao, AccountTextsAndTheCodeReadBack) {
    // Each row formats an account text and then reads its reduced code back. Format A gives
    // "0007-ITAÚ-Centro (341/1234)"; B also pads bank and branch to four digits; C puts the bank
    // first and the reduced code in parentheses. In the last case, with an empty name, the text is
    // "0341- (9999)".
    const struct {
        FormatoConta f;
        int red, ban, age;
        const char* nome;
        const char* texto;
    } cases[] = {
        {FormatoConta::A, 7, 341, 1234, "ITAÚ-Centro", "0007-ITAÚ-Centro (341/1234)"},
        {FormatoConta::A, 12, 1, 42, "BB-Praça", "0012-BB-Praça (1/42)"},
        {FormatoConta::B, 12, 1, 42, "BB-Praça", "0012-BB-Praça (0001/0042)"},
        {FormatoConta::C, 12, 1, 42, "BB-Praça", "0001-BB-Praça (0012)"},
        {FormatoConta::C, 9999, 341, 1234, "", "0341- (9999)"},
    };
    for (const auto& c : cases) {
        const QString t = reports::textoConta(c.f, c.red, QString::fromUtf8(c.nome), c.ban, c.age);
        EXPECT_EQ(t, QString::fromUtf8(c.texto));
        // The round trip: the code read back from the built text must be the reduced code it was
        // built from.
        EXPECT_EQ(reports::codigoConta(c.f, t), c.red) << c.texto;
    }
    // what a user may type, or what an empty list leaves
    const struct {
        // Texts a user may type. Format A takes the code from the first four characters, so
        // "12345" gives 1234, while "ITAÚ" and "7-X" give no code. Format C reads the code in the
        // parentheses after trimming, or takes a bare number.
        FormatoConta f;
        const char* texto;
        std::optional<int> codigo;
    } lidos[] = {
        {FormatoConta::A, "7", 7},
        {FormatoConta::A, "0099-QUALQUER (1/1)", 99},
        {FormatoConta::A, "12345", 1234},  // characters 1 to 4
        {FormatoConta::A, "ITAÚ", std::nullopt},
        {FormatoConta::A, "7-X", std::nullopt},
        {FormatoConta::A, "", std::nullopt},
        {FormatoConta::B, "0003-BB (0001/0042)", 3},
        {FormatoConta::C, "0001-BB-Praça (0012)   ", 12},  // trailing blanks
        {FormatoConta::C, "  0001-BB-Praça (0012)", 12},
        {FormatoConta::C, "0012", 12},                     // the code alone
        {FormatoConta::C, "0001-BB-Praça", std::nullopt},
        {FormatoConta::C, "", std::nullopt},
    };
    for (const auto& l : lidos) EXPECT_EQ(reports::codigoConta(l.f, QString::fromUtf8(l.texto)), l.codigo) << l.texto;
}

// A document type's text is the code in four digits, a dash, and the description cut or padded to
// 17 characters, so every text is 22 long. "DESPESAS DIVERSAS DO MÊS" is cut to "DESPESAS
// DIVERSAS".
TEST(Selecao, DocumentTypeTextsAreCutOrPaddedToSeventeen) {
    const struct {
        int cod;
        const char* descricao;
        const char* texto;
    } cases[] = {
        {2, "DEPÓSITO", "0002-DEPÓSITO         "},
        {15, "DESPESAS DIVERSAS DO MÊS", "0015-DESPESAS DIVERSAS"},
        {100, "", "0100-                 "},
        {7, "EXATAMENTE 17 LET", "0007-EXATAMENTE 17 LET"},
    };
    for (const auto& c : cases) {
        const QString t = reports::textoTipoDocumento(c.cod, QString::fromUtf8(c.descricao));
        EXPECT_EQ(t, QString::fromUtf8(c.texto));
        EXPECT_EQ(t.size(), 22);
        EXPECT_EQ(reports::codigoTipoDocumento(t), c.cod);
    }
    // An empty text reads back as no code.
    EXPECT_EQ(reports::codigoTipoDocumento(QString()), std::nullopt);
}

TEST(Selecao, DefaultPeriods) {
    using reports::Periodo;
    // The cases show the rules. Mes starts on the 1st of today's month and ends 31 days after
    // today; 31/01/2024 plus 31 days crosses February's 29 days and lands on 02/03. Semestre
    // starts on the 1st of the month 180 days back and ends on the 10th of today's month. Dia
    // starts today and has no end date.
    const struct {
        Periodo p;
        QDate hoje, inicial, fim;
    } cases[] = {
        {Periodo::Mes, d(2024, 7, 15), d(2024, 7, 1), d(2024, 8, 15)},
        {Periodo::Mes, d(2024, 1, 31), d(2024, 1, 1), d(2024, 3, 2)},   // leap February in between
        {Periodo::Mes, d(2024, 12, 20), d(2024, 12, 1), d(2025, 1, 20)},
        {Periodo::Semestre, d(2024, 8, 1), d(2024, 2, 1), d(2024, 8, 10)},   // 180 days before: 03/02/2024
        {Periodo::Semestre, d(2024, 3, 5), d(2023, 9, 1), d(2024, 3, 10)},   // into the year before
        {Periodo::Semestre, d(2024, 6, 28), d(2023, 12, 1), d(2024, 6, 10)}, // 31/12/2023 stays in December
        {Periodo::Dia, d(2024, 2, 29), d(2024, 2, 29), QDate()},
    };
    for (const auto& c : cases) {
        const reports::Datas r = reports::periodoPadrao(c.p, c.hoje);
        EXPECT_EQ(r.inicial, c.inicial) << c.hoje.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(r.fim, c.fim) << c.hoje.toString(Qt::ISODate).toStdString();
    }
}

// ---- the window

namespace {

// Returns an empty array when the file cannot be opened, so a missing file compares unequal to a
// written one.
QByteArray read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What the preview and the file dialogs were asked while the window ran.
struct Saida {
    QString kind;       // "preview", "Exportar para PDF", ...
    QString suggested;  // the file suggested (dialogs) or the export folder (preview)
    int pages = 0;
    QStringList enabled;  // the output buttons enabled at that moment
};

// Fixture with two banks and four accounts (one of them inactive), two document types and two
// entries on account 7. It also installs hooks in place of the modal loop and the save dialog, so
// no run blocks waiting for a user.
class Janela : public ::testing::Test {
protected:
    testsupport::TestDb db;
    data::Connection& c = db.conn();
    widgets::MessageRecorder rec;
    // The temporary folder stands as the program's folder; dirAplic is its path with a trailing
    // slash.
    QTemporaryDir dir;  // the program's folder
    QString dirAplic = dir.path() + QLatin1Char('/');
    std::vector<Saida> saidas;
    QString alvo;  // the file the user picks in the file dialog (empty: gives up)
    std::unique_ptr<TFRelExtrato> w;
    Account a{341, 1234, 7};

    void SetUp() override {
        addBank(c, 1, QStringLiteral("BB"));
        addBank(c, 341, QStringLiteral("ITAÚ"));
        a = addAccount(c, 341, 1234, 7, QStringLiteral("Centro"), 100000);
        addAccount(c, 341, 99, 4, QStringLiteral("Anexo"), 0);
        addAccount(c, 1, 42, 12, QStringLiteral("Praça"), 0);
        // The false marks this account inactive, which keeps it out of the list that FormShow
        // fills.
        addAccount(c, 1, 43, 5, QStringLiteral("Fechada"), 0, false);
        addType(c, 2, QStringLiteral("DEPÓSITO"), "C");
        addType(c, 15, QStringLiteral("DESPESAS DIV."), "D");
        // Amounts are in cents: 123456 appears as 1.234,56 in the exported PDF below.
        addEntry(c, a, {d(2024, 7, 1), 1, "C", 123456, true, 2, "VENDAS À VISTA"});
        addEntry(c, a, {d(2024, 7, 2), 3, "D", 99999, false, 15, "ALUGUEL"});
        calSaldosTotal(c, a);
        // Every modal dialog opened during a test must be the report preview. It is recorded with
        // its export folder and the buttons enabled at that moment, and it is accepted at once
        // without running an event loop.
        widgets::setModalHandler([this](QDialog& dlg) {
            auto* p = dynamic_cast<report::Preview*>(&dlg);
            EXPECT_TRUE(p) << dlg.metaObject()->className();
            if (p) saidas.push_back({QStringLiteral("preview"), p->exportFolder(), 0, enabled()});
            return int(QDialog::Accepted);
        });
        // Each save dialog records its caption and suggested file, and answers with alvo; an empty
        // alvo stands for the user giving up.
        report::setSaveFileAsker([this](QWidget*, const QString& caption, const QString& suggested, const QString&) {
            saidas.push_back({caption, suggested, 0, enabled()});
            return alvo;
        });
        // The window is created last, so it sees the data and the hooks already in place.
        w = std::make_unique<TFRelExtrato>(c, dirAplic);
    }
    void TearDown() override {
        // The window is destroyed before the hooks are cleared, so nothing it does while closing
        // reaches a cleared hook.
        w.reset();
        widgets::setModalHandler({});
        report::setSaveFileAsker({});
    }
    // Lists the object names of the enabled output buttons in the fixed order BImpr, BPDF, BExcel,
    // BJPG, the same order as kTodas.
    QStringList enabled() const {
        QStringList r;
        for (QPushButton* b : {w->BImpr, w->BPDF, w->BExcel, w->BJPG})
            if (b->isEnabled()) r << b->objectName();
        return r;
    }
    // July 2024 covers both entries added in SetUp.
    void julho() {
        w->GDti->setDate(d(2024, 7, 1));
        w->GDtf->setDate(d(2024, 7, 31));
    }
    QStringList items() const {
        QStringList r;
        for (int i = 0; i < w->GCC->count(); ++i) r << w->GCC->itemText(i);
        return r;
    }
    // Hidden files count too, so a temporary file left behind by an export would also make the
    // list non-empty.
    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }
};

const QStringList kTodas{"BImpr", "BPDF", "BExcel", "BJPG"};

} // namespace

TEST_F(Janela, Contract) {
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Relatório do Extrato"));
    QStringList labels;
    for (QLabel* l : w->findChildren<QLabel*>()) labels << l->text();
    EXPECT_EQ(labels, (QStringList{"Agência/Conta", "Data Inicial", "Data Final"}));
    // findChild returns the first label, "Agência/Conta", whose buddy must be the account
    // selector.
    EXPECT_EQ(w->findChild<QLabel*>()->buddy(), w->GCC);
    EXPECT_TRUE(w->GCC->isEditable());
    EXPECT_EQ(w->GCC->maxVisibleItems(), 30);
    QStringList botoes;
    for (QPushButton* b : {w->BImpr, w->BPDF, w->BExcel, w->BJPG}) botoes << b->objectName() + "=" + b->text();
    // The ampersand marks the keyboard mnemonic letter in each caption.
    EXPECT_EQ(botoes, (QStringList{"BImpr=&Impresora", "BPDF=&PDF", "BExcel=&EXCEL", "BJPG=&JPG"}));
    // left to right in that order
    w->show();
    QApplication::processEvents();
    EXPECT_LT(w->BImpr->x(), w->BPDF->x());
    EXPECT_LT(w->BPDF->x(), w->BExcel->x());
    EXPECT_LT(w->BExcel->x(), w->BJPG->x());
    // The buttons sit below the date fields.
    EXPECT_GT(w->BImpr->y(), w->GDti->y());
    // the focus starts on the account and goes through the dates to the buttons
    EXPECT_EQ(QApplication::focusWidget(), w->GCC);
    QWidget* f = w->GCC;
    QStringList cadeia{f->objectName()};
    // Follows the focus chain at most 12 steps, so a broken chain ends the loop instead of cycling
    // forever.
    for (int i = 0; i < 12 && f && f != w->BJPG; ++i) {
        f = widgets::FocusKeys::moveFocus(f);
        QWidget* controle = f;  // the window's control the focused part belongs to
        while (controle && controle->parentWidget() != w.get()) controle = controle->parentWidget();
        // A control is appended only when it differs from the last one, so a control with several
        // focusable inner parts, such as a date editor, appears once.
        if (controle && (cadeia.isEmpty() || cadeia.last() != controle->objectName())) cadeia << controle->objectName();
    }
    EXPECT_EQ(cadeia, (QStringList{"GCC", "GDti", "GDtf", "BImpr", "BPDF", "BExcel", "BJPG"}));
    w->hide();
}

TEST_F(Janela, ShowingFillsTheActiveAccountsAndSetsThePeriod) {
    w->FormShow();
    // active accounts only, by bank and then by name
    EXPECT_EQ(items(), (QStringList{"0012-BB-Praça (1/42)", "0004-ITAÚ-Anexo (341/99)", "0007-ITAÚ-Centro (341/1234)"}));
    // The first entry is selected, and its code is read back as 12.
    EXPECT_EQ(w->GCC->currentText(), QStringLiteral("0012-BB-Praça (1/42)"));
    EXPECT_EQ(w->GCC->codigo(), 12);
    // The expected period is computed from the same current date, so the test holds on any day.
    const reports::Datas p = reports::periodoPadrao(reports::Periodo::Mes, QDate::currentDate());
    EXPECT_EQ(w->GDti->date(), p.inicial);
    EXPECT_EQ(w->GDtf->date(), p.fim);
    // With active accounts present, the window does not close when shown.
    EXPECT_FALSE(w->fechaAoMostrar());
    // a second showing does not add the entries twice
    w->FormShow();
    // Still three entries, not six.
    EXPECT_EQ(w->GCC->count(), 3);
    EXPECT_TRUE(rec.entries.empty());
}

// codigo() follows the edit text at every change and uses format A: "4" gives 4, "ITAÚ" gives no
// code, and "0012" gives 12.
TEST_F(Janela, TheCodeIsReadBackWheneverTheTextChanges) {
    w->FormShow();
    const struct {
        const char* texto;
        std::optional<int> codigo;
    } cases[] = {{"0007-ITAÚ-Centro (341/1234)", 7}, {"4", 4}, {"ITAÚ", std::nullopt}, {"0012", 12}};
    for (const auto& k : cases) {
        w->GCC->setEditText(QString::fromUtf8(k.texto));
        EXPECT_EQ(w->GCC->codigo(), k.codigo) << k.texto;
    }
    // Picking the second entry from the list (Anexo) updates the code as well.
    w->GCC->setCurrentIndex(1);
    EXPECT_EQ(w->GCC->codigo(), 4);
}

TEST_F(Janela, ATextWithoutACodeOrACodeOfNoAccountPrintsNothing) {
    w->FormShow();
    julho();
    alvo = dir.filePath(QStringLiteral("x.pdf"));
    // first a good run, so that a bank and branch were resolved before
    w->GCC->setEditText(QStringLiteral("0007"));
    w->BPDF->click();
    // The file is removed so that the final check, that the folder has no files, concerns only the
    // runs below.
    ASSERT_TRUE(QFile::remove(alvo));
    alvo.clear();  // from here on every file dialog is given up
    // A code with no account and a text with no number each give exactly one error message and
    // open no dialog. The inactive account 5 still runs, opening one dialog and giving no message.
    const struct {
        const char* texto;
        const char* mensagem;
    } cases[] = {
        {"0099-ITAÚ-Centro (341/1234)", "Conta não encontrada."},
        {"0005-BB-Fechada (1/43)", nullptr},  // an inactive account still has its statement
        {"ITAÚ Centro", "'ITAÚ Centro' não é um número inteiro válido."},
        {"", "'' não é um número inteiro válido."},
    };
    for (const auto& k : cases) {
        // Every case is tried on each of the four output buttons.
        for (QPushButton* b : {w->BImpr, w->BPDF, w->BExcel, w->BJPG}) {
            rec.clear();
            saidas.clear();
            w->GCC->setEditText(QString::fromUtf8(k.texto));
            b->click();
            if (!k.mensagem) {
                EXPECT_TRUE(rec.entries.empty()) << rec.texts().join('|').toStdString();
                EXPECT_EQ(saidas.size(), 1u);
                continue;
            }
            ASSERT_EQ(rec.entries.size(), 1u) << k.texto;
            EXPECT_EQ(rec.entries[0].kind, QStringLiteral("error"));
            EXPECT_EQ(rec.entries[0].text, QString::fromUtf8(k.mensagem));
            EXPECT_TRUE(saidas.empty()) << k.texto << " " << b->objectName().toStdString();
            // After an error the button is enabled again.
            EXPECT_TRUE(b->isEnabled());
        }
    }
    // No file appears, because every dialog was given up and the failing runs opened none.
    EXPECT_TRUE(files().isEmpty());
}

// An empty end date stops the run with a request for it before any preview opens.
TEST_F(Janela, AnEmptyDateIsAskedFor) {
    w->FormShow();
    w->GDtf->setDate(QDate());
    w->BImpr->click();
    EXPECT_EQ(rec.texts(), QStringList{"Informe a Data Final."});
    EXPECT_TRUE(saidas.empty());
}

// With every account inactive, showing the window reports the fact and closes it by itself.
TEST_F(Janela, NoActiveAccountSaysSoAndTheWindowCloses) {
    c.execute(QStringLiteral("update AGENCIAS set CC_ATIVA = 'N'"));
    // The real modal loop runs here. The 10-second timer only rejects the window if it has not
    // closed on its own, and it flags that case.
    widgets::setModalHandler({});  // the real modal loop
    bool fechouSozinha = true;
    QTimer::singleShot(10000, w.get(), [&] {
        fechouSozinha = false;
        w->reject();
    });
    const int r = widgets::showModal(*w);
    EXPECT_TRUE(fechouSozinha);
    EXPECT_EQ(r, int(QDialog::Rejected));
    EXPECT_TRUE(w->fechaAoMostrar());
    EXPECT_EQ(w->GCC->count(), 0);
    ASSERT_EQ(rec.entries.size(), 1u);
    EXPECT_EQ(rec.entries[0].kind, QStringLiteral("error"));
    EXPECT_EQ(rec.entries[0].text, QStringLiteral("Nenhuma conta ativa cadastrada."));
    // the buttons of a window left open by a caller print nothing either
    rec.clear();
    // The button repeats the same message instead of running with an empty list.
    w->BPDF->click();
    EXPECT_EQ(rec.texts(), QStringList{"Nenhuma conta ativa cadastrada."});
    EXPECT_TRUE(saidas.empty());
}

// A button's own run sees it disabled while the other three stay enabled, and all four are enabled
// again afterwards.
TEST_F(Janela, EachButtonIsDisabledWhileItRunsAndTheExportsStartInTheProgramsFolder) {
    w->FormShow();
    julho();
    w->GCC->setCurrentIndex(2);  // account 7
    const struct {
        QPushButton* botao;
        const char* kind;
        const char* sugerido;
    } cases[] = {
        {w->BImpr, "preview", ""},
        {w->BPDF, "Exportar para PDF", "Extrato.pdf"},
        {w->BExcel, "Exportar para CSV", "Extrato.csv"},
        {w->BJPG, "Exportar para JPEG", "Extrato.jpg"},
    };
    for (const auto& k : cases) {
        saidas.clear();
        k.botao->click();
        ASSERT_EQ(saidas.size(), 1u) << k.kind;
        EXPECT_EQ(saidas[0].kind, QString::fromUtf8(k.kind));
        EXPECT_EQ(QDir::cleanPath(saidas[0].suggested), QDir::cleanPath(dirAplic + QString::fromUtf8(k.sugerido)));
        QStringList others = kTodas;
        others.removeOne(k.botao->objectName());
        EXPECT_EQ(saidas[0].enabled, others) << k.kind;
        EXPECT_EQ(enabled(), kTodas);
    }
    EXPECT_TRUE(rec.entries.empty()) << rec.texts().join('|').toStdString();
    EXPECT_TRUE(files().isEmpty());  // every file dialog was given up
    // a failing run gives the button back as well
    saidas.clear();
    // "0099" matches no account; the run opens no dialog and still re-enables BJPG.
    w->GCC->setEditText(QStringLiteral("0099"));
    w->BJPG->click();
    EXPECT_TRUE(saidas.empty());
    EXPECT_EQ(enabled(), kTodas);
}

// Exports made from the window must match those made by the command line for the same account and
// period.
TEST_F(Janela, ExportsWriteWhatTheCommandLineWrites) {
    w->FormShow();
    julho();
    w->GCC->setCurrentIndex(2);
    alvo = dir.filePath(QStringLiteral("janela.pdf"));
    w->BPDF->click();
    alvo = dir.filePath(QStringLiteral("janela.csv"));
    w->BExcel->click();
    alvo = dir.filePath(QStringLiteral("janela"));  // no suffix: the export adds it
    w->BJPG->click();
    EXPECT_TRUE(rec.entries.empty()) << rec.texts().join('|').toStdString();
    // The single page is written as janela_1.jpg.
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("janela_1.jpg"))));

    QString out, err;
    QTextStream so(&out), se(&err);
    // Runs the command line in-process with its own output streams and today's date; a result of 0
    // means success.
    ASSERT_EQ(admin::run({"extrato", db.path(), "--conta", "7", "--de", "01/07/2024", "--ate", "31/07/2024", "--pdf",
                          dir.filePath("cli.pdf"), "--csv", dir.filePath("cli.csv")},
                         so, se, QDate::currentDate()),
              0)
        << err.toStdString();
    const QByteArray csv = read(dir.filePath(QStringLiteral("janela.csv")));
    // The CSV is encoded in Windows-1252, so the expected text is encoded the same way before
    // searching.
    EXPECT_TRUE(csv.contains(report::toWindows1252(QStringLiteral("VENDAS À VISTA"))));
    EXPECT_EQ(csv, read(dir.filePath(QStringLiteral("cli.csv"))));
    // the PDFs differ only in the moment they were made
    const auto semData = [](QByteArray pdf) {
        const qsizetype i = pdf.indexOf("/CreationDate");
        if (i >= 0) pdf.remove(i, pdf.indexOf('\n', i) - i);
        return pdf;
    };
    const QByteArray pdf = read(dir.filePath(QStringLiteral("janela.pdf")));
    ASSERT_TRUE(pdf.startsWith("%PDF"));
    // The sizes match exactly as well, since both creation dates have the same length.
    EXPECT_EQ(pdf.size(), read(dir.filePath(QStringLiteral("cli.pdf"))).size());
    EXPECT_TRUE(semData(pdf) == semData(read(dir.filePath(QStringLiteral("cli.pdf")))));
    QProcess t;
    // pdftotext must be on the PATH; it writes the page text to standard output.
    t.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), dir.filePath("janela.pdf"), QStringLiteral("-")});
    ASSERT_TRUE(t.waitForFinished(60000));
    const QString text = QString::fromUtf8(t.readAllStandardOutput());
    // The amounts 123456 and 99999 appear in Brazilian number format.
    for (const char* s : {"EXTRATO", "VENDAS À VISTA", "1.234,56", "999,99", "Centro"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
}

// ---- the frame as the other report windows use it: account and document-type ranges

namespace {

// A window of the kind the range reports are: accounts of format C from the first to
// the last, document types from the first to the last, a half-year period, two outputs.
class Faixas : public reports::FrameRelatorio {
public:
    // The frame gets a title, the print button caption "&Imprime" and only the printer and PDF
    // outputs. Ponta::Ultima makes a selector start on its last entry. periodo ties the semester
    // default to the two date fields, and each linha lays out one row of label and control pairs.
    Faixas(data::Connection& c, const QString& dirAplic)
        : FrameRelatorio(c, dirAplic, nullptr, {QStringLiteral("Faixas"), QStringLiteral("&Imprime"),
                                                Impressora | Pdf, QStringLiteral("Faixas"), QString()}) {
        GCC = seletorConta(QStringLiteral("GCC"), FormatoConta::C);
        GCF = seletorConta(QStringLiteral("GCF"), FormatoConta::C, reports::Ponta::Ultima);
        GTi = seletorTipoDocumento(QStringLiteral("GTi"));
        GTf = seletorTipoDocumento(QStringLiteral("GTf"), reports::Ponta::Ultima);
        GDti = campoData(QStringLiteral("GDti"));
        GDtf = campoData(QStringLiteral("GDtf"));
        periodo(reports::Periodo::Semestre, GDti, GDtf);
        linha({{QStringLiteral("Da Conta"), GCC}, {QStringLiteral("Até a Conta"), GCF}});
        linha({{QStringLiteral("Do Tipo"), GTi}, {QStringLiteral("Até o Tipo"), GTf}});
        linha({{QStringLiteral("Data Inicial"), GDti}, {QStringLiteral("Data Final"), GDtf}});
    }
    reports::SeletorConta *GCC, *GCF;
    reports::SeletorTipoDocumento *GTi, *GTf;
    widgets::DateEdit *GDti, *GDtf;
    QStringList lidas;  // what each run read

    // Records the codes each run read and returns one empty page, so the output step goes on to
    // the preview.
    report::Prepared PreparaImpressao() override {
        lidas << QStringLiteral("%1-%2 %3-%4").arg(conta(GCC)).arg(conta(GCF)).arg(tipoDocumento(GTi)).arg(tipoDocumento(GTf));
        report::Prepared p;
        p.pages.resize(1);
        return p;
    }
};

} // namespace

TEST_F(Janela, RangesShowTheFirstAndTheLastEntry) {
    // The description has 15 characters and is padded to 17 in the selector text.
    addType(c, 9, QStringLiteral("TRANSF. ENTRE C"), "D");  // the column holds 15
    Faixas f(c, dirAplic);
    EXPECT_EQ(f.BImpr->text(), QStringLiteral("&Imprime"));
    // Only the outputs asked for get buttons; the Excel and JPG buttons stay null.
    EXPECT_TRUE(f.BPDF && !f.BExcel && !f.BJPG);
    f.FormShow();
    // Format C orders the list by bank and then by name, so BB's Praça comes first and ITAÚ's
    // Centro last.
    EXPECT_EQ(f.GCC->currentText(), QStringLiteral("0001-BB-Praça (0012)"));
    EXPECT_EQ(f.GCF->currentText(), QStringLiteral("0341-ITAÚ-Centro (0007)"));
    QStringList tipos;
    for (int i = 0; i < f.GTi->count(); ++i) tipos << f.GTi->itemText(i);
    EXPECT_EQ(tipos, (QStringList{"0002-DEPÓSITO         ", "0009-TRANSF. ENTRE C  ", "0015-DESPESAS DIV.    "}));
    EXPECT_EQ(f.GTf->currentIndex(), 2);
    const reports::Datas p = reports::periodoPadrao(reports::Periodo::Semestre, QDate::currentDate());
    EXPECT_EQ(f.GDti->date(), p.inicial);
    EXPECT_EQ(f.GDtf->date(), p.fim);
    f.BImpr->click();
    // The trailing blanks are trimmed, so the end account reads as 4. Index 1 of the start type is
    // type 9.
    f.GCF->setEditText(QStringLiteral("0341-ITAÚ-Anexo (0004)  "));
    f.GTi->setCurrentIndex(1);
    f.BImpr->click();
    // The first run read accounts 12 to 7 and types 2 to 15; the second read accounts 12 to 4 and
    // types 9 to 15.
    EXPECT_EQ(f.lidas, (QStringList{"12-7 2-15", "12-4 9-15"}));
    EXPECT_TRUE(rec.entries.empty()) << rec.texts().join('|').toStdString();
    ASSERT_EQ(saidas.size(), 2u);
    EXPECT_EQ(saidas[0].kind, QStringLiteral("preview"));

    // without any document type the run stops with a message
    c.execute(QStringLiteral("delete from TP_DOCUM"));
    f.FormShow();
    EXPECT_EQ(f.GTi->count(), 0);
    // With no document types the window still does not close when shown.
    EXPECT_FALSE(f.fechaAoMostrar());
    f.BPDF->click();
    EXPECT_EQ(rec.texts(), QStringList{"Nenhum tipo de documento cadastrado."});
    // The run stopped before PreparaImpressao, so no third reading was added.
    EXPECT_EQ(f.lidas.size(), 2);
}
