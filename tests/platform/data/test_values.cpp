// Money, formats and parameter binding: exact end to end.
#include "platform/data/Format.h"
#include "platform/data/Money.h"
#include "platform/data/Query.h"
#include "support/TestDb.h"
#include <gtest/gtest.h>

using data::Money;

// Each typed text must become exact cents: "1234,5" is 123450, ",5" is 50, "-7" is -700 and
// "00012" is 1200. Dots are thousands separators and the comma is the decimal mark. The largest
// value accepted has 15 integer digits plus cents, 99999999999999999 cents.
TEST(Money, ParsesWhatUsersType) {
    struct Case { const char* text; std::int64_t cents; } ok[] = {
        {"1.234,56", 123456}, {"1234,5", 123450}, {"0,10", 10}, {",5", 50}, {"-7", -700},
        {"R$ 2.000,00", 200000}, {"999.999.999.999.999,99", 99999999999999999LL}, {"00012", 1200},
    };
    for (const Case& c : ok) {
        auto m = Money::parse(QString::fromUtf8(c.text));
        ASSERT_TRUE(m.has_value()) << c.text;
        EXPECT_EQ(m->cents(), c.cents) << c.text;
    }
    // Every refused text must also fill the error text. "1,234" has three decimals, "1,2,3" has
    // two commas, and "1.000.000.000.000.000,00" has 16 integer digits.
    for (const char* bad : {"", "abc", "1,2,3", "1,234", "1e5", "1.000.000.000.000.000,00", "12 34"}) {
        QString err;
        EXPECT_FALSE(Money::parse(QString::fromUtf8(bad), &err).has_value()) << bad;
        EXPECT_FALSE(err.isEmpty()) << bad;
    }
    QString err;
    // With 16 integer digits, the message states the 15-digit limit.
    Money::parse(QStringLiteral("1234567890123456"), &err);  // 16 integer digits
    EXPECT_TRUE(err.contains(QStringLiteral("15 dígitos"))) << err.toStdString();
}

TEST(Format, MasksOfTheSystem) {
    struct Case { const char* mask; std::int64_t cents; const char* want; } money[] = {
        {"###,###,##0.00", 123456, "1.234,56"}, {"###,###,##0.00", -10, "-0,10"},
        {"###,###,##0.00", 0, "0,00"}, {"###,###,##0.00", 99999999999999LL, "999.999.999.999,99"},
        {"R$###,###,##0.00", 150000, "R$1.500,00"},
    };
    // Grouping in the mask prints dots, and the decimal point prints a comma. A negative value
    // below one keeps its leading zero: -10 cents gives "-0,10".
    for (const Case& c : money)
        EXPECT_EQ(formato::formatFloat(QString::fromUtf8(c.mask), Money::fromCents(c.cents)).toStdString(), c.want);
    EXPECT_EQ(formato::zeros(7, 3), QStringLiteral("007"));
    // Integer values take the same mask formatter; "0" positions pad with zeros and "#" positions
    // do not.
    EXPECT_EQ(formato::formatFloat(QStringLiteral("###0"), qint64(42)), QStringLiteral("42"));
    EXPECT_EQ(formato::formatFloat(QStringLiteral("00000000"), qint64(1234)), QStringLiteral("00001234"));
    const QDateTime t(QDate(2019, 3, 5), QTime(14, 7, 9));
    // "mmmm" is the month's full name in Portuguese and "nn" is minutes, as in the system's masks.
    EXPECT_EQ(formato::formatDateTime(QStringLiteral("dd/mmmm/yyyy - hh:nn:ss"), t),
              QString::fromUtf8("05/março/2019 - 14:07:09"));
    EXPECT_EQ(formato::formatDate(QStringLiteral("yyyymmdd"), t.date()), QStringLiteral("20190305"));
    EXPECT_EQ(formato::hhnn(QTime(8, 5)), QStringLiteral("08:05"));
    // parseDate checks the calendar: 29/02 exists in the leap year 2024, while 31/02 yields no
    // value.
    EXPECT_EQ(formato::parseDate(QStringLiteral("29/02/2024")), QDate(2024, 2, 29));
    EXPECT_FALSE(formato::parseDate(QStringLiteral("31/02/2024")).has_value());
}

