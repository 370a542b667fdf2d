#pragma once
// Files written from a prepared report. Every export writes to a temporary file in
// the target's folder and puts it in place only at the end, so a failure or a
// cancellation leaves the target as it was (an existing file is overwritten only
// by a finished export). Failures throw ReportError with a text naming the file.
#include "platform/report/Prepared.h"
#include <QByteArray>
#include <QStringList>
#include <functional>

namespace report {

// Called after each page with (pages done, total pages); returning false cancels.
using Progress = std::function<bool(int done, int total)>;

struct JpegOptions {
    int dpi = 150;
    int quality = 90;
};

// Throws the ReportError an export to `file` would meet when it cannot be written
// (missing folder, no permission, a folder of that name); touches nothing.
void checkWritable(const QString& file);

// All return true when the file (files) are written, false when cancelled.
bool exportPdf(const Prepared& p, const QString& file, const Progress& progress = {},
               const QString& title = QString());
bool exportCsv(const Prepared& p, const QString& file, const Progress& progress = {});
// One picture per page: "Extrato.jpg" becomes Extrato_1.jpg, Extrato_2.jpg ...
bool exportJpeg(const Prepared& p, const QString& file, const Progress& progress = {},
                const JpegOptions& options = {});
QStringList jpegFileNames(const QString& file, int pages);

// The CSV text of a page: each printed line's texts left to right, ";"-separated, one
// field per text of its band (an empty text an empty field, so every value stays
// under its heading), lines ended by CR LF, in Windows-1252. A text holding ";",
// quotes or line breaks is quoted.
QByteArray csvPage(const Prepared& p, int page);

// Windows-1252 bytes of a text; characters the code page lacks become "?".
QByteArray toWindows1252(const QString& text);

} // namespace report
