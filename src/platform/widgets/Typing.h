#pragma once

class QWidget;

namespace widgets {

// A control that can hold typed text not yet taken as its value (an amount, a date, a
// bound edit, a grid's open cell editor).
class HoldsTyping {
public:
    virtual ~HoldsTyping() = default;
    // Takes the typed text as the control's value, as leaving the control would; false
    // when it is not a value (the control said why and keeps the text and the focus).
    virtual bool commitTyping() = 0;

protected:
    HoldsTyping();
};

// The control with the focus, and every control around it that holds typing, hand over
// their text; false when one refused (the action that asked must not run).
bool commitTyping(QWidget* focus);
bool commitTyping();

// Before any action runs — a button clicked or fired by its Alt key, Enter, an F-key or
// another shortcut, a menu, closing a window — the control being edited hands over its
// text, and a text that is not a value stops the action. Installed once for the whole
// program by the first control that holds typing.
void commitTypingBeforeActions();

} // namespace widgets
