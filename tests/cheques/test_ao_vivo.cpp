// The cheque register reads the list again when another workstation stores a cheque,
// staying on the cheque the operator is on.
#include "cheques/UCadCheques.h"
#include "platform/data/Dataset.h"
#include "platform/data/Money.h"
#include "platform/widgets/Messages.h"
#include "support/Eventos.h"
#include "support/TestDb.h"
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// The sequence is passed as 0 and the stored row gets its own; all rows share bank, branch and
// account, and the value is numero × 100 cents, so 300 is worth 300,00.
void cheque(data::Connection& c, int numero) {
    c.execute(QStringLiteral("insert into CHEQUES (SEQUENCIA, COD_BANCO, COD_AGENCIA, CONTACORR, NUMCHEQUE, DT_RECEB, DT_PRE,"
                             " NOME, VALOR, SITUACAO, DEVOLVIDO, TIPO_DEP_REP, TRANFMOVIM, REAPRESENTADO1, REAPRESENTADO2,"
                             " DEV_SITUACAO) values (0, 341, 10, 1000, :n, current_date, current_date, 'NOME', :v, 'N', 'N',"
                             " 'D', 'N', 'N', 'N', 'N')"),
              {{"n", numero}, {"v", QVariant::fromValue(data::Money::fromCents(numero * 100))}});
}
} // namespace

TEST(RegistroDeCheques, AnotherWorkstationsChequeAppearsWhereTheOperatorIs) {
    testsupport::TestDb db;
    widgets::MessageRecorder rec;
    cheque(db.conn(), 100);
    cheque(db.conn(), 300);
    bool novo = false;
    int seq = 0;
    TFCadCheques w(db.conn(), cheques::ValoresPrincipal{novo, seq, QStringLiteral("EMPRESA"), db.dir()});
    w.FormShow();
    data::Dataset& q = *w.FDQuery;
    ASSERT_EQ(q.recordCount(), 2);
    // The operator's row is 300 before the other connection writes.
    ASSERT_TRUE(q.locate(QStringLiteral("NUMCHEQUE"), 300));

    // A second connection to the same database stands for the other workstation.
    auto outra = db.openAnother();
    cheque(*outra, 200);
    // The label is set only when the list is reloaded for a change made elsewhere, so it is waited
    // on up to kEsperaEvento.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.LAtualizado->text().isEmpty(); }, testsupport::kEsperaEvento));
    EXPECT_TRUE(w.LAtualizado->text().startsWith(QStringLiteral("Atualizado por outra estação às ")));
    EXPECT_EQ(q.recordCount(), 3);
    // After the reload the list has three rows and the current row is still cheque 300.
    EXPECT_EQ(q[QStringLiteral("NUMCHEQUE")].asInt(), 300);
}
