#pragma once
#include "platform/data/Connection.h"
#include <QDialog>

class QLineEdit;
class QPushButton;

// The access-control units live in namespace acesso ("access" is taken by the C
// library's access() function, which every Qt program sees).
namespace acesso {

// Sign-in window. Creates the two initial accounts on a database without users,
// then checks a login name and password against ZEL_USUARIO. Closing it without an
// accepted user (Saída, the fourth failure, the close box) leaves saidaAcesso() true;
// ending the program is the caller's decision.
class TFZEL_Acesso : public QDialog {
    Q_OBJECT
public:
    explicit TFZEL_Acesso(data::Connection& c, QWidget* parent = nullptr);

    void FormShow();           // runs each time the window is shown
    int usuarioAceito() const { return usuario_; }   // COD_USUARIO accepted, 0 when none
    bool saidaAcesso() const { return saida_; }
    int tentativas() const { return tentativas_; }   // failed attempts since the window was shown
    // The accepted user signed in with a password equal to the login (the first-run
    // accounts "k" and "tv" until changed): everybody knows it.
    bool senhaConhecida() const { return senhaConhecida_; }

    QLineEdit* GUsu;
    QLineEdit* GSen;
    QPushButton* BConf;
    QPushButton* BSai;

    void BConfClick();
    void BSaiClick();

    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void criaUsuariosIniciais();
    void cifraNaEntrada(int codigo, const QString& guardada, const QString& senha);
    // whether login and password fit their columns
    bool cabe(const QString& usuario, const QString& senha);
    int tamanhoLogin_ = 0, tamanhoSenha_ = 0;
    data::Connection& conn_;
    int usuario_ = 0;
    int tentativas_ = 0;
    bool saida_ = false;
    bool senhaConhecida_ = false;
};

// Display name of the first operator account made on an empty database.
inline constexpr const char* kPrimeiroOperador = "Operador";

} // namespace acesso
