#include "app/Aplicacao.h"
#include "platform/data/Error.h"
#include "platform/widgets/Messages.h"
#include <exception>

Aplicacao::Aplicacao(int& argc, char** argv) : QApplication(argc, argv) {}

bool Aplicacao::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const data::DbError& e) {
        widgets::showError(e.text());
    } catch (const data::Abort&) {
        // a cancelled operation: nothing to show
    } catch (const std::exception& e) {
        widgets::showError(QString::fromLocal8Bit(e.what()));
    }
    return false;
}
