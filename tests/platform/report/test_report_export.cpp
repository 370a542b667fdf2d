// Files from a prepared report: PDF (text and embedded fonts), CSV bytes, JPEG pages;
// unwritable targets, cancelled exports, overwriting; the preview's paging, search,
// export and printing.
#include "Fixture.h"
#include "platform/report/Error.h"
#include "platform/report/Export.h"
#include "platform/report/Preview.h"
#include "platform/widgets/Messages.h"
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace report;

namespace {

// Starts the tool and waits up to 60 seconds; if it does not finish or crashes, the test is marked
// failed but goes on with whatever standard output was collected. A non-zero exit code is not
// checked, so a tool that reports an error shows up later as missing text.
QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        ADD_FAILURE() << program.toStdString() << " did not run (poppler-utils installed? scripts/deps.sh)";
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Returns an empty array when the file cannot be opened, so a comparison fails instead of the test
// stopping.
QByteArray read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE in a void helper ends only this helper; the calling test keeps running after a
// failed open.
void write(const QString& path, const QByteArray& b) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(b);
}

// Kind 0 is PDF, 1 is CSV and any other value is JPEG; the loops below pass 0 to 2, matching the
// order of kExt.
bool exportAs(int kind, const Prepared& p, const QString& file, const Progress& progress = {}) {
    switch (kind) {
    case 0: return exportPdf(p, file, progress);
    case 1: return exportCsv(p, file, progress);
    default: return exportJpeg(p, file, progress);
    }
}

// Indexed by the same kind as exportAs, so the two orders must stay in step.
const char* const kExt[] = {"pdf", "csv", "jpg"};

} // namespace

TEST(ReportExport, PdfCarriesTheTextsAndEmbedsTheFonts) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("r.pdf"));
    ASSERT_TRUE(exportPdf(fixture::prepared(), file));
    // The "-" argument sends the extracted text to standard output, where run collects it.
    const QString text = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    for (const char* t : {"RELATÓRIO DE TESTE", "Depósito à vista", "1.234,56", "Total geral", "244,68",
                          "Linha um do rodapé", "Transferência \"interna\""})
        EXPECT_TRUE(text.contains(QString::fromUtf8(t))) << t;
    // pdftotext ends every page with a form feed, so three form feeds mean three pages.
    EXPECT_EQ(text.count(QChar('\f')), 3);  // pages
    const QString fonts = run(QStringLiteral("pdffonts"), {file});
    for (const char* f : {"LiberationSans-Bold", "LiberationSerif"}) {
        // pdffonts prints one line per font; value(0) gives an empty string when no line names the
        // font, and the ASSERT then shows the whole table.
        const QString line = fonts.split('\n').filter(QString::fromLatin1(f)).value(0);
        ASSERT_FALSE(line.isEmpty()) << f << "\n" << fonts.toStdString();
        EXPECT_TRUE(line.contains(QStringLiteral(" yes "))) << "not embedded: " << line.toStdString();
    }
}

TEST(ReportExport, CsvIsEachPrintedLineSemicolonSeparatedInWindows1252) {
    const QByteArray page1 = csvPage(fixture::prepared(), 0);
    const QByteArray want =
        "RELAT\xD3RIO DE TESTE\r\n"
        "31/07/2024;1\r\n"
        "Conta;Hist\xF3rico;Valor\r\n"
        "Banco Um;0001\r\n"
        "Conta 10\r\n"
        "05/07/2024;Dep\xF3sito \xE0 vista;1.234,56;1.234,56\r\n"
        "06/07/2024;Pagamento de fornecedor com uma descri\xE7\xE3o longa que n\xE3o cabe numa linha s\xF3;-0,10;1.234,46\r\n"
        "06/07/2024;\"Tarifa; mensal\";0,20;1.234,66\r\n";
    // Only the start of the first page is compared byte for byte; the quoted fields and the page
    // footer are checked separately below.
    EXPECT_EQ(page1.left(want.size()), want);
    EXPECT_TRUE(page1.endsWith("P\xE1gina;1\r\n"));
    // A field holding quotes is itself quoted, and each inner quote is doubled.
    EXPECT_TRUE(page1.contains(";\"Transfer\xEAncia \"\"interna\"\"\";")) << page1.constData();
    EXPECT_TRUE(csvPage(fixture::prepared(), 1).contains("\r\n10/07/2024;Cr\xE9" "dito \x80 5;0,01;10,01\r\n"));
    // Characters that Windows-1252 cannot hold become '?'.
    EXPECT_EQ(toWindows1252(QStringLiteral("€ “ç” 日")), QByteArray("\x80 \x93\xE7\x94 ?"));

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("r.csv"));
    ASSERT_TRUE(exportCsv(fixture::prepared(), file));
    const QByteArray all = read(file);
    EXPECT_TRUE(all.startsWith(want));
    // The title is printed once per page, so the file is the three pages one after another.
    EXPECT_EQ(all.count("RELAT\xD3RIO DE TESTE\r\n"), 3);
}

