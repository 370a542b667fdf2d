#include "access/UZEL_Cont_Acessos.h"
#include "access/UZEL_Cons_Usuario.h"
#include "platform/data/Dataset.h"
#include "platform/data/Query.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/Messages.h"
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace acesso {

TFZEL_Cont_Acessos::TFZEL_Cont_Acessos(data::Connection& c, QWidget* parent)
    : JanelaAcessos(c, parent, QStringLiteral("Controle de Acessos do Usuário"), QStringLiteral("Usuário"),
                    QStringLiteral("CTDoc")) {
    setObjectName(QStringLiteral("FZEL_Cont_Acessos"));
    CTDoc = botaoBusca;
    setTabOrder(GUsu, CTDoc);
    setTabOrder(CTDoc, BGrava);
    setTabOrder(BGrava, BSai);
    setTabOrder(BSai, DBGrid1);
    connect(CTDoc, &QPushButton::clicked, this, widgets::guarded([this] { CTDocClick(); }));
    // leaving the code with a new value loads that user
    connect(GUsu, &QLineEdit::editingFinished, this, widgets::guarded([this] {
                if (codigoDigitado() != usuario_) carregaUsuario();
            }));
}

void TFZEL_Cont_Acessos::CTDocClick() {
    TFZEL_Cons_Usuario FZEL_Cons_Usuario(conn_, this);
    if (widgets::showModal(FZEL_Cons_Usuario) != QDialog::Accepted || FZEL_Cons_Usuario.codigoEscolhido() <= 0)
        return;
    GUsu->setText(QString::number(FZEL_Cons_Usuario.codigoEscolhido()));
    carregaUsuario();
    GUsu->setFocus();
}

void TFZEL_Cont_Acessos::carregaUsuario() {
    LUsu->clear();
    usuario_ = perfil_ = 0;
    esvaziaLista();
    const int codigo = codigoDigitado();
    if (codigo <= 0) return;
    data::Query q(conn_, QStringLiteral("SELECT * FROM ZEL_USUARIO\nWhere Cod_USUARIO=:USUARIO"));
    q.setParam(QStringLiteral("USUARIO"), codigo);
    q.open();
    if (q.eof()) {
        GUsu->setFocus();
        return;
    }
    LUsu->setText(q.asString(QStringLiteral("NOME")));
    const int perfil = q.asInt(QStringLiteral("COD_PERFIL"));
    q.close();
    usuario_ = codigo;
    perfil_ = perfil;
    carregaLista(perfil_, usuario_, concedidos(perfil_, 0), concedidos(perfil_, usuario_));
}

void TFZEL_Cont_Acessos::recarrega() {
    if (usuario_ <= 0) return;
    GUsu->setText(QString::number(usuario_));
    carregaUsuario();
}

// An entry the profile grants cannot be taken from one of its users here; taking the
// user's own grant away shows what is left: the profile's grant, or none.
void TFZEL_Cont_Acessos::DBGrid1DblClick() {
    if (!Lista->isActive() || Lista->isEmpty()) return;
    const QString estado = (*Lista)[QStringLiteral("Acesso")].asString();
    QString novo;
    if (estado == estadoBloqueado()) novo = estadoLiberadoUsuario();
    else if (estado == estadoLiberadoUsuario())
        novo = (*Lista)[QStringLiteral("LIBERA_PERFIL")].asString() == QLatin1String("S") ? estadoLiberadoPerfil()
                                                                                         : estadoBloqueado();
    else return;
    Lista->edit();
    (*Lista)[QStringLiteral("Acesso")].setValue(novo);
    Lista->post();
}

// The grants shown are written only for the user they were read for: a code typed
// and not yet loaded (Alt+G straight from the code) loads that user and writes nothing.
void TFZEL_Cont_Acessos::BGravaClick() {
    if (codigoDigitado() != usuario_) {
        carregaUsuario();
        widgets::showMessage(usuario_ > 0
                                 ? QStringLiteral("Os acessos do usuário digitado foram carregados; confira e grave de novo.")
                                 : QStringLiteral("Usuário não encontrado; nada foi gravado."));
        return;
    }
    if (usuario_ <= 0) return;
    gravaConcessoes(perfil_, usuario_, estadoLiberadoUsuario());
}

} // namespace acesso
