#pragma once

class QAbstractButton;

namespace widgets {

// Enter on this button moves the focus to the next control, as on an edit, instead of
// pressing it (a button that sits in the typing path). Needs the window's FocusKeys.
void passEnterOn(QAbstractButton* button);

} // namespace widgets
