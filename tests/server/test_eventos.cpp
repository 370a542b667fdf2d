// Events through the server: a change another workstation commits reaches a listener on
// another attachment, counted for its account only.
#include "platform/data/Events.h"
#include "support/Eventos.h"
#include "support/TestDb.h"
#include <gtest/gtest.h>

TEST(Server, AnotherWorkstationsCommitReachesTheListener) {
    const data::ConnectionParams p = testsupport::createServerDb(QStringLiteral("eventos"));
    data::Connection ouvindo, escrevendo;
    ouvindo.params = escrevendo.params = p;
    ouvindo.open();
    escrevendo.open();
    data::EventListener ouvinte(ouvindo);
    // The spy is attached before listening starts, so no posted signal escapes it.
    QSignalSpy spy(&ouvinte, &data::EventListener::posted);
    ouvinte.listen({QStringLiteral("EXTRATO_341_10"), QStringLiteral("EXTRATO_341_11"), QStringLiteral("MARCA")});
    escrevendo.execute(QStringLiteral(
        "insert into EXTRATO (SEQUENCIA, DATA, DOCUMENTO, COD_BANCO, COD_AGENCIA, HISTORICO, TIPO_DC, VALOR, BAIXADO) "
        "values (0, current_date, 1, 341, 10, 'LANCAMENTO', 'D', 1, 'N')"));
    // The writer posts this marker after its insert, and the counts are gathered from the spy with
    // MARCA as their end point, so the check does not rest on a fixed wait.
    testsupport::postaEventos(escrevendo, {QStringLiteral("MARCA")});
    const auto soma = testsupport::somaAteMarca(spy, QStringLiteral("MARCA"));
    // The inserted row has bank 341 and agency 10, so it should give exactly one event for that
    // account and none for agency 11.
    EXPECT_EQ(soma.value(QStringLiteral("EXTRATO_341_10")), 1u);
    EXPECT_FALSE(soma.contains(QStringLiteral("EXTRATO_341_11")));
}
