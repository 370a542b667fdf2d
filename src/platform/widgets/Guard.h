#pragma once
#include <functional>
#include <utility>

namespace widgets {

// Runs what a user's action started (a click, a key, a change of row, an edit): an
// error of the database or of a typed value is shown once in the error box with its
// text, a silent cancel (data::Abort) shows nothing. True when the action ran to its end.
// Every connection from a widget to a dataset operation goes through here, so that no
// exception ever travels through Qt's signal delivery.
bool guard(const std::function<void()>& action);

// A slot for connect(): the action under guard, the signal's arguments dropped.
template <typename F>
auto guarded(F action) {
    return [action = std::move(action)]() mutable { guard(action); };
}

} // namespace widgets
