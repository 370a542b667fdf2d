// From the counts of a delivery to the day the statement is read again from.
#include "ledger/ExtratoAoVivo.h"
#include <gtest/gtest.h>

using ledger::ExtratoAoVivo;

TEST(ExtratoAoVivo, TheEarliestChangedDayFromTheCountsOfADelivery) {
    const QDate hoje(2026, 12, 13);
    const QStringList nomes = ExtratoAoVivo::nomes(341, 10, QDate(2025, 1, 5), hoje);
    ASSERT_TRUE(nomes.contains(QStringLiteral("EXTRATO_341_10")));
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
    const std::vector<Caso> casos{
        {"another account only", {{QStringLiteral("EXTRATO_341_11"), 1}}, std::nullopt},
        {"an entry of today", {{QStringLiteral("EXTRATO_341_10"), 1}, {c + "202612", 1}, {c + "20261213", 1}}, hoje},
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
        ASSERT_EQ(d.has_value(), k.esperado.has_value()) << k.oque;
        if (d) {
            EXPECT_EQ(*d, *k.esperado) << k.oque << ": " << d->toString(Qt::ISODate).toStdString();
        }
    }
}
