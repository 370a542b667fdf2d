#pragma once
#include "cheques/ValoresPrincipal.h"
#include <QDialog>
#include <QHash>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;

namespace data {
class Connection;
class Dataset;
}
namespace widgets {
class DBCheckBox;
class DBComboBox;
class DBDateEdit;
class DBEdit;
class DBMoneyEdit;
class DBRadioGroup;
class MoneyEdit;
}

// Capture of one received cheque at a time, typed or read from its CMC-7 code line,
// and of what later happened to it (written off to a deposit or passed on, returned,
// re-presented). Opened by the cheque register for a new cheque (Chq_Novo) or for
// the cheque Chq_Seq; every confirmation stores the row and offers a blank new one.
// Only CHEQUES is written; closing the window drops the row being typed.
class TFCadCheques1 : public QDialog {
    Q_OBJECT
public:
    TFCadCheques1(data::Connection& conexao, cheques::ValoresPrincipal principal, QWidget* parent = nullptr);

    data::Dataset* FDQuery;  // select * from CHEQUES where SEQUENCIA = :SEQUENCIA

    QLineEdit* GCMC7;
    QLabel* LCMC7;  // why the last code line was not read
    widgets::DBEdit *GCod, *GBan, *GAge, *GCC, *GChq, *GNom, *GFone;
    widgets::DBMoneyEdit* GVal;
    widgets::DBDateEdit *GDta, *GBom;
    widgets::DBRadioGroup* RBai;
    QLabel* LBanco;
    widgets::MoneyEdit* GTotPess;
    QWidget* Panel4;
    widgets::DBRadioGroup* RDes;
    widgets::DBEdit *GDBan, *GDAge, *GRepass;
    widgets::DBDateEdit* GDtB;
    widgets::DBCheckBox *GDevolv, *GReapr1, *GReapr2;
    widgets::DBComboBox* GDev_Sit;
    QListWidget* LBancos;
    QPushButton* BConf;

    // --- handlers
    void FormShow();
    void Novo();
    void Carrega();
    // true when the line was read (a new or a stored cheque is now the current row)
    bool GCMC7Exit();
    void GBanExit();
    void GCCExit();
    void GNomExit();
    void TemChqDevolvido();
    void GBomExit();
    void LBancosDblClick();
    void RBaiClick();
    void RDesClick();
    void RDesExit();
    void MostraRepasse();
    void BConfClick();

    static QString invalido();  // the text shown for a code line whose check digits fail

    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void abreCheque(int sequencia);
    void novaLinha();  // the row of a new cheque with its defaults, not yet shown
    bool gravaDigitado();
    void mostraBanco();
    void pintaNome(bool devolvido);
    void naoLida(const QString& aviso, const QString& dica);
    data::Connection& conexao_;
    cheques::ValoresPrincipal principal_;
    QHash<QObject*, void (TFCadCheques1::*)()> saidas_;
    bool shown_ = false;
    bool lendo_ = false;
};
