/*
 * Builds the access-control dialog: a menu bar with four actions over a centred picture label.
 * Each action opens one editor as a modal window owned by this dialog, over the shared connection.
 * The users' editor also receives usuarioConectado.
 */
#include "access/UZEL_Principal.h"
#include "access/UZEL_CadPerfil.h"
#include "access/UZEL_CadUsuario.h"
#include "access/UZEL_Cont_Acessos.h"
#include "access/UZEL_Cont_Perfil.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/JanelaCadastro.h"
#include "platform/widgets/Messages.h"
#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QShowEvent>
#include <QVBoxLayout>

namespace acesso {

namespace {
// The window lives on the stack, so each menu pick gets a new window, destroyed when its modal run
// returns.
template <typename Janela>
void abre(data::Connection& c, QWidget* dono) {
    Janela janela(c, dono);
    widgets::showModal(janela);
}
} // namespace

TFZEL_Principal::TFZEL_Principal(data::Connection& c, QWidget* parent) : QDialog(parent), conn_(c) {
    setObjectName(QStringLiteral("FZEL_Principal"));
    setWindowTitle(QStringLiteral("Controle de Acessos"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    // Adds a top-level action straight to the menu bar and gives it an object name.
    const auto entrada = [this](const char* nome, const QString& titulo) {
        QAction* a = MainMenu1->addAction(titulo);
        a->setObjectName(QLatin1String(nome));
        return a;
    };
    Perfil1 = entrada("Perfil1", QStringLiteral("&Perfil"));
    Usurio1 = entrada("Usurio1", QStringLiteral("&Usuário"));
    Perfil2 = entrada("Perfil2", QStringLiteral("Acessos do &Perfil"));
    Usurio2 = entrada("Usurio2", QStringLiteral("Acessos do &Usuário"));

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setAutoFillBackground(true);
    Image1->setBackgroundRole(QPalette::Base);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The menu bar sits above the layout's contents, and the picture takes all the remaining
    // space.
    layout->setMenuBar(MainMenu1);
    layout->addWidget(Image1, 1);

    connect(Perfil1, &QAction::triggered, this, widgets::guarded([this] { Perfil1Click(); }));
    connect(Usurio1, &QAction::triggered, this, widgets::guarded([this] { Usurio1Click(); }));
    connect(Perfil2, &QAction::triggered, this, widgets::guarded([this] { Perfil2Click(); }));
    connect(Usurio2, &QAction::triggered, this, widgets::guarded([this] { Usurio2Click(); }));
    resize(560, 380);
}

void TFZEL_Principal::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Centres over the parent only on the first show that the application itself caused; shows
    // reported by the window system, such as a restore, are ignored.
    if (mostrada_ || e->spontaneous()) return;
    mostrada_ = true;
    widgets::centraSobre(*this, parentWidget());
}

void TFZEL_Principal::Perfil1Click() { abre<TFZEL_CadPerfil>(conn_, this); }
// Built here rather than through abre so the signed-in user can be passed on before the window is
// shown.
void TFZEL_Principal::Usurio1Click() {
    TFZEL_CadUsuario janela(conn_, this);
    janela.usuarioConectado = usuarioConectado;
    widgets::showModal(janela);
}
void TFZEL_Principal::Perfil2Click() { abre<TFZEL_Cont_Perfil>(conn_, this); }
void TFZEL_Principal::Usurio2Click() { abre<TFZEL_Cont_Acessos>(conn_, this); }

} // namespace acesso
