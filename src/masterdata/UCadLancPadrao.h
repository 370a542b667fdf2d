#pragma once
#include "platform/widgets/JanelaCadastro.h"
#include <QVariant>

class QComboBox;

namespace data {
class Connection;
class Dataset;
class Field;
}

// Standard entries: the monthly movements of an account (rent, fees, salaries ...)
// that the monthly posting turns into statement entries. A new row starts as a copy of
// the row the cursor was on (or of the last row offered for posting), its value cleared.
class TFCadLancPadrao : public widgets::JanelaCadastro {
    Q_OBJECT
public:
    explicit TFCadLancPadrao(data::Connection& conexao, QWidget* parent = nullptr);

    // The values a new entry starts with while the window is open.
    struct Modelo {
        QVariant banco, agencia, conta, dia, tpDocum, tipoDc, historico;
    };
    Modelo modelo;
    void zeraModelo();  // bank 0, branch 0, account 0, day 10, type 0, side "D", no history

    QComboBox* GOrd;  // "Sequencia", "Ct.Red/Dia", "Ct.Red/Seq" (the default), "Ba/Ag/Dia"
    data::Dataset* FDQuery;
    data::Dataset* FDQAgencias;  // active accounts by name
    data::Dataset* FDQTpDocum;   // document types by description
    data::Dataset* FDQDebCred;   // sides by description

    void FormShow() override;
    void Mostra();
    void GOrdChange();
    void FDQueryBeforeInsert(data::Dataset& ds);
    void FDQueryAfterInsert(data::Dataset& ds);
    void FDQueryTDocumChange(data::Field& field);
    void FDQueryBeforePost(data::Dataset& ds);
    void FDQueryAfterPost(data::Dataset& ds);

private:
    void copiaParaModelo(const data::Dataset& ds);
    void ajustaCampos();
    data::Connection& conexao_;
    int ordem_ = 2;  // the order the list shows
};
