// The statement report: its layout over the rows of P_RELEXTR01, and the command line
// "quelto-admin extrato" that writes it as the PDF and EXCEL buttons do.
#include "admin/AdminTool.h"
#include "db/DbHelpers.h"
#include "platform/report/Export.h"
#include "reports/LayoutExtrato.h"
#include "support/AdminRun.h"
#include "support/TestDb.h"
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace dbt;

namespace {

// Fixed print date handed to run() and to every admin run, so the page header prints 01/08/2024
// and the expected lines and bytes can compare it literally.
const QDate kToday(2024, 8, 1);

// Bank 341 account 1234 (reduced code 7): an entry before the period, five inside
// (two of them the same document), one after. Opening balance 1.000,00.
struct Conta : ::testing::Test {
    testsupport::TestDb db;
    data::Connection& c = db.conn();
    // Overwritten in SetUp by the account addAccount creates: bank 341, branch 1234, reduced code
    // 7, which the command line takes in place of bank and branch.
    Account a{341, 1234, 7};
    void SetUp() override {
        addBank(c, 341, QStringLiteral("ITAÚ"));
        // The opening balance is in cents, as are the amounts given to addEntry: 100000 prints as
        // 1.000,00 and 123456 as 1.234,56.
        a = addAccount(c, 341, 1234, 7, QStringLiteral("Centro"), 100000);
        addType(c, 2, QStringLiteral("DEPÓSITO"), "C");
        addType(c, 15, QStringLiteral("DESPESAS DIV."), "D");
        // Each entry gives date, document number, credit or debit, amount in cents, whether it is
        // written off, document type and history. The June entry lies before the period, so it
        // does not print but lifts the opening balance to 1.000,00 + 50,00 = 1.050,00.
        addEntry(c, a, {d(2024, 6, 28), 1, "C", 5000, true, 2, "ANTES DO PERÍODO"});
        addEntry(c, a, {d(2024, 7, 1), 1, "C", 123456, true, 2, "VENDAS À VISTA"});
        // An open entry (false) prints N and leaves the write-off date empty; a written-off one
        // prints S and its own date.
        addEntry(c, a, {d(2024, 7, 1), 2, "D", 10, false, 15, "TARIFA"});
        addEntry(c, a, {d(2024, 7, 2), 3, "D", 99999, true, 15, "ALUGUEL"});
        // Same date and document number 3 as the line above, yet it still prints as its own line
        // and adds to the footer count.
        addEntry(c, a, {d(2024, 7, 2), 3, "D", 1, false, 15, "ALUGUEL"});
        addEntry(c, a, {d(2024, 7, 31), 9, "C", 20, false, 2, "ESTORNO"});
        // Dated one day after the period ends, so it must not appear, and the totals stay at
        // 1.234,76 and 1.000,10.
        addEntry(c, a, {d(2024, 8, 1), 1, "C", 777, false, 2, "DEPOIS DO PERÍODO"});
        // Run once all entries are in, and run again in the paging test after its extra entries,
        // before any report is prepared.
        calSaldosTotal(c, a);
    }
    // Defaults to July 2024. The account is named by bank and branch here, not by its reduced
    // code.
    report::Prepared run(const QDate& dti = d(2024, 7, 1), const QDate& dtf = d(2024, 7, 31)) {
        report::PrepareOptions o;
        o.printDate = kToday;
        return reports::prepararExtrato(c, {341, 1234}, dti, dtf, o);
    }
};

// each printed line with one field per text of its band, as the CSV export writes it
QStringList allLines(const report::Prepared& p) {
    QStringList r;
    // cells keeps one field per text, empty ones included, so an open entry keeps an empty field
    // where its write-off date would be, as the expected TARIFA line shows.
    for (int pg = 0; pg < p.pageCount(); ++pg)
        for (const QStringList& l : p.cells(pg)) r << l.join(QLatin1Char(';'));
    return r;
}

// Finds only the first text object on page 0 whose text matches exactly, or returns nullptr; a
// text printed twice is found at its first placement.
const report::Placed* item(const report::Prepared& p, const QString& text) {
    for (const report::Placed& it : p.pages.at(0).items)
        if (it.kind == report::ObjectKind::Text && it.text == text) return &it;
    return nullptr;
}

} // namespace

