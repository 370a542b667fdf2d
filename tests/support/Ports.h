#pragma once
#include <QString>
#include <atomic>
#include <thread>

namespace testsupport {

// A port on 127.0.0.1 that accepts connections (the system completes them) and never
// says a word: a database server that hangs.
class SilentServer {
public:
    SilentServer();
    ~SilentServer();
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;
    int port() const { return port_; }
    QString address() const { return QStringLiteral("127.0.0.1/%1").arg(port_); }

private:
    int fd_ = -1;
    int port_ = 0;
};

// A port on 127.0.0.1 whose listener closes every connection at once, unanswered.
class ClosingServer {
public:
    ClosingServer();
    ~ClosingServer();
    ClosingServer(const ClosingServer&) = delete;
    ClosingServer& operator=(const ClosingServer&) = delete;
    QString address() const { return QStringLiteral("127.0.0.1/%1").arg(port_); }

private:
    int fd_ = -1;
    int port_ = 0;
    std::thread accepts_;
};

// A port on 127.0.0.1 where nothing listens.
int closedPort();

} // namespace testsupport
