// Running balances stored by P_CALSALDOS / P_CALSALDOSTOTAL, the availability
// figures of p_disponibil and the chart points of P_GRAFICO.
#include "DbHelpers.h"
#include "support/TestDb.h"
#include <gtest/gtest.h>
#include <map>

using namespace dbt;

namespace {

struct Expect {
    int seq;
    std::int64_t prev;
    std::int64_t real;
    bool operator==(const Expect&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Expect& e) {
    return os << "{seq " << e.seq << ", prev " << e.prev << ", real " << e.real << "}";
}

std::vector<Expect> balances(data::Connection& c, const Account& a) {
    std::vector<Expect> out;
    for (const Row& r : statement(c, a)) out.push_back({r.seq, r.prev, r.real});
    return out;
}

// transaction number that wrote each row's current version
std::map<int, qint64> versions(data::Connection& c, const Account& a) {
    std::map<int, qint64> v;
    data::Query q(c, QStringLiteral("select SEQUENCIA, RDB$RECORD_VERSION as V from EXTRATO where COD_BANCO = :b and COD_AGENCIA = :a"));
    q.setParam(QStringLiteral("b"), a.ban);
    q.setParam(QStringLiteral("a"), a.age);
    for (q.open(); !q.eof(); q.next()) v[q.asInt(QStringLiteral("SEQUENCIA"))] = q.asLargeInt(QStringLiteral("V"));
    return v;
}

class Balances : public ::testing::Test {
protected:
    testsupport::TestDb db;
    data::Connection& c = db.conn();
    Account acc;
    void SetUp() override {
        addBank(c, 341, QStringLiteral("ITAU"));
        acc = addAccount(c, 341, 10, 1, QStringLiteral("CENTRO"), 100000);
    }
};

} // namespace

// Settled and open entries, several on one day written out of document order:
// the order is date, document, sequence; the real balance counts settled rows only.
TEST_F(Balances, MixedStatementInStatementOrder) {
    const int ini = addEntry(c, acc, {d(2024, 1, 1), 1, "C", 0, true, 1, "SALDO INICIAL"});
    const int s1 = addEntry(c, acc, {d(2024, 1, 3), 2, "D", 20000, false});
    const int s2 = addEntry(c, acc, {d(2024, 1, 3), 1, "C", 50000, true});
    const int s3 = addEntry(c, acc, {d(2024, 1, 3), 2, "C", 5000, true});
    const int s4 = addEntry(c, acc, {d(2024, 1, 4), 1, "D", 100001, true});
    const int s5 = addEntry(c, acc, {d(2024, 1, 2), 7, "D", 1000, false});
    calSaldosTotal(c, acc);
    const std::vector<Expect> want = {
        {ini, 100000, 100000},  // the opening amount shows on the SALDO INICIAL row
        {s5, 99000, 100000},    // open debit: forecast only
        {s2, 149000, 150000},   // document 1 before document 2 of the same day
        {s1, 129000, 150000},
        {s3, 134000, 155000},   // same document: lower sequence first
        {s4, 33999, 54999},
    };
    EXPECT_EQ(balances(c, acc), want);

    // settling the open debit of the 2nd moves only the real balance from there on
    c.execute(QStringLiteral("update EXTRATO set BAIXADO = 'S', DT_BAIXA = DATA where SEQUENCIA = :s"), {{"s", s5}});
    calSaldos(c, acc, d(2024, 1, 1));
    const std::vector<Expect> settled = {
        {ini, 100000, 100000}, {s5, 99000, 99000}, {s2, 149000, 149000},
        {s1, 129000, 149000},  {s3, 134000, 154000}, {s4, 33999, 53999},
    };
    EXPECT_EQ(balances(c, acc), settled);
}

TEST_F(Balances, WithoutAnOpeningBalanceTheAccountStartsAtZero) {
    c.execute(QStringLiteral("update AGENCIAS set SALDO_INICIAL = null"));
    const int s = addEntry(c, acc, {d(2024, 3, 1), 1, "C", 1234, false});
    calSaldos(c, acc, d(2024, 2, 1));
    EXPECT_EQ(balances(c, acc), (std::vector<Expect>{{s, 1234, 0}}));
}

// A recalculation from a date continues from the last row on or before it and
// gives what the full one gives; rows up to that date are not rewritten.
TEST_F(Balances, PartialRecalculationEqualsTheFullOne) {
    for (int day = 1; day <= 6; ++day)
        for (int k = 0; k < 3; ++k)
            addEntry(c, acc, {d(2024, 5, day), 3 - k, (day + k) % 2 ? "D" : "C", 1000 * day + 7 * k, k != 1});
    calSaldosTotal(c, acc);

    // changes from the 4th on: a new row, a settlement, a new value
    addEntry(c, acc, {d(2024, 5, 4), 1, "D", 99999, false});
    c.execute(QStringLiteral("update EXTRATO set BAIXADO = 'S' where DATA = :d and BAIXADO = 'N'"), {{"d", d(2024, 5, 5)}});
    c.execute(QStringLiteral("update EXTRATO set VALOR = VALOR + 0.50 where DATA = :d"), {{"d", d(2024, 5, 6)}});
    // a wrong balance on an earlier day must stay as it is: those rows are not part of the pass
    c.execute(QStringLiteral("update EXTRATO set SALDO_PREV = 0.01 where DATA = :d"), {{"d", d(2024, 5, 1)}});
    const auto marked = versions(c, acc);

    calSaldos(c, acc, d(2024, 5, 3));
    const std::vector<Row> partial = statement(c, acc);
    const auto after = versions(c, acc);
    for (const Row& r : partial)
        if (r.data <= d(2024, 5, 3)) {
            EXPECT_EQ(after.at(r.seq), marked.at(r.seq)) << r << " was rewritten";
        }
    EXPECT_EQ(partial.front().prev, 1) << "a row before the date was recalculated";

    calSaldosTotal(c, acc);
    const std::vector<Row> full = statement(c, acc);
    ASSERT_EQ(full.size(), partial.size());
    for (size_t i = 0; i < full.size(); ++i)
        if (full[i].data > d(2024, 5, 3)) {
            EXPECT_EQ(partial[i], full[i]);
        }
}

// Posting on the last day of a long statement rewrites that day's rows only, and a
// recalculation that finds every balance right writes nothing.
TEST_F(Balances, RecalculationTouchesOnlyRowsWhoseBalancesChange) {
    for (int day = 1; day <= 28; ++day) addEntry(c, acc, {d(2024, 2, day), 1, "C", 100 * day, day % 3 == 0});
    calSaldosTotal(c, acc);
    const auto v1 = versions(c, acc);
    calSaldosTotal(c, acc);
    EXPECT_EQ(versions(c, acc), v1) << "balances already right were written again";

    const int last = addEntry(c, acc, {d(2024, 2, 28), 2, "D", 50, false});
    const auto v2 = versions(c, acc);
    calSaldos(c, acc, d(2024, 2, 27));
    const auto v3 = versions(c, acc);
    for (const auto& [seq, ver] : v3) {
        const bool lastDay = c.scalar(QStringLiteral("select DATA from EXTRATO where SEQUENCIA = :s"), {{"s", seq}}).toDate() ==
                             d(2024, 2, 28);
        if (!lastDay) {
            EXPECT_EQ(ver, v2.at(seq)) << "row " << seq << " of an earlier day was written";
        }
    }
    EXPECT_NE(v3.at(last), v2.at(last));
    const Row end = statement(c, acc).back();
    EXPECT_EQ(end.seq, last);
    EXPECT_EQ(end.prev, 100000 + 100 * (28 * 29 / 2) - 50);
}

TEST_F(Balances, AccountsAreKeptApart) {
    // same branch number at another bank, and another branch of the same bank
    addBank(c, 1, QStringLiteral("BB"));
    const Account other = addAccount(c, 1, 10, 2, QStringLiteral("CENTRO"), 500);
    const Account sibling = addAccount(c, 341, 11, 3, QStringLiteral("SUL"), 700);
    const int a1 = addEntry(c, acc, {d(2024, 1, 10), 1, "C", 100, true});
    const int o1 = addEntry(c, other, {d(2024, 1, 5), 1, "D", 40, true});
    const int o2 = addEntry(c, other, {d(2024, 1, 10), 1, "C", 60, false});
    const int s1 = addEntry(c, sibling, {d(2024, 1, 8), 1, "C", 1, true});

    // the other accounts have rows on and before the date: they must not be the starting point
    calSaldos(c, acc, d(2024, 1, 9));
    EXPECT_EQ(balances(c, acc), (std::vector<Expect>{{a1, 100100, 100100}}));
    EXPECT_EQ(balances(c, other), (std::vector<Expect>{{o1, 0, 0}, {o2, 0, 0}})) << "another account was written";
    EXPECT_EQ(balances(c, sibling), (std::vector<Expect>{{s1, 0, 0}}));

    calSaldosTotal(c, other);
    calSaldosTotal(c, sibling);
    EXPECT_EQ(balances(c, other), (std::vector<Expect>{{o1, 460, 460}, {o2, 520, 460}}));
    EXPECT_EQ(balances(c, sibling), (std::vector<Expect>{{s1, 701, 701}}));
    EXPECT_EQ(balances(c, acc), (std::vector<Expect>{{a1, 100100, 100100}}));
}

// Opening the query is all the callers do: every active account must hold its
// balances by then, not only those whose rows were fetched.
TEST_F(Balances, AvailabilityStoresEveryActiveAccountWhenOpened) {
    addBank(c, 1, QStringLiteral("BB"));
    const Account b = addAccount(c, 1, 1, 2, QStringLiteral("Casa"), 1000);
    const Account idle = addAccount(c, 1, 2, 3, QStringLiteral("PARADA"), 2500);
    const Account off = addAccount(c, 1, 3, 4, QStringLiteral("FECHADA"), 9900, /*ativa=*/false);
    addEntry(c, acc, {d(2024, 1, 2), 1, "C", 300, false});
    addEntry(c, acc, {d(2024, 1, 5), 1, "D", 100, true});
    addEntry(c, acc, {d(2024, 1, 9), 1, "D", 7, true});
    addEntry(c, b, {d(2024, 1, 5), 1, "D", 400, true});
    addEntry(c, b, {d(2024, 1, 5), 2, "C", 50, false});
    addEntry(c, off, {d(2024, 1, 1), 1, "C", 1, true});
    for (const Account& a : {acc, b, off}) calSaldosTotal(c, a);

    struct Want { Account a; std::int64_t prev, real; };
    for (const auto& [date, wants] : std::vector<std::pair<QDate, std::vector<Want>>>{
             {d(2024, 1, 5), {{acc, 100200, 99900}, {b, 650, 600}, {idle, 2500, 2500}}},
             {d(2024, 1, 1), {{acc, 100000, 100000}, {b, 1000, 1000}, {idle, 2500, 2500}}},
         }) {
        SCOPED_TRACE(date.toString(Qt::ISODate).toStdString());
        data::Query q(c, QStringLiteral("select * from p_disponibil(:d)"));
        q.setParam(QStringLiteral("d"), date);
        q.open();
        q.close();
        for (const Want& w : wants) {
            const auto r = rowsOf(c, QStringLiteral("select DT_SALDO, SALDO_PREV, SALDO_REAL from AGENCIAS "
                                                    "where COD_BANCO = :b and COD_AGENCIA = :a"),
                                  {{"b", w.a.ban}, {"a", w.a.age}});
            EXPECT_EQ(r.at(0).value(QStringLiteral("DT_SALDO")).toDate(), date) << w.a.red;
            EXPECT_EQ(cents(r.at(0).value(QStringLiteral("SALDO_PREV"))), w.prev) << w.a.red;
            EXPECT_EQ(cents(r.at(0).value(QStringLiteral("SALDO_REAL"))), w.real) << w.a.red;
        }
        EXPECT_TRUE(c.scalar(QStringLiteral("select DT_SALDO from AGENCIAS where COD_CTREDUZ = 4")).isNull())
            << "an inactive account was written";
    }

    // the statement as the availability windows write it, with its literal date and sort
    const auto rows = rowsOf(c, QStringLiteral("select * from p_disponibil('09.01.2024') Order By banc,NomeAgenc"));
    QStringList names;
    for (const auto& r : rows) names << r.value(QStringLiteral("NOMEAGENC")).toString();
    EXPECT_EQ(names, (QStringList{QStringLiteral("BB-Casa"), QStringLiteral("BB-PARADA"), QStringLiteral("ITAU-CENTRO")}));
    EXPECT_EQ(c.scalar(QStringLiteral("select DT_SALDO from AGENCIAS where COD_CTREDUZ = 1")).toDate(), d(2024, 1, 9));
    EXPECT_EQ(cents(c.scalar(QStringLiteral("select SALDO_PREV from AGENCIAS where COD_CTREDUZ = 1"))), 100193);
}

// One point per day of the range only, with the balance at the end of each day
// (carried over days without movement), rounded to whole units.
TEST_F(Balances, ChartHoldsTheDaysOfTheRangeOnly) {
    addEntry(c, acc, {d(2024, 4, 28), 1, "D", 50, true});     // before the range: 999.50
    addEntry(c, acc, {d(2024, 5, 2), 1, "D", 49, false});     // 999.01 / 999.50
    addEntry(c, acc, {d(2024, 5, 2), 2, "C", 100000, true});  // 1999.01 / 1999.50
    addEntry(c, acc, {d(2024, 5, 9), 1, "C", 1, true});       // after the range
    calSaldosTotal(c, acc);
    auto chart = [&](const QDate& from, const QDate& to) {
        data::Query q(c, QStringLiteral(" select * from P_GRAFICO(:Ban,:Age,:Dti,:DtF)"));
        q.setParams({{"Ban", acc.ban}, {"Age", acc.age}, {"Dti", from}, {"DtF", to}});
        q.open();
        q.close();
        std::vector<std::tuple<QDate, int, int>> pts;
        data::Query g(c, QStringLiteral(" select * from GRAFICO order by EXTDTA"));
        for (g.open(); !g.eof(); g.next())
            pts.emplace_back(g.asDate(QStringLiteral("EXTDTA")), g.asInt(QStringLiteral("EXTSAL")), g.asInt(QStringLiteral("EXTSBX")));
        return pts;
    };
    chart(d(2024, 1, 1), d(2024, 12, 31));  // leaves many rows behind
    using P = std::tuple<QDate, int, int>;
    EXPECT_EQ(chart(d(2024, 5, 1), d(2024, 5, 3)),
              (std::vector<P>{{d(2024, 5, 1), 1000, 1000}, {d(2024, 5, 2), 1999, 2000}, {d(2024, 5, 3), 1999, 2000}}));
    // a range before the first movement of the account has no balance to draw
    EXPECT_TRUE(chart(d(2024, 3, 1), d(2024, 3, 31)).empty());
    // a range that starts before the first movement begins at it
    EXPECT_EQ(chart(d(2024, 4, 27), d(2024, 4, 29)),
              (std::vector<P>{{d(2024, 4, 28), 1000, 1000}, {d(2024, 4, 29), 1000, 1000}}));
}
