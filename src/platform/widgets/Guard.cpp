/*
 * Runs an action and returns true if it finishes. A data::Abort is swallowed silently, while a
 * DbError or std::exception shows its text in the error box.
 */
#include "platform/widgets/Guard.h"
#include "platform/data/Error.h"
#include "platform/widgets/Messages.h"
#include <exception>

namespace widgets {

bool guard(const std::function<void()>& action) {
    try {
        action();
        return true;
    } catch (const data::Abort&) {
    } catch (const data::DbError& e) {
        showError(e.text());
    } catch (const std::exception& e) {
        showError(QString::fromLocal8Bit(e.what()));
    }
    return false;
}

} // namespace widgets
