#include "platform/widgets/FocusKeys.h"
#include "platform/widgets/DBGrid.h"
#include "platform/widgets/Foco.h"
#include "platform/widgets/Rotulos.h"
#include <QAbstractButton>
#include <QApplication>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QButtonGroup>
#include <QChildEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>
#include <QWidget>

namespace widgets {

namespace {

bool insideItemView(const QWidget* w) {
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<const QAbstractItemView*>(p)) return true;
    return false;
}

bool isMultiLine(const QWidget* w) {
    return qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w);
}

bool usesArrows(const QWidget* w) { return isMultiLine(w) || qobject_cast<const QAbstractItemView*>(w); }

const char* const kPassEnterOn = "quelto_passEnterOn";

// one of exclusive choices that is not the chosen one, while another is chosen
bool unchosenChoice(const QWidget* w) {
    const auto* b = qobject_cast<const QAbstractButton*>(w);
    if (!b || !b->isCheckable() || b->isChecked()) return false;
    if (const QButtonGroup* g = b->group()) return g->exclusive() && g->checkedButton();
    if (!b->autoExclusive() || !b->parentWidget()) return false;
    for (const QAbstractButton* o : b->parentWidget()->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
        if (o != b && o->autoExclusive() && o->isChecked()) return true;
    return false;
}

bool takesTabFocus(const QWidget* w, const QWidget* window) {
    return w->window() == window && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() &&
           w->isVisibleTo(window) && !insideItemView(w) && !unchosenChoice(w);
}

// a grid: Enter goes to the next column, then to the first column of the next row
void nextCell(QAbstractItemView* view) {
    QAbstractItemModel* m = view->model();
    if (!m) return;
    QModelIndex i = view->currentIndex();
    if (!i.isValid()) {
        if (m->rowCount() > 0 && m->columnCount() > 0) view->setCurrentIndex(m->index(0, 0));
        return;
    }
    int row = i.row(), col = i.column() + 1;
    if (col >= m->columnCount()) {
        col = 0;
        if (row + 1 < m->rowCount()) ++row;
    }
    view->setCurrentIndex(m->index(row, col));
}

} // namespace

FocusKeys::FocusKeys(QWidget* window, bool arrows) : QObject(window), window_(window), arrows_(arrows) {
    nomeiaControlesAoMostrar();
    watch(window);
}

void passEnterOn(QAbstractButton* button) { button->setProperty(kPassEnterOn, true); }

void FocusKeys::watch(QWidget* w) {
    w->installEventFilter(this);
    for (QWidget* c : w->findChildren<QWidget*>()) c->installEventFilter(this);
}

QWidget* FocusKeys::moveFocus(QWidget* from, bool forward) {
    if (!from) return nullptr;
    QWidget* window = from->window();
    QWidget* w = from;
    for (;;) {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == from) return nullptr;
        // a composite control (a date edit around its text field) is not the next one
        if (w->isAncestorOf(from)) continue;
        // nor a part of it (the text field inside a spin box, whose focus goes to the box)
        if (from->isAncestorOf(w)) continue;
        if (takesTabFocus(w, window)) break;
    }
    w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return w;
}

bool FocusKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ChildAdded) {
        auto* ce = static_cast<QChildEvent*>(event);
        if (ce->child()->isWidgetType()) watch(static_cast<QWidget*>(ce->child()));
        return false;
    }
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
    auto* ke = static_cast<QKeyEvent*>(event);
    auto* w = static_cast<QWidget*>(watched);
    // the window sees the keys of its controls only when they pass them on; act on the
    // control itself, and leave the editors inside grids to their grid
    if (w->window() != window_ || insideItemView(w)) return false;
    // a key an editor inside a grid passed on to the window belongs to the grid
    if (w == window_ && window_->focusWidget() && insideItemView(window_->focusWidget())) return false;
    const Qt::KeyboardModifiers mods = ke->modifiers() & ~Qt::KeypadModifier;
    if (mods != Qt::NoModifier) return false;
    const int key = ke->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (isMultiLine(w)) return false;
        if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
            // an Enter an open cell editor passed on is the grid's own business
            if (QApplication::focusWidget() && QApplication::focusWidget() != view) return false;
            // in a list a double click chooses from, Enter chooses the current row
            if (auto* grid = qobject_cast<DBGrid*>(view);
                grid && grid->isReadOnly() && grid->choosesByDoubleClick() && view->currentIndex().isValid()) {
                emit view->doubleClicked(view->currentIndex());
                return true;
            }
            nextCell(view);
            return true;
        }
        if ((qobject_cast<QPushButton*>(w) || qobject_cast<QToolButton*>(w)) && !w->property(kPassEnterOn).toBool()) {
            static_cast<QAbstractButton*>(w)->click();
            return true;
        }
        if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->view() && combo->view()->isVisible())
            return false;  // Enter chooses in an open drop-down list
        moveFocus(w == window_ ? window_->focusWidget() : w, true);
        return true;
    }
    if (arrows_ && (key == Qt::Key_Down || key == Qt::Key_Up) && !usesArrows(w) && w != window_) {
        // the text field inside a spin box or an editable drop-down moves as its control
        QWidget* from = w;
        if (w->parentWidget() && (qobject_cast<QAbstractSpinBox*>(w->parentWidget()) ||
                                  qobject_cast<QComboBox*>(w->parentWidget())))
            from = w->parentWidget();
        moveFocus(from, key == Qt::Key_Down);
        return true;
    }
    return false;
}

FocusKeys* installFocusKeys(QWidget* window, bool arrows) { return new FocusKeys(window, arrows); }

} // namespace widgets