TEST_F(Conta, PrintsTheProcedureRowsWithGroupCountAndSums) {
    // The first three lines are the page header: print date, title and page number. Balances run
    // from 1.050,00: +1.234,56 = 2.284,56, -0,10 = 2.284,46, -999,99 = 1.284,47, -0,01 = 1.284,46,
    // +0,20 = 1.284,66.
    const QStringList want{
        "01/08/2024",
        "EXTRATO",
        "1",
        "Data;Docum.;Tipo;Tipo.Documento;Histórico;B;Dt.Baixa;Crédito;Débito;Saldo",
        "ITAÚ;Centro;0341;1234",
        "01/07/2024;00000001;0002;DEPÓSITO;VENDAS À VISTA;S;01/07/2024;1.234,56;0,00;2.284,56",
        "01/07/2024;00000002;0015;DESPESAS DIV.;TARIFA;N;;0,00;0,10;2.284,46",
        "02/07/2024;00000003;0015;DESPESAS DIV.;ALUGUEL;S;02/07/2024;0,00;999,99;1.284,47",
        "02/07/2024;00000003;0015;DESPESAS DIV.;ALUGUEL;N;;0,00;0,01;1.284,46",
        "31/07/2024;00000009;0002;DEPÓSITO;ESTORNO;N;;0,20;0,00;1.284,66",
        "5;1.234,76;1.000,10",  // five lines though two share a document
    };
    // The header appears only once in the expected list, so this also checks that the five entries
    // fit on one page.
    EXPECT_EQ(allLines(run()), want);
}

