// The data grid over 100,000 statement rows: opening it, scrolling to the end, posting
// an edit, and walking the rows with the grid attached, each against the bare
// forward-only read of the same rows. Each measurement runs in a child process.
#include "common.h"
#include "platform/data/Dataset.h"
#include "platform/data/Query.h"
#include "platform/widgets/DBGrid.h"
#include <QApplication>
#include <QProcess>
#include <QScrollBar>
#include <cstdio>

namespace {
const QString kSql = QStringLiteral("select * from EXTRATO where COD_CTREDUZ = :C order by DATA, DOCUMENTO, SEQUENCIA");

QList<widgets::GridColumn> colunas() {
    return {{QStringLiteral("DATA"), QStringLiteral("Data"), 10},
            {QStringLiteral("COD_TPDOCUM"), QStringLiteral("Tipo"), 4, QStringLiteral("0000")},
            {QStringLiteral("DOCUMENTO"), QStringLiteral("Documento"), 8, QStringLiteral("00000000")},
            {QStringLiteral("HISTORICO"), QStringLiteral("Histórico"), 30},
            {QStringLiteral("TIPO_DC"), QStringLiteral("D/C"), 3},
            {QStringLiteral("VALOR"), QStringLiteral("Valor"), 12},
            {QStringLiteral("SALDO_PREV"), QStringLiteral("Saldo Previsto"), 14},
            {QStringLiteral("SALDO_REAL"), QStringLiteral("Saldo Real"), 14}};
}

void settle(QWidget& w) {
    QCoreApplication::processEvents();
    w.repaint();  // the paint a user waits for
    QCoreApplication::processEvents();
}

int child(const QString& mode, const QString& path) {
    data::Connection c;
    c.params.database = path;
    c.open();
    c.scalar(QStringLiteral("select count(*) from EXTRATO where COD_CTREDUZ = 1"));
    bench::Timer t;
    double s = 0;
    qint64 n = 0;
    if (mode == QLatin1String("bare")) {
        data::Query q(c, kSql);
        q.setParam(QStringLiteral("C"), 1);
        for (q.open(); !q.eof(); q.next()) ++n;
        s = t.seconds();
    } else {
        data::Dataset ds(&c);
        ds.setSql(kSql);
        ds.setParam(QStringLiteral("C"), 1);
        widgets::DBGrid grade;
        const bool comGrade = mode != QLatin1String("walk-bare");
        if (comGrade) {
            grade.setDataset(&ds, colunas());
            grade.resize(1000, 600);
            grade.show();
        }
        if (mode == QLatin1String("open")) {
            t = bench::Timer();
            ds.open();
            settle(grade);
            s = t.seconds();
        } else if (mode == QLatin1String("scroll")) {
            ds.open();
            settle(grade);
            t = bench::Timer();
            ds.last();
            settle(grade);
            grade.verticalScrollBar()->setValue(grade.verticalScrollBar()->maximum());
            settle(grade);
            s = t.seconds();
        } else if (mode == QLatin1String("post")) {
            ds.open();
            ds.setRecNo(ds.recordCount() / 2);
            settle(grade);
            t = bench::Timer();
            auto* m = grade.gridModel();
            m->setData(m->index(ds.recNo(), m->columnOf(QStringLiteral("HISTORICO"))), QStringLiteral("ALTERADO"));
            ds.post();
            settle(grade);
            s = t.seconds();
        } else {  // walk / walk-bare: every row visited by code
            ds.open();
            if (comGrade) settle(grade);
            t = bench::Timer();
            for (ds.first(); !ds.eof(); ds.next()) ++n;
            s = t.seconds();  // the loop itself; the grid's one catch-up paint is measured apart
            if (comGrade) {
                bench::Timer p;
                settle(grade);
                std::fprintf(stderr, "%.6f\n", p.seconds());
            }
        }
        n = ds.recordCount();
    }
    std::printf("%s %lld %.6f\n", qPrintable(mode), n, s);
    return 0;
}
} // namespace

int main(int argc, char** argv) {
    if (argc > 2) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        return child(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
    }
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    QString path;
    {
        data::Connection c;
        path = bench::newDatabase(c, QStringLiteral("grade"));
        bench::fillAccount(c, rows, 20);
        c.execute(QStringLiteral("execute procedure P_CALSALDOSTOTAL(341, 10)"));
    }
    const QStringList modes = {QStringLiteral("bare"), QStringLiteral("open"), QStringLiteral("scroll"),
                               QStringLiteral("post"), QStringLiteral("walk-bare"), QStringLiteral("walk")};
    QMap<QString, double> best;
    for (int round = 0; round < 3; ++round) {
        for (const QString& mode : modes) {
            QProcess p;
            p.start(QCoreApplication::applicationFilePath(), {mode, path});
            p.waitForFinished(-1);
            const QStringList f = QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed().split(' ');
            if (f.size() < 3) { std::printf("child %s failed: %s\n", qPrintable(mode), p.readAllStandardError().constData()); return 1; }
            const double s = f[2].toDouble();
            best[mode] = best.contains(mode) ? std::min(best[mode], s) : s;
        }
    }
    const double bare = best[QStringLiteral("bare")];
    std::printf("rows: %d (best of 3, each in its own process)\n", rows);
    std::printf("bare forward-only read:               %8.1f ms\n", bare * 1e3);
    std::printf("grid: open and first paint:           %8.1f ms  ratio %.3f\n", best["open"] * 1e3, best["open"] / bare);
    std::printf("grid: to the last row and painted:    %8.1f ms  ratio %.3f\n", best["scroll"] * 1e3, best["scroll"] / bare);
    std::printf("grid: one cell edited and posted:     %8.1f ms  ratio %.3f\n", best["post"] * 1e3, best["post"] / bare);
    std::printf("walk of every row, no grid:           %8.1f ms\n", best["walk-bare"] * 1e3);
    std::printf("walk of every row, grid attached:     %8.1f ms  ratio to no grid %.2f\n", best["walk"] * 1e3,
                best["walk"] / best["walk-bare"]);
    return 0;
}
