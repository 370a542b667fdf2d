#include "app/Aplicacao.h"
#include "platform/widgets/Guard.h"

Aplicacao::Aplicacao(int& argc, char** argv) : QApplication(argc, argv) {}

// The last net under every event: what escaped a handler is shown as the kit's guard shows it.
bool Aplicacao::notify(QObject* receiver, QEvent* event) {
    bool tratado = false;
    widgets::guard([&] { tratado = QApplication::notify(receiver, event); });
    return tratado;
}
