/*
 * Writes a prepared report to CSV, PDF or one JPEG per page. Every writer works through QSaveFile
 * or QTemporaryFile in the target's folder and moves the result into place only at the end,
 * turning every failure into a ReportError. The progress callback is called after each page; a
 * false answer discards what was written so far. The message helpers inspect the target's folder
 * and file so the error names a concrete cause before falling back to Qt's text.
 */
#include "platform/report/Export.h"
#include "platform/report/Error.h"
#include "platform/report/Render.h"
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTemporaryFile>
#include <memory>

namespace report {

namespace {

// The checks run from the folder down to the file, so the first failing condition is the one
// reported; Qt's reason is used only when none applies.
QString why(const QString& file, const QString& qtReason) {
    const QFileInfo fi(file);
    const QFileInfo dir(fi.absolutePath());
    if (!dir.exists()) return QStringLiteral("a pasta %1 não existe").arg(QDir::toNativeSeparators(dir.filePath()));
    if (!dir.isDir()) return QStringLiteral("%1 não é uma pasta").arg(QDir::toNativeSeparators(dir.filePath()));
    if (fi.isDir()) return QStringLiteral("já existe uma pasta com esse nome");
    if (!dir.isWritable()) return QStringLiteral("sem permissão de gravação na pasta");
    if (fi.exists() && !fi.isWritable()) return QStringLiteral("o arquivo está protegido contra gravação");
    return qtReason.isEmpty() ? QStringLiteral("erro de gravação") : QStringLiteral("erro de gravação (%1)").arg(qtReason);
}

[[noreturn]] void fail(const QString& file, const QString& qtReason) {
    throw ReportError(QStringLiteral("Não foi possível gravar o arquivo %1: %2.")
                          .arg(QDir::toNativeSeparators(file), why(file, qtReason)));
}

void openOrFail(QSaveFile& f) {
    // a direct write fallback would leave a half file behind: never use it
    f.setDirectWriteFallback(false);
    if (!f.open(QIODevice::WriteOnly)) fail(f.fileName(), f.errorString());
}

void commitOrFail(QSaveFile& f) {
    if (!f.commit()) fail(f.fileName(), f.errorString());
}

// An empty callback never cancels.
bool step(const Progress& progress, int done, int total) { return !progress || progress(done, total); }

QByteArray csvField(const QString& t) {
    // The text is encoded before the test, so the check and the quote doubling act on the bytes
    // written. Example: a"b;c becomes "a""b;c".
    QByteArray b = toWindows1252(t);
    if (b.contains(';') || b.contains('"') || b.contains('\n') || b.contains('\r'))
        b = '"' + b.replace('"', "\"\"") + '"';
    return b;
}

} // namespace

// QSaveFile opens a temporary beside the target; cancelling it leaves the target untouched, so
// this only proves the folder accepts a new file.
void checkWritable(const QString& file) {
    QSaveFile f(file);
    openOrFail(f);
    f.cancelWriting();
}

QByteArray toWindows1252(const QString& text) {
    // 0x80..0x9F of the code page; 0 where it has no character
    static const char16_t high[32] = {
        0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
        0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};
    QByteArray out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        // Code points below 0x80 and from 0xA0 to 0xFF are written as the same byte value, e.g. é
        // U+00E9 as 0xE9. Other characters are looked up in the table, where index i means byte
        // 0x80 + i. Each UTF-16 unit is handled alone, so a character outside the basic plane
        // gives two "?".
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out += char(u);
            continue;
        }
        char c = '?';
        for (int i = 0; i < 32; ++i)
            if (high[i] && high[i] == u) c = char(0x80 + i);
        out += c;
    }
    return out;
}

QByteArray csvPage(const Prepared& p, int page) {
    QByteArray out;
    for (const QStringList& line : p.cells(page)) {
        for (int i = 0; i < line.size(); ++i) {
            if (i) out += ';';
            out += csvField(line[i]);
        }
        out += "\r\n";
    }
    return out;
}

