/*
 * Base search dialog. A subclass supplies the statement through instrucao and the grid columns
 * through colunas. Each search sets that statement for the chosen order, binds :PESQ from the
 * upper-cased text and reopens the read-only dataset. An event filter on every child widget,
 * including ones added later, turns Enter into a search or a click on the button it hits. On first
 * show the dialog centres itself and runs a search. A double click stores the code column's value
 * and accepts; Saída clears it and rejects.
 */
#include "access/Consulta.h"
#include "access/GrupoOrdem.h"
#include "platform/data/Dataset.h"
#include "platform/widgets/Controles.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/JanelaCadastro.h"
#include <QChildEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace acesso {

JanelaConsulta::JanelaConsulta(data::Connection& c, QWidget* parent, const QString& titulo, const QString& rotulo,
                               const QString& campoCodigo)
    : QDialog(parent), campoCodigo_(campoCodigo) {
    setWindowTitle(titulo);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    FDQuery = new data::Dataset(&c, this);
    FDQuery->setObjectName(QStringLiteral("FDQuery"));
    FDQuery->readOnly = true;

    Panel1 = new widgets::SearchBar(this, rotulo, QStringLiteral("BUSCA"));
    Panel1->setObjectName(QStringLiteral("Panel1"));
    GDes = Panel1->GDes;
    BBusca = Panel1->BBusca;
    BSai = widgets::botao(Panel1, QStringLiteral("BSai"), QStringLiteral("&Saída"));
    Panel1->row->addWidget(BSai);
    DBNavigator1 = new widgets::DBNavigator(Panel1, widgets::DBNavigator::Moves | (1u << widgets::DBNavigator::Refresh));
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    Panel1->row->addWidget(DBNavigator1);

    ROrd = new GrupoOrdem(QStringLiteral("Ordem"), {QStringLiteral("Alfabética"), QStringLiteral("Código ")}, this);
    ROrd->setObjectName(QStringLiteral("ROrd"));
    DBGrid1 = new widgets::DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setReadOnly(true);
    DBGrid1->setRowSelect(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(Panel1);
    auto* ordem = new QHBoxLayout;
    ordem->addWidget(ROrd);
    ordem->addStretch();
    layout->addLayout(ordem);
    layout->addWidget(DBGrid1, 1);

    connect(Panel1, &widgets::SearchBar::search, this, widgets::guarded([this] { BBuscaClick(); }));
    connect(ROrd, &GrupoOrdem::clicked, this, widgets::guarded([this] { BBuscaClick(); }));
    connect(BSai, &QPushButton::clicked, this, [this] { BSaiClick(); });
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, widgets::guarded([this] { DBGrid1DblClick(); }));
    // Runs last, so every widget already built gets the filter; later ones arrive through
    // ChildAdded.
    vigia(this);
    resize(640, 420);
}

void JanelaConsulta::colunas(const QList<widgets::GridColumn>& cols) {
    DBGrid1->setDataset(FDQuery, cols);
    DBNavigator1->setDataset(FDQuery);
}

// Enter in any control of the dialog searches (a button it is on is pressed instead).
void JanelaConsulta::vigia(QWidget* w) {
    w->installEventFilter(this);
    for (QWidget* c : w->findChildren<QWidget*>()) c->installEventFilter(this);
}

bool JanelaConsulta::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ChildAdded) {
        auto* ce = static_cast<QChildEvent*>(event);
        // Widgets added after construction get the filter too; false lets the event go on.
        if (ce->child()->isWidgetType()) vigia(static_cast<QWidget*>(ce->child()));
        return false;
    }
    if (event->type() != QEvent::KeyPress) return false;
    auto* ke = static_cast<QKeyEvent*>(event);
    // Only a bare Return or Enter counts. The keypad flag is masked out so keypad Enter works;
    // Shift, Ctrl and the like pass through.
    if ((ke->key() != Qt::Key_Return && ke->key() != Qt::Key_Enter) ||
        (ke->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    // Enter on a button presses that button, so Enter on Saída closes rather than searches.
    // Returning true keeps QDialog from also handling the key.
    if (auto* b = qobject_cast<QPushButton*>(watched)) {
        b->click();
        return true;
    }
    widgets::guard([this] { BBuscaClick(); });
    return true;
}

void JanelaConsulta::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Setup runs only on the first show that is not spontaneous, so restoring a minimised window
    // does not search again.
    if (mostrada_ || e->spontaneous()) return;
    mostrada_ = true;
    widgets::centraSobre(*this, parentWidget());
    widgets::guard([this] { FormShow(); });
}

void JanelaConsulta::FormShow() {
    BBuscaClick();
    GDes->selectAll();
    GDes->setFocus();
}

void JanelaConsulta::BBuscaClick() {
    // Index 1 is "Código"; any other index orders alphabetically.
    FDQuery->setSql(instrucao(ROrd->itemIndex() != 1));
    FDQuery->setParam(QStringLiteral("PESQ"), widgets::SearchBar::likeAnywhere(GDes->text().toUpper()));
    FDQuery->open();
}

void JanelaConsulta::DBGrid1DblClick() {
    // With no rows nothing is chosen and the dialog stays open.
    if (!FDQuery->isActive() || FDQuery->isEmpty()) return;
    escolhido_ = FDQuery->field(campoCodigo_).asInt();
    // A code of 0 or less does not close the dialog.
    if (escolhido_ > 0) accept();
}

void JanelaConsulta::BSaiClick() {
    // After a cancel, codigoEscolhido reads 0.
    escolhido_ = 0;
    reject();
}

} // namespace acesso
