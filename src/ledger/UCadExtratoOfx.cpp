// The statement window's bank statement import (F9).
#include "ledger/ExtratoRegras.h"
#include "ledger/Movimentacao.h"
#include "ledger/UCadExtrato.h"
#include "ledger/UImportaOfx.h"
#include "platform/data/Dataset.h"
#include "platform/widgets/Messages.h"
#include <QComboBox>

void TFCadExtrato::BImportaOfxClick() {
    if (!FDQuery->isActive()) return;
    FDQuery->postPending();   // a row being typed is stored first, or stays and nothing opens
    TFImportaOfx janela(conexao, this);
    janela.contas = itensContas();
    janela.aposGravar = [this] { Pesquisa(); };
    // the balance difference of that day: the account and its last row on or before the day
    janela.lancaDiferenca = [this](int ctreduz, const QDate& dia) {
        for (int i = 0; i < GCC->count(); ++i)
            if (ledger::codigoDoItem(GCC->itemText(i)) == ctreduz && i != GCC->currentIndex()) {
                GCC->setCurrentIndex(i);
                MudaCC();
            }
        mov->CDta = dia;
        Pesquisa();
        data::Dataset& q = *FDQuery;
        for (int r = q.recordCount() - 1; r >= 0; --r)
            if (q[QStringLiteral("DATA")].valueAt(r).toDate() <= dia) {
                q.setRecNo(r);
                break;
            }
        BLancSaldoClick();
    };
    widgets::showModal(janela);
}
