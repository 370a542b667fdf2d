#pragma once
#include "platform/data/Connection.h"
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace acesso {

// Password change of the signed-in user.
class TFZEL_TrocaSenha : public QDialog {
    Q_OBJECT
public:
    TFZEL_TrocaSenha(data::Connection& c, int codigoDoUsuario, QWidget* parent = nullptr);

    void FormShow();     // runs each time the window is shown
    void BConfClick();
    void BSaiClick();

    // The password in use is known to everybody (equal to the login): the new one
    // may not be the login again.
    bool senhaConhecida = false;

    QLineEdit* GUsu;
    QLabel* LNome;
    QLineEdit* GSen;
    QPushButton* BConf;
    QPushButton* BSai;

protected:
    void showEvent(QShowEvent* e) override;

private:
    data::Connection& conn_;
    const int usuario_;
};

} // namespace acesso
