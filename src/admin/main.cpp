// quelto-admin: creates Quelto databases from the built-in scripts, optionally
// filled with the demo company; writes statement reports (one account, or the PDF
// batch of every account with its e-mails) for scripts and scheduled jobs.
#include "admin/AdminTool.h"
#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {
QtMessageHandler qtDefault = nullptr;
// The command line answers with one line; Qt's notes about the desktop session
// (no runtime folder without a display) are not for its user.
void quietHandler(QtMsgType type, const QMessageLogContext& ctx, const QString& msg) {
    if (type != QtFatalMsg && type != QtCriticalMsg && msg.startsWith(QLatin1String("QStandardPaths:"))) return;
    qtDefault(type, ctx, msg);
}
} // namespace

int main(int argc, char** argv) {
    // the statement is laid out with fonts and painted into files: that needs the
    // graphical side of Qt, never a display
    const bool report = argc > 1 && (std::strcmp(argv[1], "extrato") == 0 || std::strcmp(argv[1], "extratos") == 0);
    std::unique_ptr<QCoreApplication> app;
    if (report) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qtDefault = qInstallMessageHandler(quietHandler);
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QTextStream out(stdout);
    QTextStream err(stderr);
    return admin::run(app->arguments().mid(1), out, err);
}
