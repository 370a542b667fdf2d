// A statement kept in step with other workstations: from the counts of a delivery to the
// day it is read again from, and the window reading another workstation's entry while a
// row is being typed.
#include "Fixture.h"
#include "ledger/ExtratoAoVivo.h"
#include "platform/data/Query.h"
#include "support/Eventos.h"
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using ledger::ExtratoAoVivo;

// The first half checks which names are listened to for account 341/10. The second half checks
// desde, which turns the counts of one delivery into the day to read the statement again from.
// When the account's own name was not counted there is no value. When a counted change falls
// outside every month listened to, the result is an invalid QDate. Otherwise it is the earliest
// day, or month start, that the counts pin down.
TEST(ExtratoAoVivo, TheEarliestChangedDayFromTheCountsOfADelivery) {
    const QDate hoje(2026, 12, 13);
    // Months are listened to from the third argument's month (January 2025) through December 2029.
    // Days are listened to from 62 days before the fourth argument to 31 days after it: 13
    // December 2026 minus 62 days is 12 October 2026, and plus 31 days is 13 January 2027.
    const QStringList nomes = ExtratoAoVivo::nomes(341, 10, QDate(2025, 1, 5), hoje, 77);
    ASSERT_TRUE(nomes.contains(QStringLiteral("EXTRATO_341_10")));
    ASSERT_TRUE(nomes.contains(QStringLiteral("EXTRATO_341_10_C77")));
    ASSERT_TRUE(nomes.contains(QStringLiteral("EXTRATO_341_10_202501")));
    ASSERT_TRUE(nomes.contains(QStringLiteral("EXTRATO_341_10_202912")));
    ASSERT_FALSE(nomes.contains(QStringLiteral("EXTRATO_341_10_203001")));
    ASSERT_TRUE(nomes.contains(QStringLiteral("EXTRATO_341_10_20261012")));   // 62 days back
    ASSERT_FALSE(nomes.contains(QStringLiteral("EXTRATO_341_10_20261011")));
    ASSERT_TRUE(nomes.contains(QStringLiteral("EXTRATO_341_10_20270113")));   // 31 days ahead

    const QString c = QStringLiteral("EXTRATO_341_10_");
    struct Caso {
        const char* oque;
        QHash<QString, quint32> contagens;
        std::optional<QDate> esperado;
    };
    // Month 202610 is listened to only from the 12th on. So a month count of 2 with one day
    // counted leaves a change on an unlistened day, and the result falls back to 1 October. With a
    // month count of 1 and a day count of 1, the day itself, 20 October, is exact. An account
    // count above the sum of its month counts means a change in an unlistened month, hence the
    // invalid date: "one inside, one beyond" counts 2 against 1.
    const std::vector<Caso> casos{
        {"another account only", {{QStringLiteral("EXTRATO_341_11"), 1}}, std::nullopt},
        {"an entry of today",
         {{QStringLiteral("EXTRATO_341_10"), 1}, {c + "C77", 1}, {c + "202612", 1}, {c + "20261213", 1}},
         hoje},
        {"back-dated beyond the days listened to: its month",
         {{QStringLiteral("EXTRATO_341_10"), 1}, {c + "202503", 1}}, QDate(2025, 3, 1)},
        {"two changes: the earlier",
         {{QStringLiteral("EXTRATO_341_10"), 2}, {c + "202503", 1}, {c + "202612", 1}, {c + "20261210", 1}},
         QDate(2025, 3, 1)},
        {"a date moved within the month",
         {{QStringLiteral("EXTRATO_341_10"), 1}, {c + "202612", 2}, {c + "20261201", 1}, {c + "20261205", 1}},
         QDate(2026, 12, 1)},
        {"a month listened to in part: a day outside it",
         {{QStringLiteral("EXTRATO_341_10"), 2}, {c + "202610", 2}, {c + "20261020", 1}}, QDate(2026, 10, 1)},
        {"a month listened to in part: only days listened to",
         {{QStringLiteral("EXTRATO_341_10"), 1}, {c + "202610", 1}, {c + "20261020", 1}}, QDate(2026, 10, 20)},
        {"beyond the months listened to: everything", {{QStringLiteral("EXTRATO_341_10"), 1}}, QDate()},
        {"one inside, one beyond: everything",
         {{QStringLiteral("EXTRATO_341_10"), 2}, {c + "202612", 1}, {c + "20261213", 1}}, QDate()},
    };
    for (const Caso& k : casos) {
        const auto d = ExtratoAoVivo::desde(k.contagens, 341, 10, nomes);
        // Presence is compared first, so esperado is dereferenced only when it holds a date.
        ASSERT_EQ(d.has_value(), k.esperado.has_value()) << k.oque;
        if (d) {
            EXPECT_EQ(*d, *k.esperado) << k.oque << ": " << d->toString(Qt::ISODate).toStdString();
        }
    }
}