TEST_F(Conta, PlacesHeadingsAndColumnsWhereTheLayoutSays) {
    const report::Prepared p = run();
    const QColor black(Qt::black), navy(0, 0, 128), maroon(128, 0, 0);
    const struct {
        const char* heading;
        const char* value;  // of the first entry
        double x, w;
        bool right;
        QColor colour;
    } cols[] = {
        {"Data", "01/07/2024", 0, 16, false, black},        {"Docum.", "00000001", 16.6, 14, false, black},
        {"Tipo", "0002", 31.1, 8, false, black},            {"Tipo.Documento", nullptr, 39.7, 28, false, black},
        {"Histórico", "VENDAS À VISTA", 68.4, 45, false, black}, {"B", nullptr, 113.8, 4, false, black},
        {"Dt.Baixa", nullptr, 118.2, 16, false, black},     {"Crédito", "1.234,56", 134.6, 18, true, navy},
        {"Débito", nullptr, 152.5, 18, true, maroon},       {"Saldo", "2.284,56", 171.1, 18, true, black},
    };
    // Each heading must sit at the 10 mm margin plus its layout offset, 13 mm below the top
    // margin, in bold Times 10. The first entry's value must start at the same x as its heading,
    // so a column moved in the header band but not in the detail band fails here.
    for (const auto& c : cols) {
        const report::Placed* h = item(p, QString::fromUtf8(c.heading));
        ASSERT_TRUE(h) << c.heading;
        const report::Style& hs = p.styles[h->style];
        EXPECT_NEAR(h->x, 10 + c.x, 1e-3) << c.heading;
        EXPECT_NEAR(h->w, c.w, 1e-3) << c.heading;
        EXPECT_NEAR(h->y, 10 + 13, 1e-3) << c.heading;
        EXPECT_EQ(hs.font, report::times(10, true)) << c.heading;
        EXPECT_EQ(hs.colour, c.colour) << c.heading;
        EXPECT_EQ(bool(hs.alignment & Qt::AlignRight), c.right) << c.heading;
        // Columns without a value are checked only for their heading. Texts such as "0,00" or "S"
        // occur on several lines, and item would return whichever placement comes first.
        if (!c.value) continue;
        const report::Placed* v = item(p, QString::fromUtf8(c.value));
        ASSERT_TRUE(v) << c.value;
        const report::Style& vs = p.styles[v->style];
        EXPECT_NEAR(v->x, h->x, 1e-3) << c.value;
        // Detail rows are 4 mm high in Times 8, and the money columns keep their heading's colour
        // and right alignment.
        EXPECT_NEAR(v->h, 4, 1e-3) << c.value;
        EXPECT_EQ(vs.font, report::times(8)) << c.value;
        EXPECT_EQ(vs.colour, c.colour) << c.value;
        EXPECT_EQ(bool(vs.alignment & Qt::AlignRight), c.right) << c.value;
    }
    // group header: Arial 10 names and 4-digit codes; footer totals bold in the money colours
    for (const auto& [text, x] : {std::pair{"ITAÚ", 1.0}, {"Centro", 28.4}, {"0341", 63.4}, {"1234", 72.4}}) {
        // The group header's bank name, branch name and 4-digit codes sit at the margin plus these
        // offsets.
        const report::Placed* g = item(p, QString::fromUtf8(text));
        ASSERT_TRUE(g) << text;
        EXPECT_NEAR(g->x, 10 + x, 1e-3) << text;
        EXPECT_EQ(p.styles[g->style].font, report::arial(10)) << text;
    }
    // Footer totals: credits 1.234,56 + 0,20 = 1.234,76 in navy, and debits 0,10 + 999,99 + 0,01 =
    // 1.000,10 in maroon.
    const report::Placed* credits = item(p, QStringLiteral("1.234,76"));
    const report::Placed* debits = item(p, QStringLiteral("1.000,10"));
    ASSERT_TRUE(credits && debits);
    EXPECT_EQ(p.styles[credits->style].colour, navy);
    EXPECT_EQ(p.styles[debits->style].colour, maroon);
    EXPECT_EQ(p.styles[debits->style].font, report::times(8, true));
    // The line count 5 prints under the Docum. column, 16.6 mm in from the margin.
    EXPECT_NEAR(item(p, QStringLiteral("5"))->x, 10 + 16.6, 1e-3);
    // the page header: logo 11 x 11 at the top left, date and page number right-aligned ending at 189 mm
    const auto logo = std::find_if(p.pages[0].items.begin(), p.pages[0].items.end(),
                                   [](const report::Placed& i) { return i.kind == report::ObjectKind::Picture; });
    // The logo is found by its kind, not by its text, because its text holds the image file's
    // path, which must exist on disk.
    ASSERT_NE(logo, p.pages[0].items.end());
    EXPECT_EQ(logo->rect(), QRectF(10, 10, 11, 11));
    EXPECT_TRUE(QFile::exists(logo->text)) << logo->text.toStdString();
    // rect().right() is x + w, so the print date must end 189 mm past the 10 mm margin.
    EXPECT_NEAR(item(p, QStringLiteral("01/08/2024"))->rect().right(), 10 + 189, 1e-3);
    EXPECT_EQ(p.styles[item(p, QStringLiteral("01/08/2024"))->style].font, report::arial(12));
    EXPECT_EQ(p.styles[item(p, QStringLiteral("EXTRATO"))->style].font, report::arial(14));
}

TEST_F(Conta, APeriodWithoutEntriesNamesTheAccountThePeriodAndItsOpeningBalance) {
    // Without entries the opening balance is the balance before the start date. Before 2023 no
    // entry has happened yet, so it is 1.000,00. From 03/07 it is the balance after the 02/07
    // entries, 1.284,46. The reversed range starts on 31/07, and no entry falls between 03/07 and
    // 30/07, so it gives the same 1.284,46.
    const struct {
        QDate dti, dtf;
        const char *periodo, *saldo;
    } cases[] = {
        {d(2023, 1, 1), d(2023, 1, 31), "Período de 01/01/2023 a 31/01/2023: nenhum lançamento.", "Saldo inicial: 1.000,00"},
        {d(2024, 7, 3), d(2024, 7, 30), "Período de 03/07/2024 a 30/07/2024: nenhum lançamento.", "Saldo inicial: 1.284,46"},
        // a start after the end goes to the procedure unchanged: it returns nothing
        {d(2024, 7, 31), d(2024, 7, 1), "Período de 31/07/2024 a 01/07/2024: nenhum lançamento.", "Saldo inicial: 1.284,46"},
    };
    for (const auto& c : cases) {
        const report::Prepared p = run(c.dti, c.dtf);
        // An empty period still gives exactly one page, with the page and group headers followed
        // by the period message and the opening balance instead of rows and footer.
        ASSERT_EQ(p.pageCount(), 1);
        EXPECT_EQ(allLines(p), (QStringList{"01/08/2024", "EXTRATO", "1",
                                            "Data;Docum.;Tipo;Tipo.Documento;Histórico;B;Dt.Baixa;Crédito;Débito;Saldo",
                                            "ITAÚ;Centro;0341;1234", QString::fromUtf8(c.periodo),
                                            QString::fromUtf8(c.saldo)}))
            << c.periodo;
    }
}

