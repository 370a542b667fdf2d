#pragma once
#include <QDialog>

class QComboBox;
class QPushButton;
class QRadioButton;
class TFCadExtrato;
class QGroupBox;

// A transfer between two of the company's accounts: the statement's current entry is
// mirrored into the account chosen here (same date, type, history and value, the side
// chosen); the entry (when still being typed), the mirror and both recalculations are
// one unit of work.
class TFCadExtrato_Tranf : public QDialog {
    Q_OBJECT
public:
    TFCadExtrato_Tranf(TFCadExtrato& extrato, QWidget* parent = nullptr);

    QComboBox* GCC;
    QGroupBox* GDC;
    QRadioButton *GDCDebito, *GDCCredito;
    QPushButton* BConfTransf;
    int codigoEscolhido = 0;   // GCCClick

    void FormShow();
    void GCCClick();
    void BConfTransfClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    TFCadExtrato& extrato_;
    bool mostrado_ = false;
};
