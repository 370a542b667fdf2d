// The statement window kept in step with other workstations: it listens to the shown
// account and, when another workstation (or another window of this program) commits a
// change, reads the rows again from the earliest changed day, staying where the
// operator is and keeping a row being typed.
#include "ledger/ExtratoAoVivo.h"
#include "ledger/Movimentacao.h"
#include "ledger/UCadExtrato.h"
#include "platform/data/Dataset.h"
#include <QLabel>
#include <QTime>
#include <QVBoxLayout>

void TFCadExtrato::ligaAoVivo() {
    aoVivo = new ledger::ExtratoAoVivo(conexao, this);
    LAtualizado = new QLabel(this);
    LAtualizado->setObjectName(QStringLiteral("LAtualizado"));
    LAtualizado->setEnabled(false);  // discreet: greyed text
    static_cast<QVBoxLayout*>(layout())->addWidget(LAtualizado);
    connect(aoVivo, &ledger::ExtratoAoVivo::mudou, this, &TFCadExtrato::atualizaDeOutraEstacao);
    // a row this window stored or deleted (and read again): its announcement is its own;
    // a row saved unchanged wrote nothing and announces nothing
    for (auto* regra : {&FDQuery->afterPost, &FDQuery->afterDelete})
        *regra = [this, antes = *regra](data::Dataset& ds) {
            if (antes) antes(ds);
            if (ds.wroteRow()) aoVivo->proprias();
        };
}

void TFCadExtrato::acompanhaConta() {
    if (mov->CBan == 0 && mov->CAge == 0) return;
    const QDate primeiro = FDQuery->isActive() && !FDQuery->isEmpty() ? (*FDQuery)[QStringLiteral("DATA")].valueAt(0).toDate()
                                                                       : QDate();
    try {
        aoVivo->acompanha(mov->CBan, mov->CAge, primeiro);
    } catch (const data::DbError&) {
        // the statement works as before, read again on request
    }
}

void TFCadExtrato::atualizaDeOutraEstacao(const QDate& desde) {
    // a null date: somewhere outside the days listened to, the whole statement
    const QDate de = desde.isValid() ? desde : QDate(1, 1, 1);
    releituraPendente_ = releituraPendente_.isValid() ? std::min(releituraPendente_, de) : de;
    if (!FDQuery->isActive()) return;
    try {
        // a control holding text that is not a value: read at the next announcement
        if (!releDesde(releituraPendente_, -1, false, true)) return;
    } catch (const data::DbError&) {
        return;  // kept for the next announcement
    }
    releituraPendente_ = QDate();
    LAtualizado->setText(QStringLiteral("Atualizado por outra estação às %1")
                             .arg(QTime::currentTime().toString(QStringLiteral("HH:mm"))));
}
