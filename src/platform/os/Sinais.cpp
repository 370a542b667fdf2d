/*
 * Keeps SIGINT, SIGTERM and SIGHUP blocked and delivers them through a signalfd that the event
 * loop watches. blockTerminationSignals must succeed first; otherwise the other calls do nothing.
 */
#include "platform/os/Sinais.h"
#include <QCoreApplication>
#include <QSocketNotifier>
#include <atomic>
#include <csignal>
#include <pthread.h>
#include <sys/signalfd.h>
#include <unistd.h>

namespace os {

namespace {
sigset_t terminationSet() {
    sigset_t s;
    sigemptyset(&s);
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&s, sig);
    return s;
}
// This is written only by blockTerminationSignals and read by everything else here.
bool blocked = false;
std::atomic<bool> requested{false};
} // namespace

void blockTerminationSignals() {
    const sigset_t s = terminationSet();
    blocked = pthread_sigmask(SIG_BLOCK, &s, nullptr) == 0;
}

void onTerminationSignal(std::function<void()> handler) {
    if (!blocked) return;
    const sigset_t s = terminationSet();
    const int fd = ::signalfd(-1, &s, SFD_CLOEXEC | SFD_NONBLOCK);
    if (fd < 0) return;
    auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [notifier, fd, handler = std::move(handler)] {
        signalfd_siginfo info;
        // Every queued signal is drained, so the descriptor stops being readable.
        while (::read(fd, &info, sizeof info) == ssize_t(sizeof info)) {}
        notifier->setEnabled(false);  // once is enough
        requested = true;
        handler();
    });
}

bool terminationRequested() { return requested; }

SignalsForChild::SignalsForChild() {
    if (!blocked) return;
    const sigset_t s = terminationSet();
    // restore_ records whether the unblocking worked, so the destructor blocks the signals again
    // only in that case.
    restore_ = pthread_sigmask(SIG_UNBLOCK, &s, nullptr) == 0;
}

SignalsForChild::~SignalsForChild() {
    if (!restore_) return;
    const sigset_t s = terminationSet();
    pthread_sigmask(SIG_BLOCK, &s, nullptr);
}

} // namespace os
