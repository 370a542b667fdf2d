/*
 * Gives input controls accessible names taken from their labels. It names each QLabel's buddy
 * first, then each QFormLayout row, where a label without a buddy is also given the row's first
 * input control as its buddy. An application-wide event filter runs this once per top-level window
 * on its first Show, marked by a dynamic property.
 */
#include "platform/widgets/Rotulos.h"
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

namespace widgets {

namespace {

bool isInput(const QWidget* w) {
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QComboBox*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
           qobject_cast<const QTextEdit*>(w) || w->focusProxy();
}

void nomeia(QWidget* w, const QString& rotulo) {
    QString nome = rotulo;
    // Example: "&Nome:" becomes "Nome".
    nome.remove(QLatin1Char('&'));
    nome = nome.trimmed();
    if (nome.endsWith(QLatin1Char(':'))) nome.chop(1);
    if (nome.isEmpty()) return;
    // Walks the focus-proxy chain so the inner control gets the name too; a name already set is
    // never overwritten.
    for (QWidget* x = w; x; x = x->focusProxy()) {
        if (x->accessibleName().isEmpty()) x->setAccessibleName(nome);
        // Stops a proxy that points to itself from looping forever.
        if (x->focusProxy() == x) break;
    }
}

// the first input control of a form row's field (a layout holding the control and a button)
QWidget* primeiraEntrada(QLayoutItem* item) {
    if (!item) return nullptr;
    // A field that is a single non-input widget yields nothing; its children are not searched.
    if (QWidget* w = item->widget()) return isInput(w) ? w : nullptr;
    if (QLayout* l = item->layout())
        for (int i = 0; i < l->count(); ++i)
            if (QWidget* w = primeiraEntrada(l->itemAt(i))) return w;
    return nullptr;
}

class AoMostrar : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show && o->isWidgetType() && static_cast<QWidget*>(o)->isWindow() &&
            !o->property("quelto_nomeados").toBool()) {
            o->setProperty("quelto_nomeados", true);
            nomeiaControles(static_cast<QWidget*>(o));
        }
        // Always false: the Show event carries on to the window.
        return false;
    }
};

} // namespace

void nomeiaControles(QWidget* window) {
    for (QLabel* l : window->findChildren<QLabel*>())
        if (QWidget* b = l->buddy()) nomeia(b, l->text());
    for (QFormLayout* f : window->findChildren<QFormLayout*>()) {
        for (int r = 0; r < f->rowCount(); ++r) {
            QLayoutItem* li = f->itemAt(r, QFormLayout::LabelRole);
            auto* l = li ? qobject_cast<QLabel*>(li->widget()) : nullptr;
            if (!l) continue;
            if (QWidget* w = primeiraEntrada(f->itemAt(r, QFormLayout::FieldRole))) {
                // A buddy the window set itself is kept; the name still comes from this label only
                // if the control had none.
                if (!l->buddy()) l->setBuddy(w);
                nomeia(w, l->text());
            }
        }
    }
}

void nomeiaControlesAoMostrar() {
    static QPointer<AoMostrar> filtro;
    // The QPointer clears if the filter, owned by qApp, is destroyed, so a later call can install
    // it again; with no application object nothing happens.
    if (filtro || !qApp) return;
    filtro = new AoMostrar(qApp);
    qApp->installEventFilter(filtro);
}

} // namespace widgets
