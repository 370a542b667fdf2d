#pragma once
#include <QDialog>
#include <QHash>

class QPushButton;

namespace data {
class Connection;
class Dataset;
}
namespace widgets {
class DBComboBox;
class DBEdit;
class DBMemo;
class DBMoneyEdit;
}

// The company record (the single row of PARAMETROS): names, address, tax numbers,
// contacts, the outgoing-mail settings and the cheque-exchange settings. The row stays
// in edit while the window is open; "Grava" stores it and closes the window once the
// record is complete; the close box leaves what was last stored.
class TFCadParam : public QDialog {
    Q_OBJECT
public:
    explicit TFCadParam(data::Connection& conexao, QWidget* parent = nullptr);

    data::Dataset* FDQuery;

    widgets::DBEdit *GNome, *GFan, *GEnd, *GBai, *GCid, *GUF, *GCEP, *GFone1, *GFone2, *GCelular, *GCPF, *GCNPJ,
        *GInscr, *GEMail, *GPasta;
    widgets::DBComboBox* GTroca;
    widgets::DBMoneyEdit* GTrocaPerc;
    widgets::DBEdit *GDias, *GEMailRemet, *GEMailEnder, *GEMailUsu, *GEMailSenha, *GEMailSMTP, *GEMailPorta;
    widgets::DBMemo* GEMailCorpo;
    QPushButton* BSalva;

    // Puts the values of a record not yet filled in on the current row of a dataset of
    // PARAMETROS, which must be in edit or insert (NUMERO1 = 1, UF "SP", port 587 ...).
    static void registroPadrao(data::Dataset& ds);

    // --- handlers
    void FormShow();
    void FDQueryAfterPost(data::Dataset& ds);
    void BSalvaClick();
    // checks run on leaving a field: a message and the focus back on the field
    void GNomeExit();
    void GFanExit();
    void GEndExit();
    void GBaiExit();
    void GCidExit();
    void GUFExit();
    void GCEPExit();
    void GFone1Exit();
    void GFone2Exit();
    void GCelularExit();
    void GCPFExit();
    void GCNPJExit();
    void GEMailExit();

    // closing without "Grava" drops what was not stored
    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString valor(widgets::DBEdit* campo, const char* coluna);
    void volta(QWidget* campo);
    void erro(QWidget* campo, const QString& texto);
    // gives every control's typed text to the row; false when one was refused
    bool gravaDigitado();
    QHash<QObject*, void (TFCadParam::*)()> saidas_;
    bool shown_ = false;
    bool verificando_ = false;
};
