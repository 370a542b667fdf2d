// Events of the database: delivered at commit to the listener's thread, counted per name,
// nothing for a transaction that rolls back, registered again after every delivery.
#include "platform/data/Connection.h"
#include "platform/data/Events.h"
#include "support/Eventos.h"
#include "support/TestDb.h"
#include <QSignalSpy>
#include <gtest/gtest.h>

using data::EventListener;

using testsupport::postaEventos;

namespace {
// Sums the spy's deliveries per event name until the delivery that carries the given mark. Each
// test posts the mark in its own commit after the posts it checks, so waiting for the mark is what
// lets the following assertions see those earlier commits.
QHash<QString, quint32> ateMarca(QSignalSpy& spy, const QString& marca) {
    return testsupport::somaAteMarca(spy, marca);
}
void posta(data::Connection& c, const QStringList& nomes) { postaEventos(c, nomes); }
} // namespace

// The block is one leading byte (checked to be 1) followed by, for each name, a length byte, the
// name's bytes and a 4-byte count. "A" takes 1+1+4 = 6 bytes and the 23-character name takes
// 1+23+4 = 28, so the total is 35. The counts read back unchanged, including one that uses all
// four bytes.
TEST(EventBlock, NamesAndCountsRoundTrip) {
    const QStringList nomes{QStringLiteral("A"), QStringLiteral("EXTRATO_341_10_20260305")};
    const QByteArray b = data::eventBlock(nomes, {7, 0x01020304});
    ASSERT_EQ(b.size(), 1 + (1 + 1 + 4) + (1 + 23 + 4));
    EXPECT_EQ(b[0], char(1));
    EXPECT_EQ(data::eventCounts(b), (QList<quint32>{7, 0x01020304}));
    // An empty event name cannot be put in a block and is refused with DbError.
    EXPECT_THROW(data::eventBlock({QString()}), data::DbError);
}

class EventsTest : public ::testing::Test {
protected:
    testsupport::TestDb db;
    std::unique_ptr<data::Connection> outra = db.openAnother();
};

// The UM posted inside a transaction that rolls back must never reach the listener. DOIS, posted
// twice in one commit, arrives as a single name with count 2.
TEST_F(EventsTest, CommittedPostsArriveCountedAndRolledBackOnesNever) {
    EventListener ouvinte(db.conn());
    QSignalSpy spy(&ouvinte, &EventListener::posted);
    ouvinte.listen({QStringLiteral("UM"), QStringLiteral("DOIS"), QStringLiteral("MARCA")});
    ASSERT_TRUE(ouvinte.isListening());
    {
        data::Transaction t(*outra);
        posta(*outra, {QStringLiteral("UM")});
        t.rollback();
    }
    posta(*outra, {QStringLiteral("DOIS"), QStringLiteral("DOIS")});
    posta(*outra, {QStringLiteral("MARCA")});
    const auto soma = ateMarca(spy, QStringLiteral("MARCA"));
    EXPECT_FALSE(soma.contains(QStringLiteral("UM")));
    EXPECT_EQ(soma.value(QStringLiteral("DOIS")), 2u);
    // registered again after the delivery: a later commit, on the listener's own connection, arrives too
    spy.clear();
    // Posted on the listener's own connection, not on the other one.
    posta(db.conn(), {QStringLiteral("UM"), QStringLiteral("MARCA")});
    EXPECT_EQ(ateMarca(spy, QStringLiteral("MARCA")).value(QStringLiteral("UM")), 1u);
}

// A listener that is stopped reports not listening, and so does one whose connection is closed
// after it listened again. Listening on a closed connection throws, and only the live listener
// receives anything.
TEST_F(EventsTest, StoppingOrClosingTheConnectionEndsTheDeliveries) {
    auto propria = db.openAnother();
    EventListener parado(*propria), vivo(db.conn());
    QSignalSpy spyParado(&parado, &EventListener::posted), spyVivo(&vivo, &EventListener::posted);
    parado.listen({QStringLiteral("UM"), QStringLiteral("MARCA")});
    vivo.listen({QStringLiteral("MARCA")});
    parado.stop();
    EXPECT_FALSE(parado.isListening());
    parado.listen({QStringLiteral("UM"), QStringLiteral("MARCA")});
    propria->close();
    EXPECT_FALSE(parado.isListening());
    EXPECT_THROW(parado.listen({QStringLiteral("UM")}), data::DbError);
    posta(*outra, {QStringLiteral("UM"), QStringLiteral("MARCA")});
    // The live listener's mark is the barrier: the same commit also carries UM and MARCA, which
    // the stopped listener would have received if it were still registered.
    ateMarca(spyVivo, QStringLiteral("MARCA"));
    EXPECT_EQ(spyParado.size(), 0);
    propria.reset();  // the connection goes before its listener: the listener stays harmless
    // Called after the connection was destroyed, to exercise stopping a listener that has no
    // connection left.
    parado.stop();
}