bool exportCsv(const Prepared& p, const QString& file, const Progress& progress) {
    QSaveFile f(file);
    openOrFail(f);
    for (int pg = 0; pg < p.pageCount(); ++pg) {
        const QByteArray b = csvPage(p, pg);
        // A short write throws at once and the save file is discarded with the exception.
        if (f.write(b) != b.size()) fail(file, f.errorString());
        if (!step(progress, pg + 1, p.pageCount())) {
            // Cancelling drops the temporary; an existing target keeps its old content.
            f.cancelWriting();
            return false;
        }
    }
    commitOrFail(f);
    return true;
}

bool exportPdf(const Prepared& p, const QString& file, const Progress& progress, const QString& title) {
    QSaveFile f(file);
    openOrFail(f);
    {
        QPdfWriter pdf(&f);
        // At 1200 dpi, k is about 47.24 device units per mm, the scale PagePainter uses to map
        // layout millimetres.
        pdf.setResolution(1200);
        pdf.setCreator(QStringLiteral("Quelto"));
        pdf.setTitle(title);
        pdf.setPageLayout(p.pageLayout());
        QPainter painter;
        if (!painter.begin(&pdf)) fail(file, f.errorString());
        const PagePainter pages(p);
        const double k = pdf.resolution() / 25.4;
        for (int pg = 0; pg < p.pageCount(); ++pg) {
            // The writer begins with a first page; a new one is needed only from the second page
            // on.
            if (pg > 0) pdf.newPage();
            pages.paint(painter, pg, k);
            if (!step(progress, pg + 1, p.pageCount())) {
                // The painter is ended before the save file is cancelled, so nothing writes into
                // the file after it is discarded.
                painter.end();
                f.cancelWriting();
                return false;
            }
        }
        painter.end();
    }
    commitOrFail(f);
    return true;
}

QStringList jpegFileNames(const QString& file, int pages) {
    const QFileInfo fi(file);
    QString suffix = fi.suffix();
    // With no suffix the whole file name is the base and jpg is used: /tmp/Extrato gives
    // /tmp/Extrato_1.jpg. completeBaseName keeps inner dots, so a.b.jpg gives a.b_1.jpg.
    QString base = fi.absolutePath() + QLatin1Char('/') + (suffix.isEmpty() ? fi.fileName() : fi.completeBaseName());
    if (suffix.isEmpty()) suffix = QStringLiteral("jpg");
    QStringList r;
    for (int i = 1; i <= pages; ++i) r << QStringLiteral("%1_%2.%3").arg(base).arg(i).arg(suffix);
    return r;
}

bool exportJpeg(const Prepared& p, const QString& file, const Progress& progress, const JpegOptions& o) {
    const QStringList names = jpegFileNames(file, p.pageCount());
    // every page goes to its own temporary file first; all are renamed at the end
    std::vector<std::unique_ptr<QTemporaryFile>> temps;
    const PagePainter pages(p);
    for (int pg = 0; pg < p.pageCount(); ++pg) {
        const QString target = names[pg];
        // The temporaries sit beside their targets, so the final rename stays within one folder.
        auto t = std::make_unique<QTemporaryFile>(target + QStringLiteral(".XXXXXX"));
        if (!t->open()) fail(target, t->errorString());
        QImageWriter w(t.get(), "jpeg");
        w.setQuality(o.quality);
        if (!w.write(pages.pageImage(pg, o.dpi))) fail(target, w.errorString());
        if (!t->flush()) fail(target, t->errorString());
        t->close();
        temps.push_back(std::move(t));
        if (!step(progress, pg + 1, p.pageCount())) return false;  // the temporaries remove themselves
    }
    for (int pg = 0; pg < p.pageCount(); ++pg) {
        // The old file is removed first because renaming does not replace an existing file.
        QFile::remove(names[pg]);
        // temporaries are private to their owner; the pictures are as readable as the PDF
        temps[size_t(pg)]->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                          QFileDevice::ReadOther);
        if (!temps[size_t(pg)]->rename(names[pg])) fail(names[pg], temps[size_t(pg)]->errorString());
        // Once renamed, a file must no longer be deleted when its QTemporaryFile is destroyed.
        temps[size_t(pg)]->setAutoRemove(false);
    }
    return true;
}

} // namespace report
