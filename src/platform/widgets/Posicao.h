#pragma once

class QWidget;

namespace widgets {

// Places a window in the middle of the screen it is on (its frame included).
void centraNaTela(QWidget& janela);

} // namespace widgets