TEST(ReportExport, JpegWritesOnePicturePerPageNamedByItsNumber) {
    QTemporaryDir dir;
    // From one given name the export writes one file per page, with "_N" before the suffix and N
    // counting from 1.
    ASSERT_TRUE(exportJpeg(fixture::prepared(), dir.filePath(QStringLiteral("Extrato.jpg"))));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
              (QStringList{"Extrato_1.jpg", "Extrato_2.jpg", "Extrato_3.jpg"}));
    // others can read them, as they can the PDF (not the temporaries' private mode)
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("Extrato_1.jpg"))).permissions() & QFileDevice::ReadOther);
    const QImage img(dir.filePath(QStringLiteral("Extrato_2.jpg")));
    // 100 mm / 25.4 × 150 = 590.55, rounded to 591; 80 mm gives 472.44, rounded to 472.
    EXPECT_EQ(img.size(), QSize(591, 472));  // 100 x 80 mm at 150 dpi
    // the header's grey strip is painted, the paper white
    EXPECT_LT(qGray(img.pixel(300, 35)), 200);
    EXPECT_GT(qGray(img.pixel(300, 460)), 240);
}

TEST(ReportExport, AnUnwritableTargetIsReportedAndNothingIsWritten) {
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("pasta.pdf"));
    write(dir.filePath(QStringLiteral("arquivo")), "x");
    // Two ways a target cannot be written: its folder does not exist, or the "folder" is a regular
    // file.
    const struct {
        const char* path;
        const char* reason;
    } cases[] = {
        {"falta/r.%1", "não existe"},
        {"arquivo/r.%1", "não é uma pasta"},
    };
    const Prepared p = fixture::prepared();
    for (int kind = 0; kind < 3; ++kind)
        for (const auto& c : cases) {
            // %1 takes the kind's extension, for example "falta/r.pdf".
            const QString file = dir.filePath(QString::fromLatin1(c.path).arg(QString::fromLatin1(kExt[kind])));
            try {
                exportAs(kind, p, file);
                // Reached only if the export returned without throwing.
                ADD_FAILURE() << "no error for " << file.toStdString();
            } catch (const ReportError& e) {
                EXPECT_TRUE(e.text().startsWith(QStringLiteral("Não foi possível gravar o arquivo ")));
                EXPECT_TRUE(e.text().contains(QString::fromUtf8(c.reason))) << e.text().toStdString();
                // The file name is not required in the JPEG message, because the pages are written
                // under numbered names derived from it.
                if (kind != 2) {
                    EXPECT_TRUE(e.text().contains(file)) << e.text().toStdString();
                }
            }
        }
    try {
        exportPdf(p, dir.filePath(QStringLiteral("pasta.pdf")));
        ADD_FAILURE() << "a folder was taken for a file";
    } catch (const ReportError& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("pasta.pdf")));
    }
    // Only the two entries made above remain, so no failed export left a file or temporary behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              (QStringList{"arquivo", "pasta.pdf"}));
}

TEST(ReportExport, ACancelledExportLeavesNoFileAndKeepsAnOldOne) {
    const Prepared p = fixture::prepared();
    for (int kind = 0; kind < 3; ++kind) {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("r.%1").arg(QString::fromLatin1(kExt[kind])));
        int calls = 0;
        // Returning false stops the export. The single expected call shows that progress is first
        // reported after page 1: done = 1, and 1 < 1 is false, so the export cancels.
        const Progress stopAfterOne = [&](int done, int total) {
            ++calls;
            EXPECT_EQ(total, 3);
            return done < 1;
        };
        EXPECT_FALSE(exportAs(kind, p, file, stopAfterOne));
        EXPECT_EQ(calls, 1);
        // Hidden is included so that dot-named temporaries would also be counted.
        EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty()) << kExt[kind];

        // an existing file (JPEG: the first page's) stays as it was after a cancel,
        // and a finished export replaces it without asking
        const QString target = kind == 2 ? jpegFileNames(file, 3)[0] : file;
        write(target, "old");
        EXPECT_FALSE(exportAs(kind, p, file, stopAfterOne));
        EXPECT_EQ(read(target), QByteArray("old"));
        EXPECT_TRUE(exportAs(kind, p, file));
        EXPECT_NE(read(target), QByteArray("old"));
        // A finished JPEG export leaves three page files; PDF and CSV leave one.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), kind == 2 ? 3 : 1);
    }
}

// Each test gets a freshly prepared report, a recorder for message boxes and a temporary folder.
class PreviewTest : public ::testing::Test {
protected:
    Prepared p = fixture::prepared();
    widgets::MessageRecorder rec;
    QTemporaryDir dir;
    QStringList asked;
    QString answer;
    void SetUp() override {
        // Replaces the save dialog: it records the suggested path and returns answer, where an
        // empty answer means the user gave up.
        setSaveFileAsker([this](QWidget*, const QString&, const QString& suggested, const QString&) {
            asked << suggested;
            return answer;
        });
    }
    // Passing an empty function puts the normal dialog back, so later tests are not affected.
    void TearDown() override { setSaveFileAsker({}); }
};

