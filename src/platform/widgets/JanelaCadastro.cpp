/*
 * Builds the register dialog with the navigator above a grid that stretches to fill the rest. On
 * its first own show it runs FormShow, widens itself to fit the grid's columns, centres over its
 * opener and gives the grid the focus if nothing else holds it. On closing, done() first settles a
 * row still in edit through resolvePendente. Bars from barra() or addBar() go in at index 0 of the
 * vertical layout, above the navigator.
 */
#include "platform/widgets/JanelaCadastro.h"
#include "platform/data/Dataset.h"
#include "platform/widgets/FocusKeys.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/Messages.h"
#include "platform/widgets/Posicao.h"
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QShowEvent>
#include <QVBoxLayout>

namespace widgets {

void centraSobre(QWidget& janela, const QWidget* dono) {
    // Takes the opener's top-level window, so passing any child widget of it still centres over
    // the whole window.
    const QWidget* w = dono ? dono->window() : nullptr;
    // With no opener, or one that is hidden, there is no frame worth centring on, so the screen is
    // used.
    if (!w || !w->isVisible()) {
        centraNaTela(janela);
        return;
    }
    // The frame is used rather than the client size. Example: opener centre (600,400) and a
    // 720x460 frame put the frame's top-left at (240,170).
    const QRect f = janela.frameGeometry();
    janela.move(w->frameGeometry().center() - QPoint(f.width() / 2, f.height() / 2));
}

JanelaCadastro::JanelaCadastro(QWidget* parent, const QString& caption, DBNavigator::Buttons buttons)
    : QDialog(parent) {
    setWindowTitle(caption);
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(4, 4, 4, 4);
    layout_->setSpacing(4);
    DBNavigator1 = new DBNavigator(this, buttons);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    DBGrid1 = new DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    layout_->addWidget(DBNavigator1);
    layout_->addWidget(DBGrid1, 1);
    installFocusKeys(this);
    // Starting size; ajustaLargura on first show can only widen it, never narrow it.
    resize(720, 460);
}

QHBoxLayout* JanelaCadastro::barra() {
    // Made on first call. Because it is inserted at index 0, a bar added later through addBar ends
    // up above it.
    if (!barra_) {
        barra_ = new QHBoxLayout;
        barra_->setContentsMargins(0, 0, 0, 0);
        layout_->insertLayout(0, barra_);
    }
    return barra_;
}

void JanelaCadastro::addBar(QWidget* bar) { layout_->insertWidget(0, bar); }

void JanelaCadastro::setDataset(data::Dataset* ds, const QList<GridColumn>& columns) {
    // The grid and the navigator must share one dataset, since resolvePendente reads it back from
    // the grid.
    DBGrid1->setDataset(ds, columns);
    DBNavigator1->setDataset(ds);
}

bool JanelaCadastro::resolvePendente() {
    data::Dataset* ds = DBGrid1->dataset();
    // Nothing pending (no dataset, inactive, or not in edit) lets the window close at once.
    if (!ds || !ds->isActive() || !ds->isEditing()) return true;
    // Discard mode cancels and closes even if the cancel fails; guard only shows the error.
    if (aoFechar == Pendente::Descarta) {
        guard([&] { ds->cancel(); });
        return true;
    }
    // A post counts only if it does not throw and also leaves the dataset out of edit.
    if (guard([&] { ds->post(); }) && !ds->isEditing()) return true;
    // No is the default button, so Enter or Escape keeps the window open with the row intact.
    if (!askYesNo(QStringLiteral("O registro em edição não foi gravado.\nFechar a janela e descartar as alterações?"),
                  QString(), false))
        return false;
    guard([&] { ds->cancel(); });
    return true;
}

void JanelaCadastro::done(int r) {
    // accept(), reject() and a close all end here; returning without calling QDialog::done keeps
    // the dialog open.
    if (!resolvePendente()) return;
    QDialog::done(r);
}

// Wide enough for every column of the grid, as far as the screen allows.
void JanelaCadastro::ajustaLargura() {
    // Width the grid needs besides its columns: row header, the frame on both sides, the vertical
    // scroll bar, and 4 px of slack.
    int colunas = DBGrid1->verticalHeader()->width() + 2 * DBGrid1->frameWidth() +
                  DBGrid1->verticalScrollBar()->sizeHint().width() + 4;
    for (int c = 0; c < DBGrid1->horizontalHeader()->count(); ++c) colunas += DBGrid1->columnWidth(c);
    // The space the dialog adds around the grid; at least 8 px is assumed below.
    const int margens = width() - DBGrid1->width();
    int maximo = 1200;
    // 95% of the screen's available width. Example: 1366 gives 1297; with no screen the cap is
    // 1200.
    if (QScreen* s = screen()) maximo = s->availableGeometry().width() * 95 / 100;
    const int alvo = std::min(maximo, colunas + std::max(margens, 8));
    // Only grows. Example: columns needing 950 plus 8 of margin give 958, which is more than 720,
    // so the width becomes 958.
    if (alvo > width()) resize(alvo, height());
}

void JanelaCadastro::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Runs once; spontaneous shows from the window system, such as restoring from minimised, are
    // skipped.
    if (shown_ || e->spontaneous()) return;
    shown_ = true;
    // Runs before the width adjustment, so columns set up by FormShow are counted; guard keeps its
    // errors from leaving showEvent.
    guard([this] { FormShow(); });
    ajustaLargura();
    // Centring comes after widening, so the final frame size is what gets centred.
    centraSobre(*this, parentWidget());
    // the control the window chose to start in keeps the focus; otherwise the grid
    QWidget* escolhido = focusWidget();
    if (!escolhido || !isAncestorOf(escolhido)) DBGrid1->setFocus();
}

} // namespace widgets