class DbValues : public ::testing::Test {
protected:
    testsupport::TestDb db;
    void SetUp() override {
        db.conn().executeImmediate(QStringLiteral(
            "create table T_VAL (ID integer not null primary key, V numeric(18,2), S varchar(20), D date)"));
    }
};

// Money bound as a parameter is stored as numeric(18,2), and sum() comes back with the Money type
// itself. 10 + 20 cents is exactly 30.
TEST_F(DbValues, MoneyIsExactThroughTheDatabase) {
    auto& c = db.conn();
    c.execute(QStringLiteral("insert into T_VAL (ID, V) values (1, :v)"), {{"v", QVariant::fromValue(Money::fromCents(10))}});
    c.execute(QStringLiteral("insert into T_VAL (ID, V) values (2, :v)"), {{"v", QVariant::fromValue(Money::fromCents(20))}});
    const QVariant sum = c.scalar(QStringLiteral("select sum(V) from T_VAL"));
    ASSERT_EQ(sum.metaType(), QMetaType::fromType<Money>());
    EXPECT_EQ(sum.value<Money>(), Money::fromCents(30));
    // Decimal arithmetic in the engine is exact, so the 0.10 row equals 0.30 - 0.20 and exactly
    // one row matches.
    EXPECT_EQ(c.scalar(QStringLiteral("select count(*) from T_VAL where V + 0 = 0.30 - 0.20")).toInt(), 1);

    // The largest 15-digit value goes through the database and back unchanged, and formats back to
    // the text it came from.
    const Money big = *Money::parse(QStringLiteral("999.999.999.999,99"));
    c.execute(QStringLiteral("insert into T_VAL (ID, V) values (3, :v)"), {{"v", QVariant::fromValue(big)}});
    const Money back = c.scalar(QStringLiteral("select V from T_VAL where ID = 3")).value<Money>();
    EXPECT_EQ(back, big);
    EXPECT_EQ(formato::money(back), QStringLiteral("999.999.999.999,99"));
}

TEST_F(DbValues, UserTextIsBoundNeverPasted) {
    auto& c = db.conn();
    // Quotes, %, ; and -- inside the text are stored as plain characters. left(20) fits the
    // varchar(20) column.
    const QString nasty = QStringLiteral("D'Ávila %; drop table T_VAL; --");
    c.execute(QStringLiteral("insert into T_VAL (ID, S) values (1, :s)"), {{"s", nasty.left(20)}});
    // a search text with quotes, % and 1,000 characters works and finds nothing wrong (a search
    // parameter is cast to a generous width: the engine would otherwise type it as the column)
    const QString huge = QString(1000, QLatin1Char('\'')) + QStringLiteral("%");
    // The parameter is cast to varchar(1200) so the 1001-character search text fits. The
    // ':not_a_param' inside quotes is literal text, not a parameter.
    data::Query q(c, QStringLiteral("select count(*) as N from T_VAL where upper(S) like upper(cast(:p as varchar(1200))) || '%' "
                                    "or S = ':not_a_param'"));
    q.setParam(QStringLiteral("p"), huge);
    q.open();
    EXPECT_EQ(q.value(QStringLiteral("N")).toInt(), 0);
    // "d'á" is upper-cased like the stored "D'Ávila", so the prefix search finds exactly that row.
    q.setParam(QStringLiteral("p"), QStringLiteral("d'á"));
    q.open();
    EXPECT_EQ(q.value(QStringLiteral("N")).toInt(), 1);
    EXPECT_EQ(c.scalar(QStringLiteral("select S from T_VAL")).toString(), nasty.left(20));
    // a text longer than the column is refused with a clear message, nothing stored
    try {
        // 21 characters for a 20-character column.
        c.execute(QStringLiteral("update T_VAL set S = :s"), {{"s", QString(21, 'x')}});
        FAIL();
    } catch (const data::DbError& e) {
        EXPECT_TRUE(e.text().startsWith(QStringLiteral("Texto longo demais"))) << e.text().toStdString();
    }
    EXPECT_EQ(c.scalar(QStringLiteral("select S from T_VAL")).toString(), nasty.left(20));
}

