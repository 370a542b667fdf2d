/*
 * Edits the grants of one profile on the shared grants window. A code typed in GUsu or picked
 * through BUsu loads the profile in GUsuExit, which fills the list from the profile's own grants.
 * Libera and Bloqueia set every row, a double click switches a branch through trocaRamo, and Grava
 * writes the rows that hold the profile-granted state. perfil_ names the loaded profile (0 for
 * none) and guards the write; lido_ keeps an unchanged code from reloading, which would drop
 * unsaved edits in the list.
 */
#include "access/UZEL_Cont_Perfil.h"
#include "access/UZEL_Cons_Perfil.h"
#include "platform/data/Dataset.h"
#include "platform/data/Query.h"
#include "platform/widgets/Controles.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/Messages.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace acesso {

TFZEL_Cont_Perfil::TFZEL_Cont_Perfil(data::Connection& c, QWidget* parent)
    : JanelaAcessos(c, parent, QStringLiteral("Controle de Acessos do Perfil"), QStringLiteral("Perfil"),
                    QStringLiteral("BUsu")) {
    setObjectName(QStringLiteral("FZEL_Cont_Perfil"));
    BUsu = botaoBusca;
    BLibera = widgets::botao(Panel1, QStringLiteral("BLibera"), QStringLiteral("&Libera"));
    BBloqueia = widgets::botao(Panel1, QStringLiteral("BBloqueia"), QStringLiteral("&Bloqueia"));
    botoes->addWidget(BLibera);
    botoes->addWidget(BBloqueia);
    setTabOrder(GUsu, BUsu);
    setTabOrder(BUsu, BLibera);
    setTabOrder(BLibera, BBloqueia);
    setTabOrder(BBloqueia, BGrava);
    setTabOrder(BGrava, BSai);
    setTabOrder(BSai, DBGrid1);

    // leaving the code with a new value loads that profile
    connect(GUsu, &QLineEdit::editingFinished, this, widgets::guarded([this] {
                if (GUsu->text() != lido_) GUsuExit();
            }));
    connect(BUsu, &QPushButton::clicked, this, widgets::guarded([this] { BUsuClick(); }));
    connect(BLibera, &QPushButton::clicked, this, widgets::guarded([this] { BLiberaClick(); }));
    connect(BBloqueia, &QPushButton::clicked, this, widgets::guarded([this] { BBloqueiaClick(); }));
}

// A code that is no profile empties the list: what is shown is always the list of
// the profile named beside the code, and Grava never writes for another one.
void TFZEL_Cont_Perfil::GUsuExit() {
    // Recorded first, so a code that finds no profile is not looked up again when focus leaves the
    // unchanged field.
    lido_ = GUsu->text();
    LUsu->clear();
    // Cleared before the lookup, so if the code is not found, Grava finds perfil_ at 0 and writes
    // nothing.
    perfil_ = 0;
    esvaziaLista();
    const int codigo = codigoDigitado();
    if (codigo <= 0) return;
    data::Query q(conn_, QStringLiteral("SELECT * FROM ZEL_PERFIL\nWhere Cod_perfil=:Perfil"));
    q.setParam(QStringLiteral("Perfil"), codigo);
    q.open();
    if (q.eof()) {
        GUsu->setFocus();
        return;
    }
    LUsu->setText(q.asString(QStringLiteral("DESCRICAO")));
    q.close();
    perfil_ = codigo;
    // User 0 and an empty second set: only the profile's own grants are shown.
    carregaLista(perfil_, 0, concedidos(perfil_, 0), {});
}

void TFZEL_Cont_Perfil::recarrega() {
    if (perfil_ > 0) GUsuExit();
}

void TFZEL_Cont_Perfil::BUsuClick() {
    TFZEL_Cons_Perfil FZEL_Cons_Perfil(conn_, this);
    // A cancelled search or a non-positive code leaves the field and the list as they were.
    if (widgets::showModal(FZEL_Cons_Perfil) != QDialog::Accepted || FZEL_Cons_Perfil.codigoEscolhido() <= 0) return;
    GUsu->setText(QString::number(FZEL_Cons_Perfil.codigoEscolhido()));
    GUsuExit();
}

void TFZEL_Cont_Perfil::todas(const QString& estado) {
    if (!Lista->isActive() || Lista->isEmpty()) return;
    // The current row is remembered and the grid updates are held off while every row is
    // rewritten. The catch turns them back on before rethrowing, so a failed post does not leave
    // the grid frozen.
    const int atual = Lista->recNo();
    Lista->disableControls();
    try {
        for (Lista->first(); !Lista->eof(); Lista->next()) {
            Lista->edit();
            (*Lista)[QStringLiteral("Acesso")].setValue(estado);
            Lista->post();
        }
        Lista->setRecNo(atual);
    } catch (...) {
        Lista->enableControls();
        throw;
    }
    Lista->enableControls();
}

void TFZEL_Cont_Perfil::BLiberaClick() { todas(estadoLiberadoPerfil()); }

void TFZEL_Cont_Perfil::BBloqueiaClick() { todas(estadoBloqueado()); }

void TFZEL_Cont_Perfil::DBGrid1DblClick() { trocaRamo(*Lista); }

void TFZEL_Cont_Perfil::BGravaClick() {
    if (perfil_ <= 0) return;
    // Rows holding the profile-granted state are what gets written for profile perfil_ with user
    // 0.
    gravaConcessoes(perfil_, 0, estadoLiberadoPerfil());
}

} // namespace acesso
