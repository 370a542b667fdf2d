/*
 * Turns Up in a date edit's text field into a move to the previous control. One filter object,
 * owned by dono, watches the line edits of all the date edits passed in.
 */
#include "cheques/SetaDatas.h"
#include "platform/widgets/Edits.h"
#include "platform/widgets/FocusKeys.h"
#include <QKeyEvent>
#include <QLineEdit>

namespace cheques {

SetaDatas::SetaDatas(QObject* dono, std::initializer_list<widgets::DateEdit*> datas) : QObject(dono) {
    for (widgets::DateEdit* d : datas) d->lineEdit()->installEventFilter(this);
}

bool SetaDatas::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* k = static_cast<QKeyEvent*>(event);
    // Only a bare Up, or Up from the keypad, is taken; Shift+Up and other combinations pass
    // through.
    if (k->key() != Qt::Key_Up || (k->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
    auto* campo = static_cast<QWidget*>(watched);
    widgets::FocusKeys::moveFocus(campo->parentWidget(), false);
    return true;
}

} // namespace cheques
