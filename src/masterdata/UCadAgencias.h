#pragma once
#include "platform/widgets/JanelaCadastro.h"
#include <QVariant>

class QComboBox;
class QLabel;
class QPushButton;

namespace data {
class Connection;
class Dataset;
class Field;
}

// The company's accounts: bank, branch, name and the reduced code by which the rest of
// the program picks an account. Keeps NOME_BANCO (the bank's name) and NOME_BANAGE
// ("bank-account") up to date, numbers accounts that have no reduced code, and refuses
// to move or delete an account whose statement has entries.
class TFCadAgencias : public widgets::JanelaCadastro {
    Q_OBJECT
public:
    explicit TFCadAgencias(data::Connection& conexao, QWidget* parent = nullptr);

    data::Dataset* FDQuery;
    data::Dataset* FDBancos;  // names shown by Banco_Nome
    data::Dataset* FDSimNao;  // descriptions shown by Ativa
    QLabel* LOrdem;
    QComboBox* GOrd;
    QPushButton* BBusca;

    void FormShow() override;
    void BBuscaClick();
    void FDQueryCOD_BANCOValidate(data::Field& campo, const QVariant& valor);
    void FDQueryAfterInsert(data::Dataset& ds);
    void FDQueryBeforePost(data::Dataset& ds);
    void FDQueryAfterPost(data::Dataset& ds);
    void FDQueryBeforeDelete(data::Dataset& ds);
    widgets::DBGrid::Colors DBGrid1DrawColumnCell(int row, const data::Field& field, bool selected) const;

    // one above the highest reduced code of the whole table; 1 when there is none
    int proximoReduzido() const;
    // gives a reduced code, the bank's name and the display name to each listed account
    // that has no reduced code, in grid order
    void numeraSemReduzido();

    static QString msgReduzidoUsado();  // the database refused a reduced code another account has
    static QString msgMovimento();  // "Existe movimentação neste Banco/Agência/Conta."
    // NOME_BANCO of an account whose bank is not in the bank register (fits the column)
    static QString bancoAusente();

private:
    QVariant nomeDoBanco(const QVariant& codigo) const;  // null when the bank is missing
    static void exigeNomeEAgencia(const data::Dataset& ds);
    data::Connection& conexao_;
    QVariant bancoLido_, agenciaLida_;  // key of the row in edit as read; null for a new row
};
