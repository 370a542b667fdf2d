#pragma once
#include "platform/data/Money.h"
#include <QDate>
#include <QDialog>
#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace data {
class Connection;
class Dataset;
}
namespace widgets {
class DateEdit;
class DBGrid;
}

// The forecast and settled balances of every active account as of a date, their totals
// and the figures of the cheques on hand and the savings. The balances are stored by
// the database for the date and read back in the same transaction, so another
// workstation asking for another date at that moment cannot mix its figures in.
class TFCadExtrato_Disp : public QDialog {
    Q_OBJECT
public:
    // CDta: the statement window's working date
    TFCadExtrato_Disp(data::Connection& conexao, const QDate& CDta, QWidget* parent = nullptr);

    widgets::DateEdit* GDtD;
    QLineEdit *GSNor, *GSBai, *GChq;
    QPushButton* BRecalc;
    QGroupBox* PDireita;  // the figures shown when the house cash account exists
    QLineEdit *GDif, *GChDev, *GPoup, *GSTot;
    QLabel *ImOK, *ImNao;
    widgets::DBGrid* DBGrid1;
    data::Dataset* FDQuery;  // the active accounts with their stored balances

    // the figures shown
    data::Money SNor, SBai, Chq, Dif, ChDev, Poup, STot;
    bool Casa = false;

    // called between storing the balances and reading them back (tests put another
    // workstation's work here)
    std::function<void()> entrePassos;

    void FormShow();
    void BRecalcClick();

    // the house cash account: bank 1, branch 1, a name with "Casa"
    static bool contaDaCasa(int banco, int agencia, const QString& nome);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void mostraValores();
    data::Connection& conexao_;
    QDate CDta_;
    bool mostrado_ = false;
};
