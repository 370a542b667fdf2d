#pragma once
#include "batch/Lote.h"
#include <QDialog>
#include <functional>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace data {
class Connection;
}
namespace widgets {
class DateEdit;
class MoneyEdit;
}

// A purchase paid in monthly instalments, typed once: one open statement entry per
// instalment, one month apart, all written with the account's recalculation or none.
class TFAtuLancParcelas : public QDialog {
    Q_OBJECT
public:
    explicit TFAtuLancParcelas(data::Connection& conexao, QWidget* parent = nullptr);

    // Set by the statement window before showing: its account list (empty: the list is
    // built from the active accounts) and the refresh of its statement after writing.
    QStringList contasExtrato;
    std::function<void()> atualizaExtrato;

    QComboBox* GCC;
    widgets::DateEdit* GDta;
    QComboBox* GTp;
    QLineEdit* GHis;
    QGroupBox* GTip;
    QRadioButton *RDebito, *RCredito;
    QGroupBox* GPula;
    QRadioButton *RPula, *RConsidera;
    QSpinBox* GQtd;
    widgets::MoneyEdit* GVal;
    QPushButton* BZer;
    widgets::MoneyEdit* GTot;
    QPushButton* BConf;
    QPushButton* BSair;
    QPlainTextEdit* M1;

    int CodConta = 0;  // the account of the chosen item
    int CodTp = 0;     // the document type of the chosen item

    void FormShow();
    void GCCChange();
    void GTpChange();
    // checks, preview and, when `grava`, writing; the number of instalments written
    int Verifica(bool grava = false);
    void BZerClick();
    void BConfClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void GValEditado();
    data::Connection& conexao_;
    bool mostrado_ = false;
    bool valorDoTotal_ = false;  // the instalment value was worked out from the total
    bool valido_ = false;        // the inputs passed the checks of the last preview
};