TEST_F(PreviewTest, PagesThroughAndFindsTextAcrossPages) {
    Preview v(p);
    EXPECT_EQ(v.page(), 0);
    // The page is clamped to the report's range: 7 becomes 2, the last of three pages, and -1
    // becomes 0.
    v.setPage(7);
    EXPECT_EQ(v.page(), 2);
    v.setPage(-1);
    EXPECT_EQ(v.page(), 0);
    ASSERT_TRUE(v.findNext(QStringLiteral("cheque 00012")));  // any letter case
    EXPECT_EQ(v.page(), 1);
    // A second search for the same text finds another occurrence on the same page.
    ASSERT_TRUE(v.findNext(QStringLiteral("cheque 00012")));
    EXPECT_EQ(v.page(), 1);
    ASSERT_TRUE(v.findNext(QStringLiteral("Total geral")));
    EXPECT_EQ(v.page(), 2);
    EXPECT_TRUE(rec.entries.empty());
    // A failed search returns false and shows exactly one message.
    EXPECT_FALSE(v.findNext(QStringLiteral("não está no relatório")));
    ASSERT_EQ(rec.entries.size(), 1u);
    EXPECT_EQ(rec.entries[0].text, QStringLiteral("Texto não encontrado: não está no relatório"));
    v.setZoom(2);
    EXPECT_EQ(v.zoom(), 2);
}

TEST_F(PreviewTest, ExportsStartInTheGivenFolderAndReportFailures) {
    Preview v(p);
    v.setExportFolder(dir.path());
    v.setBaseName(QStringLiteral("Extrato"));
    answer = dir.filePath(QStringLiteral("saida"));  // no suffix: the filter's is added
    v.exportPdf();
    ASSERT_EQ(asked.size(), 1);
    // The suggested path is the export folder joined with the base name and the format's suffix.
    EXPECT_EQ(asked[0], dir.filePath(QStringLiteral("Extrato.pdf")));
    EXPECT_TRUE(read(dir.filePath(QStringLiteral("saida.pdf"))).startsWith("%PDF"));
    answer = dir.filePath(QStringLiteral("x.csv"));
    v.exportCsv();
    // The exported CSV file is every page's csvPage joined in order.
    EXPECT_EQ(read(answer), [&] {
        QByteArray all;
        for (int i = 0; i < p.pageCount(); ++i) all += csvPage(p, i);
        return all;
    }());
    EXPECT_TRUE(rec.entries.empty());

    // The folder does not exist; the preview reports this as an error box instead of letting the
    // exception escape.
    answer = dir.filePath(QStringLiteral("falta/x.jpg"));
    v.exportJpeg();
    ASSERT_EQ(rec.entries.size(), 1u);
    EXPECT_EQ(rec.entries[0].kind, QStringLiteral("error"));
    EXPECT_TRUE(rec.entries[0].text.contains(QStringLiteral("falta"))) << rec.entries[0].text.toStdString();

    answer.clear();  // the user gave up: nothing happens
    v.exportPdf();
    EXPECT_EQ(rec.entries.size(), 1u);
}

TEST_F(PreviewTest, PrintsEveryPageOnTheConfiguredPrinter) {
    Preview v(p);
    const QString out = dir.filePath(QStringLiteral("impresso.pdf"));
    // Printing to a PDF file lets pdftotext count the printed pages.
    v.printer().setOutputFormat(QPrinter::PdfFormat);
    v.printer().setOutputFileName(out);
    v.printAll();
    const QString text = run(QStringLiteral("pdftotext"), {out, QStringLiteral("-")});
    EXPECT_EQ(text.count(QChar('\f')), 3);
    EXPECT_TRUE(text.contains(QStringLiteral("Total geral")));
}

TEST(ReportExport, LandscapeLayoutsGiveLandscapePages) {
    Layout l;
    l.orientation = QPageLayout::Landscape;  // A4, 10 mm margins: 277 mm across
    l.detail.height = 4;
    l.detail.add(field(0, 0, 60, 4, QStringLiteral("NOME")));
    // x = 250 plus width 27 ends at 277 mm, the right edge of the printable width.
    l.detail.add(field(250, 0, 27, 4, QStringLiteral("VALOR")).right().display(QStringLiteral("%2.2m")));
    MemoryRows rows({"NOME", "VALOR"}, {{"Maria da Silva", fixture::money(6050)}});
    const Prepared p = prepare(l, rows, {});
    // A4 in landscape is 297 by 210 mm.
    EXPECT_EQ(p.pageSizeMm, QSizeF(297, 210));
    EXPECT_EQ(p.lines(0), (std::vector<QStringList>{{"Maria da Silva", "60,50"}}));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("l.pdf"));
    ASSERT_TRUE(exportPdf(p, file));
    // 297 mm × 72 / 25.4 ≈ 842 points and 210 mm ≈ 595 points.
    EXPECT_TRUE(run(QStringLiteral("pdfinfo"), {file}).contains(QStringLiteral("842 x 595 pts")))
        << run(QStringLiteral("pdfinfo"), {file}).toStdString();
}
