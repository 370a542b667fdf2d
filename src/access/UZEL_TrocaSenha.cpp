/*
 * Changes one user's password. The constructor only builds the form, and each application-caused
 * show calls FormShow, which reads the user's name, login and stored password. Confirm rereads the
 * row, checks the new password, and stores its hash together with the login shown. The dialog is
 * accepted only after that save, and Saída rejects it.
 */
#include "access/UZEL_TrocaSenha.h"
#include "platform/data/PasswordHash.h"
#include "platform/data/Dataset.h"
#include "platform/data/Query.h"
#include "platform/widgets/Controles.h"
#include "platform/widgets/FocusKeys.h"
#include "platform/widgets/Posicao.h"
#include "platform/widgets/Messages.h"
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

namespace acesso {

TFZEL_TrocaSenha::TFZEL_TrocaSenha(data::Connection& c, int codigoDoUsuario, QWidget* parent)
    : QDialog(parent), conn_(c), usuario_(codigoDoUsuario) {
    setWindowTitle(QStringLiteral("Troca Senha"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* grid = new QGridLayout(this);
    auto* lUsu = new QLabel(QStringLiteral("Usuário"), this);
    GUsu = widgets::campo(this, QStringLiteral("GUsu"));
    // The login is shown read-only, yet it is written back on confirm.
    GUsu->setEnabled(false);
    LNome = new QLabel(this);
    LNome->setObjectName(QStringLiteral("LNome"));
    auto* lSen = new QLabel(QStringLiteral("Nova Senha"), this);
    GSen = widgets::campoSenha(this, QStringLiteral("GSen"));
    lSen->setBuddy(GSen);
    BConf = widgets::botao(this, QStringLiteral("BConf"), QStringLiteral("&Confirma"));
    BSai = widgets::botao(this, QStringLiteral("BSai"), QStringLiteral("&Saída"));

    grid->addWidget(lUsu, 0, 0);
    grid->addWidget(GUsu, 0, 1);
    grid->addWidget(LNome, 1, 1);
    grid->addWidget(lSen, 2, 0);
    grid->addWidget(GSen, 2, 1);
    grid->addLayout(widgets::botoesADireita({BConf, BSai}), 3, 0, 1, 2);
    GUsu->setMinimumWidth(200);

    // Tab order starts at the password field, since the login field is disabled.
    setTabOrder(GSen, BConf);
    setTabOrder(BConf, BSai);

    connect(BConf, &QPushButton::clicked, this, &TFZEL_TrocaSenha::BConfClick);
    connect(BSai, &QPushButton::clicked, this, &TFZEL_TrocaSenha::BSaiClick);
    widgets::installFocusKeys(this);
}

void TFZEL_TrocaSenha::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Runs on each show the application causes, so the form is reloaded from the database every
    // time the dialog is opened again.
    if (e->spontaneous()) return;
    widgets::centraNaTela(*this);
    FormShow();
}

void TFZEL_TrocaSenha::FormShow() {
    data::Query q(conn_, QStringLiteral("select * from ZEL_USUARIO Where COD_USUARIO=:Usu"));
    q.setParam(QStringLiteral("Usu"), usuario_);
    q.open();
    if (!q.eof()) {
        LNome->setText(q.asString(QStringLiteral("NOME")));
        GUsu->setText(q.asString(QStringLiteral("N_USUARIO")));
        // the stored password can be offered only while it is still in clear
        const QString guardada = q.asString(QStringLiteral("SENHA"));
        GSen->setText(data::isPasswordHash(guardada) ? QString() : guardada);
    }
    q.close();
    // The offered text is selected, so typing replaces it.
    GSen->selectAll();
    GSen->setFocus();
}

void TFZEL_TrocaSenha::BConfClick() {
    const QString senha = GSen->text();
    if (senha.isEmpty()) {
        widgets::showMessage(QStringLiteral("Atenção: Senha inválida !!!"));
        return;
    }
    // The row is read again here rather than reusing what FormShow read.
    data::Dataset ds(&conn_);
    ds.setSql(QStringLiteral("SELECT * FROM ZEL_USUARIO Where COD_USUARIO=:Usu"));
    ds.setParam(QStringLiteral("Usu"), usuario_);
    ds.open();
    // a password is stored whole or not at all
    const int maximo = ds[QStringLiteral("SENHA")].size();
    // A field size of 0 skips this check. With size 20, a 21-character password is refused; the
    // length measured is that of the typed text.
    if (maximo > 0 && senha.size() > maximo) {
        widgets::showMessage(QStringLiteral("Atenção: A senha pode ter no máximo %1 caracteres !!!").arg(maximo));
        GSen->setFocus();
        return;
    }
    // Only applies when the opener set senhaConhecida; it compares the new password with the login
    // shown in GUsu.
    if (senhaConhecida && senha == GUsu->text()) {
        widgets::showMessage(QStringLiteral("Atenção: A nova senha não pode ser igual ao login !!!"));
        GSen->setFocus();
        return;
    }
    // the user may have been removed meanwhile: never create a row here
    if (ds.isEmpty()) {
        widgets::showMessage(QStringLiteral("Atenção: Usuário não encontrado !!!"));
        return;
    }
    ds.edit();
    ds[QStringLiteral("N_USUARIO")].setValue(GUsu->text());
    // The password is stored only as hashPassword(senha); the plain text is never written.
    ds[QStringLiteral("SENHA")].setValue(data::hashPassword(senha));
    ds.post();
    widgets::showMessage(QStringLiteral("Nova senha gravada !!!"));
    accept();
}

void TFZEL_TrocaSenha::BSaiClick() { reject(); }

} // namespace acesso
