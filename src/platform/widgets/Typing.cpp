#include "platform/widgets/Typing.h"
#include "platform/widgets/Rotulos.h"
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QPointer>
#include <QWidget>

namespace widgets {

HoldsTyping::HoldsTyping() {
    commitTypingBeforeActions();
    nomeiaControlesAoMostrar();
}

bool commitTyping(QWidget* focus) {
    for (QWidget* w = focus; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        auto* h = dynamic_cast<HoldsTyping*>(w);
        if (!h) continue;
        const QPointer<QWidget> alive(w);
        if (!h->commitTyping()) return false;
        if (!alive) return true;
    }
    return true;
}

bool commitTyping() { return commitTyping(QApplication::focusWidget()); }

namespace {

// the pressed control belongs to the control being edited (a date's calendar button)
bool partOfFocus(const QWidget* pressed) {
    for (const QWidget* f = QApplication::focusWidget(); f; f = f->isWindow() ? nullptr : f->parentWidget())
        if (dynamic_cast<const HoldsTyping*>(f) && (f == pressed || f->isAncestorOf(pressed))) return true;
    return false;
}

bool isActionKey(const QKeyEvent* k) {
    const int key = k->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) return true;
    // F4 opens a date's calendar: the control's own key
    return key >= Qt::Key_F1 && key <= Qt::Key_F35 && key != Qt::Key_F4;
}

class ActionFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        switch (e->type()) {
        case QEvent::ShortcutOverride: {
            // A button's Alt key is matched after this: the text typed is taken first, so a
            // button that the value enables (a preview that enables "Confirme") is found
            // enabled; a text that is not a value keeps the key from any button.
            auto* w = qobject_cast<QWidget*>(o);
            const auto* k = static_cast<QKeyEvent*>(e);
            const bool mnemonic = (k->modifiers() & ~Qt::KeypadModifier) == Qt::AltModifier &&
                                  ((k->key() >= Qt::Key_A && k->key() <= Qt::Key_Z) ||
                                   (k->key() >= Qt::Key_0 && k->key() <= Qt::Key_9));
            QWidget* f = QApplication::focusWidget();
            if (!w || !f || (w != f && !w->isAncestorOf(f)) || !mnemonic || commitTyping(f)) return false;
            e->accept();
            return true;
        }
        case QEvent::Shortcut:  // a button's Alt key, a window's key, a menu's key
            return !commitTyping();
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            auto* w = qobject_cast<QWidget*>(o);
            if (!w || !(qobject_cast<QAbstractButton*>(w) || qobject_cast<QMenuBar*>(w)) || partOfFocus(w))
                return false;
            return !commitTyping();
        }
        case QEvent::KeyPress: {
            auto* w = qobject_cast<QWidget*>(o);
            if (!w || w != QApplication::focusWidget() || !isActionKey(static_cast<QKeyEvent*>(e))) return false;
            // Enter in a multi-line text is typed
            const int key = static_cast<QKeyEvent*>(e)->key();
            if ((key == Qt::Key_Return || key == Qt::Key_Enter) &&
                (qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w)))
                return false;
            // a grid's cell editor hands its text to the grid by the grid's own keys
            for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
                if (qobject_cast<QAbstractItemView*>(p)) return false;
            return !commitTyping(w);
        }
        case QEvent::Close: {
            auto* w = qobject_cast<QWidget*>(o);
            QWidget* f = QApplication::focusWidget();
            if (!w || !w->isWindow() || !f || f->window() != w) return false;
            if (commitTyping(f)) return false;
            e->ignore();
            return true;
        }
        default:
            return false;
        }
    }
};

} // namespace

void commitTypingBeforeActions() {
    static QPointer<ActionFilter> filter;
    if (filter || !qApp) return;
    filter = new ActionFilter(qApp);
    qApp->installEventFilter(filter);
}

} // namespace widgets