// --- the window, with a second connection as the other workstation

namespace {

// an entry and its recalculation, committed together by another workstation
int lancaNaOutra(data::Connection& c, int ban, int age, int red, const QDate& d, qint64 cents) {
    // The insert and the procedure share one transaction, so the entry and its recalculated
    // balances become visible to the window together at commit.
    data::Transaction t(c);
    // SEQUENCIA is sent as 0 and read back through returning, so the caller gets the value the row
    // was stored with, which temLinha later searches for.
    const int seq = c.scalar(QStringLiteral(
                                 "insert into EXTRATO (SEQUENCIA, DATA, DOCUMENTO, COD_CTREDUZ, COD_BANCO, COD_AGENCIA, "
                                 "COD_TPDOCUM, HISTORICO, TIPO_DC, VALOR, SALDO_PREV, SALDO_REAL, BAIXADO, IDENTIFICACAO) "
                                 "values (0, :d, 9, :r, :b, :a, 1, 'DA OUTRA ESTACAO', 'D', :v, 0, 0, 'N', 0) "
                                 "returning SEQUENCIA"),
                             {{"d", d}, {"r", red}, {"b", ban}, {"a", age}, {"v", QVariant::fromValue(ledgertest::R(cents))}})
                        .toInt();
    // The recalculation starts the day before the entry's date, the same one-day-before rule that
    // recalculaDesde gives.
    c.execute(QStringLiteral("execute procedure P_CALSALDOS(:b, :a, :d)"), {{"b", ban}, {"a", age}, {"d", d.addDays(-1)}});
    t.commit();
    return seq;
}

// Reads SEQUENCIA of every record by index with valueAt, so the row is found whatever its position
// in the list.
bool temLinha(data::Dataset& q, int seq) {
    for (int r = 0; r < q.recordCount(); ++r)
        if (q[QStringLiteral("SEQUENCIA")].valueAt(r).toInt() == seq) return true;
    return false;
}

} // namespace

using ledgertest::Extrato;
using ledgertest::R;

TEST_F(Extrato, AnotherWorkstationsEntryReachesTheWindowAndTheRowBeingTypedSurvives) {
    // Account 2 holds a credit of 1000,00 five days back and a debit of 20,00 today before the
    // window opens.
    lanca(2, hoje.addDays(-5), 1, "C", 100000);
    lanca(2, hoje, 1, "D", 2000);
    auto w = abre();
    ASSERT_TRUE(w->aoVivo->acompanhando());
    data::Dataset& q = *w->FDQuery;
    const int antes = q.recordCount();
    // A row is left in Insert with typed values, so the test can check that the other
    // workstation's change is merged without losing it.
    q.append();
    q[QStringLiteral("HISTORICO")].setValue(QStringLiteral("DIGITANDO AQUI"));
    q[QStringLiteral("VALOR")].setText(QStringLiteral("7,00"));

    auto outra = db.openAnother();
    // Bank 1, agency 20, reduced account 2 is the statement's own account. The debit of 300,00 is
    // dated two days back, between the two stored rows.
    const int seq = lancaNaOutra(*outra, 1, 20, 2, hoje.addDays(-2), 30000);
    // The test waits on the label, filled in once a change from elsewhere has been read in, to
    // know the delivery was handled.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w->LAtualizado->text().isEmpty(); }, testsupport::kEsperaEvento));
    EXPECT_TRUE(w->LAtualizado->text().startsWith(QStringLiteral("Atualizado por outra estação às ")))
        << w->LAtualizado->text().toStdString();
    EXPECT_EQ(q.state(), data::DsState::Insert);
    EXPECT_EQ(q[QStringLiteral("HISTORICO")].asString(), QStringLiteral("DIGITANDO AQUI"));
    EXPECT_EQ(q[QStringLiteral("VALOR")].asMoney(), R(700));
    EXPECT_EQ(q.recordCount(), antes + 2);  // the other workstation's row and the one being typed
    EXPECT_TRUE(temLinha(q, seq));
    // the balances shown are the stored ones, the other workstation's entry included
    int ultima = -1;
    // The last row other than the one being typed (recNo) carries the running balance after every
    // stored entry: 1000,00 − 300,00 − 20,00 = 680,00.
    for (int r = 0; r < q.recordCount(); ++r)
        if (r != q.recNo()) ultima = r;
    EXPECT_EQ(data::toMoney(q[QStringLiteral("SALDO_PREV")].valueAt(ultima)), R(100000 - 30000 - 2000));

    // Posting after the merge must still store the typed row, so the stored count grows by the
    // other workstation's row and this one.
    q.post();
    EXPECT_EQ(q.state(), data::DsState::Browse);
    EXPECT_EQ(conta(2), antes + 2);
    confereSaldos(2);
}

