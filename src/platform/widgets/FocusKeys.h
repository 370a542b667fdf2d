#pragma once
#include <QObject>

class QWidget;

namespace widgets {

// Enter moves the focus to the next control of a window instead of being typed; on a
// push button it presses the button. With arrows, Down and Up also move to the next
// and previous control (not inside lists, combo boxes, spin boxes or multi-line edits,
// which use those keys themselves). Multi-line edits keep Enter; in a grid Enter moves
// to the next column, wrapping to the first column of the next row; in a read-only list
// that a double click chooses from, Enter chooses the current row.
//
// Install once on the window; controls added later are covered too.
class FocusKeys : public QObject {
    Q_OBJECT
public:
    explicit FocusKeys(QWidget* window, bool arrows = false);

    // moves the focus from `from` to the next (or previous) control of its window that
    // takes the focus by Tab; returns the control that got it, or nullptr
    static QWidget* moveFocus(QWidget* from, bool forward = true);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watch(QWidget* w);
    QWidget* window_;
    bool arrows_;
};

// Shorthand: FocusKeys owned by the window.
FocusKeys* installFocusKeys(QWidget* window, bool arrows = false);

} // namespace widgets
