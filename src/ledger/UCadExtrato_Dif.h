#pragma once
#include "platform/data/Money.h"
#include <QDate>
#include <QDialog>
#include <QStringList>
#include <functional>

class QComboBox;
class QPushButton;

namespace data {
class Connection;
class Dataset;
}
namespace widgets {
class DateEdit;
class MoneyEdit;
}

// Books the difference between the balance the bank shows and the system's forecast
// balance at the statement's current row as one adjusting entry, appended and posted
// through the statement's own query so that its entry rules and recalculation apply.
class TFCadExtrato_Dif : public QDialog {
    Q_OBJECT
public:
    // extrato: the statement query of the statement window, on its current row
    TFCadExtrato_Dif(data::Connection& conexao, data::Dataset& extrato, QWidget* parent = nullptr);

    // --- what the statement window gives before showing
    QStringList contas;  // its account list, in its order
    int CCC = 0;         // the working account
    QDate CDta;          // the working date
    int CTDc = 0;        // the document type carried to new rows
    // clears (false) or sets (true) the read-only switches of the columns only the
    // statement's writers fill
    std::function<void(bool protegidas)> protegeColunas;

    QComboBox* GCC;
    widgets::DateEdit* GDta;
    widgets::MoneyEdit *GVrExt, *GVrSis, *GVrDif;
    QPushButton* BTransf;

    void FormShow();
    void GVrExtChange();
    void BTransfClick();
    data::Money saldoBanco() const;

protected:
    void showEvent(QShowEvent* e) override;

private:
    data::Connection& conexao_;
    data::Dataset& extrato_;
    bool mostrado_ = false;
};
