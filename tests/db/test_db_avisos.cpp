// The statement and the cheque table announce their changes: the account's event once
// per changed row, its month and day, nothing for a recalculation that only rewrites
// balances, nothing for another account, the cheque table's event for a cheque.
#include "DbHelpers.h"
#include "support/Eventos.h"
#include "support/TestDb.h"
#include <gtest/gtest.h>

using namespace dbt;

TEST(Avisos, EachChangedRowAnnouncesItsAccountMonthAndDay) {
    testsupport::TestDb db;
    auto outra = db.openAnother();
    data::Connection& c = *outra;
    addBank(c, 341, QStringLiteral("ITAU"));
    const Account conta = addAccount(c, 341, 10, 1, QStringLiteral("CENTRO"), 0);
    const Account vizinha = addAccount(c, 341, 11, 2, QStringLiteral("BAIRRO"), 0);
    addEntry(c, vizinha, {d(2026, 3, 1), 1, "C", 500, true});

    data::EventListener ouvinte(db.conn());
    QSignalSpy spy(&ouvinte, &data::EventListener::posted);
    const QString marca = QStringLiteral("MARCA");
    ouvinte.listen({QStringLiteral("EXTRATO_341_10"), QStringLiteral("EXTRATO_341_10_202603"),
                    QStringLiteral("EXTRATO_341_10_20260305"), QStringLiteral("EXTRATO_341_10_20260310"),
                    QStringLiteral("EXTRATO_341_10_202604"), QStringLiteral("EXTRATO_341_11"),
                    QStringLiteral("CHEQUES"), marca});

    const int seq = addEntry(c, conta, {d(2026, 3, 5), 1, "D", 1000, false});
    calSaldos(c, conta, d(2026, 3, 4));
    calSaldosTotal(c, conta);
    c.execute(QStringLiteral("update EXTRATO set DATA = :d where SEQUENCIA = :s"), {{"d", d(2026, 3, 10)}, {"s", seq}});
    calSaldos(c, conta, d(2026, 3, 4));
    c.execute(QStringLiteral("update EXTRATO set BAIXADO = 'S', DT_BAIXA = DATA where SEQUENCIA = :s"), {{"s", seq}});
    {
        data::Transaction desfeita(c);
        c.execute(QStringLiteral("delete from EXTRATO where SEQUENCIA = :s"), {{"s", seq}});
        desfeita.rollback();
    }
    c.execute(QStringLiteral("delete from EXTRATO where SEQUENCIA = :s"), {{"s", seq}});
    c.execute(QStringLiteral("insert into CHEQUES (SEQUENCIA, NUMCHEQUE, VALOR) values (0, 7, 10)"));
    testsupport::postaEventos(c, {marca});

    auto soma = testsupport::somaAteMarca(spy, marca);
    soma.remove(marca);
    // insert, move, settle, delete: four rows changed; the balances rewritten by the
    // recalculations and the delete rolled back announce nothing
    const QHash<QString, quint32> esperado{
        {QStringLiteral("EXTRATO_341_10"), 4},
        {QStringLiteral("EXTRATO_341_10_202603"), 5},    // 5th on insert, 5th and 10th on the move, 10th twice
        {QStringLiteral("EXTRATO_341_10_20260305"), 2},  // insert, the day it moved from
        {QStringLiteral("EXTRATO_341_10_20260310"), 3},  // the day it moved to, settle, delete
        {QStringLiteral("CHEQUES"), 1},
    };
    EXPECT_EQ(soma, esperado);
}
