// Two workstations posting to one account at the same moment, through a real server.
#include "ledger/Saldos.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "support/TestDb.h"
#include <gtest/gtest.h>
#include <atomic>
#include <thread>

using data::Money;

namespace {

// Inserts one entry with zero stored balances, then recalculates the account from the day before
// the entry. The balances checked at the end are therefore the ones the recalculation writes. A
// DbError from any of the three statements propagates to the worker.
void post(data::Connection& c, int ctreduz, const QDate& d, const char* dc, Money v, bool settled) {
    // the document number rule: one above the highest of the account on that day
    const QVariant maxDoc = c.scalar(QStringLiteral("select max(DOCUMENTO) from EXTRATO where COD_CTREDUZ = :c and DATA = :d"),
                                     {{"c", ctreduz}, {"d", d}});
    // DOCUMENTO is the maximum just read plus one, or 1 when the day has no row and max returns
    // null: a day whose highest document is 4 gets 5. Unsettled rows get a null DT_BAIXA, and
    // settled ones get the entry's own date.
    c.execute(QStringLiteral(
                  "insert into EXTRATO (SEQUENCIA, DATA, DOCUMENTO, COD_CTREDUZ, COD_BANCO, COD_AGENCIA, COD_TPDOCUM, "
                  "HISTORICO, TIPO_DC, VALOR, SALDO_PREV, SALDO_REAL, BAIXADO, DT_BAIXA, IDENTIFICACAO) "
                  "values (0, :d, :doc, :c, 341, 10, 1, 'LANCAMENTO', :dc, :v, 0, 0, :b, :db, 0)"),
              {{"d", d}, {"doc", maxDoc.isNull() ? 1 : maxDoc.toInt() + 1}, {"c", ctreduz}, {"dc", QString::fromLatin1(dc)},
               {"v", QVariant::fromValue(v)}, {"b", settled ? "S" : "N"}, {"db", settled ? QVariant(d) : QVariant()}});
    ledger::CalculaSaldos(c, 341, 10, d.addDays(-1));
}

} // namespace

TEST(Server, TwoWorkstationsPostToOneAccountAtTheSameMoment) {
    const data::ConnectionParams p = testsupport::createServerDb(QStringLiteral("concurrency"));
    data::Connection setup;
    setup.params = p;
    setup.open();
    setup.execute(QStringLiteral("insert into BANCOS (COD_BANCO, NOME) values (341, 'ITAU')"));
    setup.execute(QStringLiteral("insert into AGENCIAS (COD_BANCO, COD_AGENCIA, COD_CTREDUZ, NOME, NOME_BANAGE, SALDO_INICIAL, CC_ATIVA) "
                                 "values (341, 10, 1, 'CENTRO', 'ITAU-CENTRO', 1000.00, 'S')"));

    // both workstations write rows of the same days, so their recalculations overlap
    constexpr int kRows = 40;
    // Both threads may increment the counter, so it is atomic. Each thread writes only its own
    // slot of errors, so that vector needs no lock.
    std::atomic<int> failures{0};
    std::vector<QString> errors(2);
    auto worker = [&](int w) {
        try {
            // Each worker opens its own connection, so the two threads post through separate
            // attachments.
            data::Connection c;
            c.params = p;
            c.open();
            for (int i = 0; i < kRows; ++i) {
                const QDate d = QDate(2026, 1, 1).addDays(i % 10);
                // Dates cycle over ten days, giving four rows per day per workstation. For
                // workstation 0, i = 0 is a credit and i = 1 and 2 are debits; workstation 1
                // shifts that pattern by one. Amounts are 100·(i+1) cents plus the workstation
                // number, e.g. 1.00 against 1.01 at i = 0, and rows with even i are settled.
                post(c, 1, d, (i + w) % 3 ? "D" : "C", Money::fromCents(100 * (i + 1) + w), i % 2 == 0);
            }
        } catch (const data::DbError& e) {
            ++failures;
            errors[size_t(w)] = e.text();
        }
    };
    std::thread a(worker, 0), b(worker, 1);
    a.join();
    b.join();
    // Shows both workstations' error texts if either thread caught a DbError.
    ASSERT_EQ(failures.load(), 0) << errors[0].toStdString() << errors[1].toStdString();

    EXPECT_EQ(setup.scalar(QStringLiteral("select count(*) from EXTRATO")).toInt(), 2 * kRows);
    // every stored balance equals the running sum in statement order
    data::Query q(setup, QStringLiteral("select TIPO_DC, VALOR, BAIXADO, SALDO_PREV, SALDO_REAL from EXTRATO "
                                        "order by DATA, DOCUMENTO, SEQUENCIA"));
    // Both sums start at the 1000.00 initial balance of the agency row. Credits add and debits
    // subtract, and the real balance counts settled rows only.
    Money prev = Money::fromCents(100000), real = prev;
    int n = 0;
    for (q.open(); !q.eof(); q.next(), ++n) {
        const Money v = q.asMoney(QStringLiteral("VALOR"));
        const Money s = q.asString(QStringLiteral("TIPO_DC")) == QLatin1String("C") ? v : -v;
        prev += s;
        if (q.asString(QStringLiteral("BAIXADO")) == QLatin1String("S")) real += s;
        ASSERT_EQ(q.asMoney(QStringLiteral("SALDO_PREV")), prev) << "row " << n;
        ASSERT_EQ(q.asMoney(QStringLiteral("SALDO_REAL")), real) << "row " << n;
    }
    EXPECT_EQ(n, 2 * kRows);  // every row of both workstations, each with its balances
}
