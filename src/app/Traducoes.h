#pragma once
#include <QString>

namespace app {

// Installs Qt's own Brazilian Portuguese texts (file dialogs, standard buttons, context
// menus of the edits) from the translations folder of the Qt installation, so that
// Qt's dialogs speak the program's language. Returns the file loaded, or an empty
// text when the translations are not installed (Qt then keeps its English texts).
QString instalaTraducoesQt();

} // namespace app
