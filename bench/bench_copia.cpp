// Backup and restore through the engine's services: the demo company and an account of
// 1,000,000 statement rows (or argv[1]). Prints time and backup size against database size.
#include "admin/AdminTool.h"
#include "admin/DemoData.h"
#include "common.h"
#include "platform/data/Services.h"
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace {

// Backs up p's database to a file beside it, restores that backup into a new file, and prints both
// times with the sizes in MiB.
void mede(const char* nome, const data::ConnectionParams& p) {
    const QString fbk = p.database + QStringLiteral(".fbk");
    bench::Timer t;
    data::backupDatabase(p, fbk);
    const double backup = t.seconds();
    data::ConnectionParams r = p;
    r.database = p.database + QStringLiteral(".restaurado.fdb");
    bench::Timer t2;
    data::restoreDatabase(r, fbk);
    const double restore = t2.seconds();
    const double mb = 1024.0 * 1024.0;
    // The backup size is also shown as a percentage of the database size.
    const double db = QFileInfo(p.database).size() / mb, copia = QFileInfo(fbk).size() / mb;
    std::printf("%-22s banco %8.1f MB  backup %7.2f s  cópia %7.1f MB (%.0f%% do banco)  restauração %7.2f s (%.1f MB)\n",
                nome, db, backup, copia, 100.0 * copia / db, restore, QFileInfo(r.database).size() / mb);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1000000;
    {
        data::Connection c;
        const QString path = bench::newDatabase(c, QStringLiteral("vazio"));
        c.close();
        QFile::remove(path);
        // The demo file is named beside the emptied path, then filled by the creation callback.
        const QString demo = path.left(path.size() - 9) + QStringLiteral("demo.fdb");
        // The fixed date makes the demo contents the same on every run.
        admin::createDatabaseFile(demo, QString(), [](data::Connection& d) { admin::fillDemo(d, QDate(2025, 6, 30)); });
        c.params.database = demo;
        mede("demonstração", c.params);
    }
    data::Connection c;
    const QString path = bench::newDatabase(c, QStringLiteral("grande"));
    bench::Timer t;
    bench::fillAccount(c, rows, 40);
    std::printf("%d lançamentos gravados em %.1f s\n", rows, t.seconds());
    // The filling attachment is closed before the backup service reads the file.
    c.close();
    c.params.database = path;
    mede(qPrintable(QStringLiteral("%1 lançamentos").arg(rows)), c.params);
    return 0;
}
