// Eight workstations posting, settling and deleting entries in four shared accounts for
// ten seconds through the server: afterwards every confirmed change is in the database
// and every stored balance equals the running sum. Nothing here is timed.
#include "Estacoes.h"
#include "support/TestDb.h"
#include <gtest/gtest.h>

TEST(Server, EightWorkstationsLoseNothingAndKeepEveryBalance) {
    estacoes::Carga carga;
    carga.params = testsupport::createServerDb(QStringLiteral("estacoes"));
    carga.estacoes = 8;
    carga.segundos = 10;
    carga.hoje = QDate::currentDate();
    data::Connection c;
    c.params = carga.params;
    c.open();
    carga.contas = estacoes::preparaContas(c, 20000, 200, carga.hoje);

    const estacoes::Resultado r = estacoes::executa(carga);
    ASSERT_FALSE(r.medidas.empty()) << r.erros.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(r.confirmados.empty());
    EXPECT_EQ(estacoes::perdidos(c, carga, r), 0);
    EXPECT_EQ(estacoes::saldosErrados(c, carga.contas), 0);
}