TEST_F(Extrato, ItsOwnChangeAndAnotherAccountsChangeReadNothingAgain) {
    lanca(2, hoje, 1, "C", 5000);
    auto w = abre();
    data::Dataset& q = *w->FDQuery;
    // The spy watches the window's own listener, so its posted signal marks when the window
    // received the announcement of its own write.
    QSignalSpy proprio(&w->aoVivo->ouvinte(), &data::EventListener::posted);
    q.append();
    q[QStringLiteral("VALOR")].setText(QStringLiteral("1,00"));
    q.post();
    ASSERT_EQ(q.state(), data::DsState::Browse);
    ASSERT_TRUE(proprio.wait(testsupport::kEsperaEvento));  // its own announcement arrived and was handled
    // An announcement caused by this window's own post leaves the label empty.
    EXPECT_TRUE(w->LAtualizado->text().isEmpty());

    const int linhas = q.recordCount();
    // This separate listener on account 1's channel gives the test something to wait for. The
    // window itself must not react, so waiting on it would only time out.
    data::EventListener outraConta(conn());
    QSignalSpy chegou(&outraConta, &data::EventListener::posted);
    outraConta.listen({QStringLiteral("EXTRATO_1_10")});
    auto outra = db.openAnother();
    lancaNaOutra(*outra, 1, 10, 1, hoje, 900);
    ASSERT_TRUE(chegou.wait(testsupport::kEsperaEvento));
    // Delivers events still queued, so that anything the window would do in response to account
    // 1's channel has happened before the checks.
    QCoreApplication::processEvents();
    EXPECT_TRUE(w->LAtualizado->text().isEmpty());
    EXPECT_EQ(q.recordCount(), linhas);
}

// Two windows of one program share its connection: a row saved unchanged in the first
// announces nothing, so the second window's change that follows is not taken for the
// first one's own.
TEST_F(Extrato, ARowSavedUnchangedDoesNotHideTheNextChangeOfTheSameConnection) {
    lanca(2, hoje, 1, "C", 5000);
    auto a = abre();
    auto b = abre();
    data::Dataset& qa = *a->FDQuery;
    qa.last();
    qa.edit();
    qa.post();   // nothing changed: nothing written
    ASSERT_EQ(qa.state(), data::DsState::Browse);
    // wroteRow confirms the unchanged post wrote nothing, the situation the test is about.
    EXPECT_FALSE(qa.wroteRow());
    data::Dataset& qb = *b->FDQuery;
    qb.append();
    qb[QStringLiteral("VALOR")].setText(QStringLiteral("3,00"));
    qb.post();
    ASSERT_EQ(qb.state(), data::DsState::Browse);
    const int seq = qb[QStringLiteral("SEQUENCIA")].asInt();
    // qWaitFor fails after kEsperaEvento if window a never reads b's row, which is what happens
    // when b's announcement is taken for a's own.
    ASSERT_TRUE(QTest::qWaitFor([&] { return temLinha(qa, seq); }, testsupport::kEsperaEvento));
}
