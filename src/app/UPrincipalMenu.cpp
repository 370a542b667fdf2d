// The main menu of TFPrincipal. The order, the nesting and the object names of the
// entries matter: the menu registry of the access control is built from them.
#include "app/Figuras.h"
#include "app/UPrincipal.h"
#include <QIcon>
#include <QMenu>
#include <QMenuBar>

namespace {

// Adds an entry to menu, sets its object name and sets an icon only when one is given. It returns
// the action so criaMenu can keep it in the matching member.
QAction* entrada(QMenu* menu, const char* nome, const QString& titulo, const QIcon& icone = QIcon()) {
    QAction* a = menu->addAction(titulo);
    a->setObjectName(QLatin1String(nome));
    if (!icone.isNull()) a->setIcon(icone);
    return a;
}

// A submenu: the entry (its QAction) carries the name; the menu widget under it
// carries the name + "_menu".
template <typename Pai>
QMenu* submenu(Pai* pai, QWidget* dono, const char* nome, const QString& titulo, QAction*& acao) {
    // dono owns the QMenu and deletes it, and can differ from pai: Cheques Recebidos is added to
    // Movimentação but owned by the menu bar.
    auto* m = new QMenu(titulo, dono);
    m->setObjectName(QLatin1String(nome) + QStringLiteral("_menu"));
    // acao receives the entry's QAction, so members such as Movimentao1 point at the entry, not
    // the QMenu. ligaJanelas reaches the QMenu through menu().
    acao = m->menuAction();
    acao->setObjectName(QLatin1String(nome));
    pai->addMenu(m);
    return m;
}

} // namespace

// Builds the four top menus in display order and stores every action in its member before calling
// ligaJanelas, which connects to those members.
void TFPrincipal::criaMenu() {
    QMenuBar* barra = menuBar();
    barra->setObjectName(QStringLiteral("MainMenu1"));
    // Each icon is made once at 16×16 and shared by every entry of its menu.
    const QIcon relatorio(app::figura(QStringLiteral(":/icons/relatorio.svg"), QSize(16, 16)));
    const QIcon administracao(app::figura(QStringLiteral(":/icons/administracao.svg"), QSize(16, 16)));

    QMenu* cad = submenu(barra, barra, "Cadastros1", QStringLiteral("&Cadastros"), Cadastros1);
    Bancos1 = entrada(cad, "Bancos1", QStringLiteral("&Bancos"));
    Agncias1 = entrada(cad, "Agncias1", QStringLiteral("&Agências"));
    iposdeDocumento1 = entrada(cad, "iposdeDocumento1", QStringLiteral("&Tipos de Documento "));
    LanamentosPadres1 = entrada(cad, "LanamentosPadres1", QStringLiteral("&Lançamentos Padrões"));
    Histricos1 = entrada(cad, "Histricos1", QStringLiteral("&Históricos"));
    ResumodasMovimentaes1 = entrada(cad, "ResumodasMovimentaes1", QStringLiteral("&Resumo das Movimentações"));
    Parmetros1 = entrada(cad, "Parmetros1", QStringLiteral("&Parâmetros"));

    QMenu* mov = submenu(barra, barra, "Movimentao1", QStringLiteral("&Movimentação"), Movimentao1);
    MovimentaoBancria1 = entrada(mov, "MovimentaoBancria1", QStringLiteral("&Movimentação Bancária"));
    AtualizaLanamentosPadres1 =
        entrada(mov, "AtualizaLanamentosPadres1", QStringLiteral("&Atualiza Lançamentos Padrões"));
    LanamentoemParcelas1 = entrada(mov, "LanamentoemParcelas1", QStringLiteral("&Lançamento em Parcelas"));
    // Cheques Recebidos sits inside Movimentação, so its two entries, Manutenção de Feriados
    // included, are one level deeper than their siblings.
    QMenu* chq = submenu(mov, barra, "ChequesRecebidos1", QStringLiteral("&Cheques Recebidos"), ChequesRecebidos1);
    ManutenodeCheques1 = entrada(chq, "ManutenodeCheques1", QStringLiteral("&Manutenção de Cheques"));
    ManutenodeFeriados1 = entrada(chq, "ManutenodeFeriados1", QStringLiteral("Manutenção de &Feriados"));

    QMenu* rel = submenu(barra, barra, "Relatrios1", QStringLiteral("&Relatórios"), Relatrios1);
    Extrato1 = entrada(rel, "Extrato1", QStringLiteral("&Extrato"), relatorio);
    ExtratoporContas1 = entrada(rel, "ExtratoporContas1", QStringLiteral("Extrato por &Contas"), relatorio);
    Disponibilidades1 = entrada(rel, "Disponibilidades1", QStringLiteral("&Disponibilidades"), relatorio);
    RelaodeBancos1 = entrada(rel, "RelaodeBancos1", QStringLiteral("&Relação por Tipo de Documento"), relatorio);
    otaispTDocumento1 = entrada(rel, "otaispTDocumento1", QStringLiteral("&Totais por Tipo de Documento"), relatorio);
    RelEvoluoDespesasResumido1 =
        entrada(rel, "RelEvoluoDespesasResumido1", QStringLiteral("Rel.E&volução Despesas-Resumido"), relatorio);
    RelEvoluoDespesasDetalhado1 =
        entrada(rel, "RelEvoluoDespesasDetalhado1", QStringLiteral("Rel.Ev&olução Despesas-Detalhado"), relatorio);

    QMenu* adm = submenu(barra, barra, "Administrao1", QStringLiteral("&Administração"), Administrao1);
    ControledeUsurios1 =
        entrada(adm, "ControledeUsurios1", QStringLiteral("&Controle de Usuários"), administracao);
    rocadeUsurio1 = entrada(adm, "rocadeUsurio1", QStringLiteral("&Troca de Senha"), administracao);
    WebTeste1 = entrada(adm, "WebTeste1", QStringLiteral("WebTeste"), administracao);
    CopiadeSeguranca1 = entrada(adm, "CopiadeSeguranca1", QStringLiteral("Cópia de &Segurança"), administracao);

    // Only these three Administração entries are connected here; Controle de Usuários and the
    // other menus are connected in ligaJanelas.
    connect(rocadeUsurio1, &QAction::triggered, this, &TFPrincipal::rocadeUsurio1Click);
    connect(WebTeste1, &QAction::triggered, this, &TFPrincipal::WebTeste1Click);
    connect(CopiadeSeguranca1, &QAction::triggered, this, &TFPrincipal::CopiadeSeguranca1Click);
    ligaJanelas();
}
