// Running-balance procedures on one account of 1,000,000 statement rows:
// the recalculation from the day before the last day, the whole account, and a bare
// UPDATE of the same rows as the floor.
#include "common.h"
#include "platform/data/Connection.h"
#include <QCoreApplication>
#include <QDate>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1000000;
    const int perDay = 20;
    data::Connection c;
    bench::newDatabase(c, QStringLiteral("saldos"));
    bench::Timer tf;
    const QDate last = bench::fillAccount(c, rows, perDay);
    std::printf("rows: %d (%d a day), filled in %.1f s\n", rows, perDay, tf.seconds());
    const QVariantMap acct{{"B", 341}, {"A", 10}};

    bench::Timer tb;
    c.execute(QStringLiteral("update EXTRATO set SALDO_PREV = SALDO_PREV + 0 where COD_BANCO = :B and COD_AGENCIA = :A"), acct);
    const double bare = tb.seconds();
    c.scalar(QStringLiteral("select count(*) from EXTRATO"));  // lets the engine clean old versions

    bench::Timer tt;
    c.execute(QStringLiteral("execute procedure P_CALSALDOSTOTAL(:B, :A)"), acct);
    const double full = tt.seconds();
    c.scalar(QStringLiteral("select count(*) from EXTRATO"));

    bench::Timer tn;
    c.execute(QStringLiteral("execute procedure P_CALSALDOSTOTAL(:B, :A)"), acct);
    const double fullClean = tn.seconds();

    // change a row of the last day so the partial recalculation has work to do
    c.execute(QStringLiteral("update EXTRATO set VALOR = VALOR + 1 where COD_BANCO = :B and COD_AGENCIA = :A and DATA = :D "
                             "and DOCUMENTO = 1"), {{"B", 341}, {"A", 10}, {"D", last}});
    double partial = 1e9;
    for (int i = 0; i < 5; ++i) {
        bench::Timer tp;
        c.execute(QStringLiteral("execute procedure P_CALSALDOS(:B, :A, :D)"), {{"B", 341}, {"A", 10}, {"D", last.addDays(-1)}});
        partial = std::min(partial, tp.seconds());
    }
    std::printf("bare UPDATE of every row (floor):        %8.3f s\n", bare);
    std::printf("P_CALSALDOSTOTAL, every balance wrong:   %8.3f s  (%.2f x the floor)\n", full, full / bare);
    std::printf("P_CALSALDOSTOTAL, balances already right:%8.3f s  (%.2f x the floor)\n", fullClean, fullClean / bare);
    std::printf("P_CALSALDOS from the day before the last: %8.5f s  (full / partial = %.0f x)\n", partial, full / partial);
    return 0;
}
