#pragma once
#include <functional>

namespace os {

// The requests to end the program (SIGINT, SIGTERM, SIGHUP) are read from the event
// loop instead of interrupting whatever thread they land on. The embedded database
// engine installs handlers of its own for them that shut the engine down under a
// program that keeps running (and then hangs at the final detach); with the signals
// blocked in every thread, no handler ever runs and the program decides.

// First thing in main(), before any thread exists: every later thread inherits the mask.
void blockTerminationSignals();

// Once the application object exists: `handler` runs on the event loop when one arrives.
void onTerminationSignal(std::function<void()> handler);

// True once a request to end the program has reached the event loop (just before
// the handler runs). Code that waits in a local event loop checks it to know that the
// program is ending.
bool terminationRequested();

// While it lives, the calling thread accepts the signals again, so that a program
// started from it (which inherits the mask) can be ended as usual.
class SignalsForChild {
public:
    SignalsForChild();
    ~SignalsForChild();
    SignalsForChild(const SignalsForChild&) = delete;
    SignalsForChild& operator=(const SignalsForChild&) = delete;
private:
    bool restore_ = false;
};

} // namespace os
