#pragma once

class QWidget;

namespace widgets {

// Every input control of a window carries the text of the label laid beside it as its
// accessible name (what a screen reader announces): a label's buddy, the field of a
// form row (also when the field shares its row with a button), a composite control's
// text field. A name given by the window is kept.
void nomeiaControles(QWidget* window);

// Names the controls of every window when it is first shown. Installed once.
void nomeiaControlesAoMostrar();

} // namespace widgets
