// The cheque register kept in step with other workstations: the cheque table announces
// its changes (db/20_avisos.sql); the list is read again, staying on the same cheque,
// and a discreet line says when.
#include "cheques/UCadCheques.h"
#include "platform/data/Connection.h"
#include "platform/data/Dataset.h"
#include "platform/data/Events.h"
#include <QLabel>
#include <QTime>
#include <QVBoxLayout>

void TFCadCheques::ligaAoVivo() {
    LAtualizado = new QLabel(this);
    LAtualizado->setObjectName(QStringLiteral("LAtualizado"));
    LAtualizado->setEnabled(false);  // discreet: greyed text
    static_cast<QVBoxLayout*>(layout())->addWidget(LAtualizado);
    avisos = new data::EventListener(conexao_, this);
    connect(avisos, &data::EventListener::posted, this, &TFCadCheques::chequesMudaram);
    try {
        conexaoId_ = conexao_.scalar(QStringLiteral("select current_connection from rdb$database")).toLongLong();
        avisos->listen({QStringLiteral("CHEQUES"), QStringLiteral("CHEQUES_C%1").arg(conexaoId_)});
    } catch (const data::DbError&) {
        // without announcements the register works as before: read again on request
    }
}

void TFCadCheques::chequesMudaram(const QHash<QString, quint32>& contagens) {
    const quint32 todos = contagens.value(QStringLiteral("CHEQUES"));
    const quint32 daqui = contagens.value(QStringLiteral("CHEQUES_C%1").arg(conexaoId_));
    if (todos == 0) return;
    if (todos == daqui && capturas_ > 0) {  // this window's own capture, already read again
        --capturas_;
        return;
    }
    capturas_ = 0;
    if (!FDQuery->isActive()) return;
    try {
        FDQuery->refresh();
    } catch (const data::DbError&) {
        return;  // the next announcement, or the operator's search, reads again
    }
    LAtualizado->setText(QStringLiteral("Atualizado por outra estação às %1")
                             .arg(QTime::currentTime().toString(QStringLiteral("HH:mm"))));
}
