// Opening the statement of an account with 100,000 rows through Dataset and reaching
// its last row, against a bare forward-only read of the same rows. Each measurement
// runs in a child process of its own so that its peak memory is its own.
#include "common.h"
#include "platform/data/Dataset.h"
#include "platform/data/Query.h"
#include <QCoreApplication>
#include <QProcess>
#include <cstdio>

namespace {
// The same statement is used in both modes, so only the reading path differs.
const QString kSql = QStringLiteral("select * from EXTRATO where COD_CTREDUZ = :C order by DATA, DOCUMENTO, SEQUENCIA");

int child(const QString& mode, const QString& path) {
    data::Connection c;
    c.params.database = path;
    c.params.password = QStringLiteral("bluefinch");
    c.open();
    // warm the engine's cache the same way for both
    c.scalar(QStringLiteral("select count(*) from EXTRATO where COD_CTREDUZ = 1"));
    // Taken after attaching and warming, so the difference to the later peak is the reading
    // itself.
    const long before = bench::peakRssKb();
    bench::Timer t;
    qint64 n = 0;
    QString lastText;
    if (mode == QLatin1String("bare")) {
        data::Query q(c, kSql);
        q.setParam(QStringLiteral("C"), 1);
        for (q.open(); !q.eof(); q.next()) ++n;
    } else {
        data::Dataset ds(&c);
        ds.setSql(kSql);
        ds.setParam(QStringLiteral("C"), 1);
        ds.open();
        // Reaching the last row makes the dataset fetch every row, so recordCount is the full
        // count.
        ds.last();
        n = ds.recordCount();
        lastText = ds[QStringLiteral("HISTORICO")].asString() + QLatin1Char(' ') + ds[QStringLiteral("SALDO_PREV")].displayText();
    }
    const double s = t.seconds();
    // Prints one line, mode, rows, seconds, RSS before and peak RSS in KB, then the last row's
    // text. The parent parses it by position.
    std::printf("%s %lld %.4f %ld %ld %s\n", qPrintable(mode), n, s, before, bench::peakRssKb(), qPrintable(lastText));
    return 0;
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // With two arguments, the process runs as a child, argv[1] being the mode and argv[2] the
    // database path.
    if (argc > 2) return child(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
    const int rows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    QString path;
    {
        data::Connection c;
        path = bench::newDatabase(c, QStringLiteral("dataset"));
        bench::fillAccount(c, rows, 20);
        // The filling connection goes out of scope before any child attaches.
        c.execute(QStringLiteral("execute procedure P_CALSALDOSTOTAL(341, 10)"));
    }
    struct R { double s = 1e9; long rssKb = 0, baseKb = 0; QString last; };
    R bare, ds;
    // Three rounds alternate the two modes, so neither always runs first.
    for (int round = 0; round < 3; ++round) {
        for (const QString& mode : {QStringLiteral("bare"), QStringLiteral("dataset")}) {
            QProcess p;
            p.start(QCoreApplication::applicationFilePath(), {mode, path});
            p.waitForFinished(-1);
            const QStringList f = QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed().split(' ');
            // Fewer than five fields means the child did not print its result line.
            if (f.size() < 5) { std::printf("child failed: %s\n", p.readAllStandardError().constData()); return 1; }
            R& r = mode == QLatin1String("bare") ? bare : ds;
            // The fastest time and the largest peak are kept across rounds, while the base memory
            // and last text are from the latest round.
            r.s = std::min(r.s, f[2].toDouble());
            r.baseKb = f[3].toLong();
            r.rssKb = std::max(r.rssKb, f[4].toLong());
            r.last = f.mid(5).join(' ');
        }
    }
    std::printf("rows: %d\n", rows);
    std::printf("bare forward-only read:     %.3f s, peak memory %.1f MB (%.1f MB before reading)\n", bare.s,
                bare.rssKb / 1024.0, bare.baseKb / 1024.0);
    std::printf("Dataset open + last row:    %.3f s, peak memory %.1f MB (%.1f MB before reading)  [%s]\n", ds.s,
                ds.rssKb / 1024.0, ds.baseKb / 1024.0, qPrintable(ds.last));
    // Above 1, the dataset is slower than the bare read by that factor.
    std::printf("ratio dataset / bare:       %.2f\n", ds.s / bare.s);
    return 0;
}