TEST_F(Conta, CsvKeepsEveryValueUnderItsHeadingOpenEntriesIncluded) {
    const report::Prepared p = run();
    QStringList csv;
    // csvPage returns bytes, read here as Latin-1. Lines end in CR LF, and SkipEmptyParts drops
    // the empty piece after the last terminator.
    for (int pg = 0; pg < p.pageCount(); ++pg)
        csv += QString::fromLatin1(report::csvPage(p, pg)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // The heading line fixes the column order, so the checks below look values up by heading name.
    // If no heading line is found, value(0) is empty and the size check fails.
    const QStringList heading = csv.filter(QRegularExpression(QStringLiteral("^Data;"))).value(0).split(';');
    ASSERT_EQ(heading.size(), 10) << csv.join('\n').toStdString();
    QList<QStringList> detail;
    // Detail lines are those that start with a date and an eight-digit document number; header,
    // group and footer lines do not match.
    for (const QString& l : csv)
        if (QRegularExpression(QStringLiteral("^\\d\\d/\\d\\d/\\d{4};\\d{8};")).match(l).hasMatch()) detail << l.split(';');
    ASSERT_EQ(detail.size(), 5);
    // Every detail line must have the ten fields of the heading, empty ones included, or its
    // values would shift under the wrong headings.
    for (const QStringList& l : detail) EXPECT_EQ(l.size(), heading.size()) << l.join(';').toStdString();
    // An unknown heading gives indexOf -1, and value(-1) returns an empty string, so a renamed
    // heading fails the comparisons without crashing.
    const auto at = [&](int row, const char* col) { return detail[row].value(int(heading.indexOf(QString::fromUtf8(col)))); };
    const struct {
        int row;
        const char *historico, *b, *baixa, *credito, *debito, *saldo;
    } want[] = {
        {0, "VENDAS À VISTA", "S", "01/07/2024", "1.234,56", "0,00", "2.284,56"},
        {1, "TARIFA", "N", "", "0,00", "0,10", "2.284,46"},  // open: no write-off date
        {3, "ALUGUEL", "N", "", "0,00", "0,01", "1.284,46"},
        {4, "ESTORNO", "N", "", "0,20", "0,00", "1.284,66"},
    };
    for (const auto& w : want) {
        EXPECT_EQ(at(w.row, "Histórico"), QString::fromUtf8(w.historico));
        EXPECT_EQ(at(w.row, "B"), QString::fromUtf8(w.b)) << w.historico;
        EXPECT_EQ(at(w.row, "Dt.Baixa"), QString::fromUtf8(w.baixa)) << w.historico;
        EXPECT_EQ(at(w.row, "Crédito"), QString::fromUtf8(w.credito)) << w.historico;
        EXPECT_EQ(at(w.row, "Débito"), QString::fromUtf8(w.debito)) << w.historico;
        EXPECT_EQ(at(w.row, "Saldo"), QString::fromUtf8(w.saldo)) << w.historico;
    }
}

TEST_F(Conta, ReducedCodeResolvesToBankAndBranch) {
    // SetUp gave reduced code 7 to account 341/1234. No account has code 8, so that lookup is
    // empty.
    const auto ba = reports::resolveConta(c, 7);
    ASSERT_TRUE(ba);
    EXPECT_EQ(ba->banco, 341);
    EXPECT_EQ(ba->agencia, 1234);
    EXPECT_FALSE(reports::resolveConta(c, 8));
}

TEST_F(Conta, ManyEntriesFlowOverPagesWithTheHeaderOnEach) {
    // Adds 150 open debits of 1,00 on 10/07, with document numbers 100 to 249.
    for (int i = 0; i < 150; ++i) addEntry(c, a, {d(2024, 7, 10), 100 + i, "D", 100, false, 15, "PAGAMENTO"});
    calSaldosTotal(c, a);
    const report::Prepared p = run();
    // 155 detail lines, plus the group header and footer, flow over three pages.
    ASSERT_EQ(p.pageCount(), 3);
    for (int pg = 0; pg < 3; ++pg) {
        const auto lines = p.lines(pg);
        EXPECT_EQ(lines[2], QStringList{QString::number(pg + 1)});
        EXPECT_EQ(lines[3].first(), QStringLiteral("Data"));
    }
    // The footer is on the last page: 5 + 150 = 155 lines, credits unchanged, and debits 1.000,10
    // + 150 × 1,00 = 1.150,10.
    EXPECT_EQ(p.lines(2).back(), (QStringList{"155", "1.234,76", "1.150,10"}));
}

// ---- quelto-admin extrato

namespace {

using Result = testsupport::AdminResult;
// Admin runs get the same print date as run(), so their files can be compared with a report
// prepared in this process.
Result runAdmin(const QStringList& args) { return testsupport::runAdmin(args, kToday); }

QByteArray read(const QString& path) {
    QFile f(path);
    // A file that cannot be opened reads as an empty array, so a missing output file compares as
    // empty.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

struct Cli : Conta {
    // Each test gets its own directory, removed when the fixture is destroyed, so files() sees
    // only what this test's runs wrote.
    QTemporaryDir dir;
    QString path(const char* name) { return dir.filePath(QString::fromLatin1(name)); }
    // Hidden files are listed too, so a leftover temporary file from a failed write makes files()
    // non-empty.
    QStringList files() { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }
    QStringList args(const QString& conta, const QString& de, const QString& ate) {
        // The account is passed as text so that failing cases can give an unknown code or a
        // non-number. Dates are dd/MM/yyyy.
        return {"extrato", db.path(), "--conta", conta, "--de", de, "--ate", ate};
    }
};

TEST_F(Cli, WritesWhatTheWindowsExportsWrite) {
    // Code 7 resolves to 341/1234, so the command should write the same July report that run()
    // prepares.
    const Result r = runAdmin(args("7", "01/07/2024", "31/07/2024") + QStringList{"--pdf", path("e.pdf"), "--csv", path("e.csv")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.isEmpty());
    // On success, exactly one line goes to standard output.
    EXPECT_EQ(r.out.count('\n'), 1);
    const report::Prepared p = run();
    QByteArray csv;
    for (int i = 0; i < p.pageCount(); ++i) csv += report::csvPage(p, i);
    // The CSV file must equal, byte for byte, csvPage concatenated over every page in order.
    EXPECT_EQ(read(path("e.csv")), csv);
    QTemporaryDir other;
    // Exported as the window exports it, with the title EXTRATO. Its size is the reference for the
    // command's PDF.
    report::exportPdf(p, other.filePath(QStringLiteral("w.pdf")), {}, QStringLiteral("EXTRATO"));
    QProcess t;
    // Needs pdftotext on the PATH. With -layout and "-" it writes the PDF's text to standard
    // output, which is read once the process ends.
    t.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path("e.pdf"), QStringLiteral("-")});
    ASSERT_TRUE(t.waitForFinished(60000));
    const QString text = QString::fromUtf8(t.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QStringLiteral("VENDAS À VISTA"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("1.234,76")));
    // the same pages as the window's export, apart from the creation time
    EXPECT_NEAR(read(path("e.pdf")).size(), read(other.filePath(QStringLiteral("w.pdf"))).size(), 64);
}

TEST_F(Cli, FailuresEndWithStatusOneOneLineAndNoFile) {
    // 31/02/2024 is not a date and "sete" is not a number. "falta" is a directory that is never
    // created, so writing into it fails. In the last case the PDF could be written but the CSV
    // cannot, and the PDF must not be left behind either.
    const struct {
        QStringList extra;
        QString conta, de;
        const char* message;  // start of the line on standard error
    } cases[] = {
        {{"--pdf", path("e.pdf")}, "8", "01/07/2024", "Conta não encontrada."},
        {{"--pdf", path("e.pdf")}, "7", "31/02/2024", "Data inicial inválida: 31/02/2024"},
        {{"--pdf", path("e.pdf")}, "sete", "01/07/2024", "Conta inválida: sete"},
        {{"--pdf", path("falta/e.pdf")}, "7", "01/07/2024", "Não foi possível gravar o arquivo"},
        {{"--pdf", path("e.pdf"), "--csv", path("falta/e.csv")}, "7", "01/07/2024", "Não foi possível gravar o arquivo"},
    };
    for (const auto& c : cases) {
        const Result r = runAdmin(args(c.conta, c.de, QStringLiteral("31/07/2024")) + c.extra);
        // Every failure gives status 1, exactly one line on standard error starting with the
        // message, nothing on standard output and an empty directory.
        EXPECT_EQ(r.code, 1) << c.message;
        EXPECT_TRUE(r.err.startsWith(QString::fromUtf8(c.message))) << r.err.toStdString();
        EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_TRUE(files().isEmpty()) << files().join(' ').toStdString();
    }
    // The unknown-account line is the whole of standard error, with nothing after the message.
    EXPECT_TRUE(runAdmin(args("8", "01/07/2024", "31/07/2024") + QStringList{"--pdf", path("e.pdf")}).err ==
                QStringLiteral("Conta não encontrada.\n"));
    // a command line without a target or without the account is a usage error
    EXPECT_EQ(runAdmin(args("7", "01/07/2024", "31/07/2024")).code, 2);
    EXPECT_EQ(runAdmin({"extrato", db.path(), "--de", "01/07/2024", "--ate", "31/07/2024", "--pdf", path("e.pdf")}).code, 2);
    EXPECT_TRUE(files().isEmpty());
}

TEST_F(Cli, PdfAndCsvAreWrittenBothOrNeither) {
    // an earlier run's files stay as they were when this run cannot write one of them
    QFile f(path("e.pdf"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("antigo");
    f.close();
    // The second case gives the CSV the PDF's own path. Both cases must end with status 1 and the
    // old e.pdf untouched.
    for (const QString& csv : {path("falta/e.csv"), path("e.pdf")}) {
        const Result r = runAdmin(args("7", "01/07/2024", "31/07/2024") + QStringList{"--pdf", path("e.pdf"), "--csv", csv});
        EXPECT_EQ(r.code, 1) << csv.toStdString();
        EXPECT_EQ(read(path("e.pdf")), "antigo") << csv.toStdString();
        // Only e.pdf remains, hidden files included, so neither run leaves a partial or temporary
        // file behind.
        EXPECT_EQ(files(), QStringList{"e.pdf"});
    }
}

TEST_F(Cli, TheProgramRunsWithoutADisplay) {
    c.close();  // the program opens the file in its own process
    // Removing the display variables and the platform choice makes the program start with no X11
    // or Wayland display to connect to.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    const auto runProgram = [&](const QStringList& a, QString* err) {
        QProcess p;
        p.setProcessEnvironment(env);
        // QUELTO_ADMIN_EXE is the executable's path, defined at build time. The process runs with
        // the reduced environment.
        p.start(QStringLiteral(QUELTO_ADMIN_EXE), a);
        EXPECT_TRUE(p.waitForFinished(120000));
        *err = QString::fromUtf8(p.readAllStandardError());
        // err is overwritten on each call, so it holds the standard error of this run only.
        return p.exitCode();
    };
    QString err;
    EXPECT_EQ(runProgram(args("7", "01/07/2024", "31/07/2024") + QStringList{"--pdf", path("e.pdf")}, &err), 0)
        << err.toStdString();
    EXPECT_TRUE(err.isEmpty()) << err.toStdString();
    // A PDF file starts with "%PDF", so this checks that a real PDF was written, not just some
    // file.
    EXPECT_TRUE(read(path("e.pdf")).startsWith("%PDF"));
    // Code 9 belongs to no account in this fixture, whose only account has code 7.
    EXPECT_EQ(runProgram(args("9", "01/07/2024", "31/07/2024") + QStringList{"--csv", path("x.csv")}, &err), 1);
    EXPECT_EQ(err, QStringLiteral("Conta não encontrada.\n"));
    EXPECT_FALSE(QFile::exists(path("x.csv")));
}
