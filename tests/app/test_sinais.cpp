// A request to end the program reaches the event loop, not a thread of the engine.
#include "platform/os/Sinais.h"
#include <QCoreApplication>
#include <QTimer>
#include <csignal>
#include <gtest/gtest.h>
#include <thread>

TEST(Sinais, TerminationRequestRunsTheHandlerOnTheEventLoop) {
    os::blockTerminationSignals();
    int calls = 0;
    os::onTerminationSignal([&] {
        ++calls;
        QCoreApplication::exit(0);
    });
    // a thread started now inherits the blocked mask: the signal can never interrupt it
    sigset_t inThread;
    std::thread([&] { pthread_sigmask(SIG_BLOCK, nullptr, &inThread); }).join();
    EXPECT_TRUE(sigismember(&inThread, SIGTERM));

    QTimer::singleShot(0, [] { ::kill(::getpid(), SIGTERM); });
    QTimer::singleShot(5000, [] { QCoreApplication::exit(1); });  // the handler never came
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_EQ(calls, 1);
    {
        os::SignalsForChild child;  // a program started now may be ended as usual
        sigset_t now;
        pthread_sigmask(SIG_BLOCK, nullptr, &now);
        EXPECT_FALSE(sigismember(&now, SIGTERM));
    }
    sigset_t after;
    pthread_sigmask(SIG_BLOCK, nullptr, &after);
    EXPECT_TRUE(sigismember(&after, SIGTERM));
}