// The duplicate key throws before commit, so the Transaction is destroyed uncommitted and the
// first insert is undone too, leaving 0 rows.
TEST_F(DbValues, TransactionRollsBackWhenLeftUncommitted) {
    auto& c = db.conn();
    try {
        data::Transaction t(c);
        c.execute(QStringLiteral("insert into T_VAL (ID) values (1)"));
        c.execute(QStringLiteral("insert into T_VAL (ID) values (1)"));  // duplicate key
        t.commit();
    } catch (const data::DbError&) {
    }
    EXPECT_EQ(c.scalar(QStringLiteral("select count(*) from T_VAL")).toInt(), 0);
    {
        // A committed block keeps its insert: count becomes 1.
        data::Transaction t(c);
        c.execute(QStringLiteral("insert into T_VAL (ID) values (2)"));
        t.commit();
    }
    EXPECT_EQ(c.scalar(QStringLiteral("select count(*) from T_VAL")).toInt(), 1);
}

TEST_F(DbValues, RowHeldElsewhereEndsInAClearConflictNotAHang) {
    auto& c = db.conn();
    c.execute(QStringLiteral("insert into T_VAL (ID, S) values (1, 'a')"));
    auto other = db.openAnother();
    // The lock timeout takes effect only when the connection opens, hence the close and open.
    other->params.lockTimeoutSeconds = 1;
    other->close();
    other->open();
    // Keeps c's update uncommitted, so row 1 stays locked against the other connection.
    data::Transaction hold(c);
    c.execute(QStringLiteral("update T_VAL set S = 'b' where ID = 1"));
    try {
        other->execute(QStringLiteral("update T_VAL set S = 'c' where ID = 1"));
        FAIL() << "the second update should not go through";
    } catch (const data::DbError& e) {
        EXPECT_TRUE(e.isConflict()) << e.text().toStdString();
    }
    // Releases the lock; the retried write below then succeeds at its first attempt.
    hold.rollback();
    // once released, a retried write goes through
    int attempts = 0;
    other->retrying([&] {
        ++attempts;
        other->execute(QStringLiteral("update T_VAL set S = 'c' where ID = 1"));
    });
    EXPECT_EQ(attempts, 1);
    EXPECT_EQ(c.scalar(QStringLiteral("select S from T_VAL")).toString(), QStringLiteral("c"));
}

// A failure is classified once, from the engine's codes; a lock wait that ran out is not tried again.
TEST_F(DbValues, FailuresAreClassifiedAndALockTimeoutIsNotRetried) {
    auto& c = db.conn();
    c.execute(QStringLiteral("insert into T_VAL (ID, S) values (1, 'a')"));
    c.execute(QStringLiteral("insert into T_VAL (ID, S) values (2, 'z')"));
    auto other = db.openAnother();
    other->params.lockTimeoutSeconds = 2;   // the engine's wait then always lasts more than 1 s
    other->close();
    other->open();
    struct Case {
        const char* sql;
        data::DbError::Kind kind;
    };
    const Case cases[] = {
        {"update T_VAL set S = 'c' where ID = 1", data::DbError::Kind::LockTimeout},
        {"insert into T_VAL (ID, S) values (2, 'x')", data::DbError::Kind::UniqueViolation},
        {"update T_VAL set NO_SUCH_COLUMN = 1", data::DbError::Kind::Other},
    };
    // The lock on row 1 is held through all three cases. Only the first case touches that row; the
    // others fail for their own reasons.
    data::Transaction hold(c);
    c.execute(QStringLiteral("update T_VAL set S = 'b' where ID = 1"));
    for (const Case& k : cases) {
        int attempts = 0;
        try {
            // Each case must run the lambda exactly once: retrying does not repeat a lock timeout,
            // a unique violation or any other failure.
            other->retrying([&] {
                ++attempts;
                other->execute(QString::fromUtf8(k.sql));
            });
            ADD_FAILURE() << k.sql;
        } catch (const data::DbError& e) {
            EXPECT_EQ(e.kind(), k.kind) << k.sql << ": " << e.text().toStdString();
            // Only a lock timeout gets the wait text; the kind is kept in every case.
            const data::DbError plain = data::inPlainWords(e, QStringLiteral("conflito"), QStringLiteral("espera"));
            EXPECT_EQ(plain.text() == QStringLiteral("espera"), k.kind == data::DbError::Kind::LockTimeout);
            EXPECT_EQ(plain.kind(), k.kind);
        }
        EXPECT_EQ(attempts, 1) << k.sql;
    }
}
