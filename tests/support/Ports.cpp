/*
 * Provides test ports on 127.0.0.1. boundSocket binds to port 0 so the kernel picks a free port,
 * then reads that port back with getsockname. SilentServer listens but never accepts, so clients
 * connect and then wait. ClosingServer accepts on a thread and closes each connection. closedPort
 * binds without listening, closes the socket, and returns its port.
 */
#include "support/Ports.h"
#include <arpa/inet.h>
#include <netinet/in.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {

namespace {
// a socket bound to a free port of 127.0.0.1; listening when `backlog` > 0
int boundSocket(int backlog, int* port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::runtime_error("socket");
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    socklen_t len = sizeof a;
    // The address is bound with port 0. getsockname then overwrites `a` with the port the kernel
    // chose.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        (backlog > 0 && ::listen(fd, backlog) != 0) ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
        ::close(fd);
        throw std::runtime_error("bind/listen on 127.0.0.1");
    }
    *port = ntohs(a.sin_port);
    return fd;
}
} // namespace

SilentServer::SilentServer() { fd_ = boundSocket(16, &port_); }
SilentServer::~SilentServer() { ::close(fd_); }

ClosingServer::ClosingServer() {
    fd_ = boundSocket(16, &port_);
    accepts_ = std::thread([fd = fd_] {
        for (;;) {
            const int c = ::accept(fd, nullptr, nullptr);
            if (c < 0) return;  // the listener was shut down
            ::close(c);
        }
    });
}

// The shutdown makes the blocked accept fail, which ends the thread. The join comes before close
// so that the descriptor is not released while the thread still uses it.
ClosingServer::~ClosingServer() {
    ::shutdown(fd_, SHUT_RDWR);
    accepts_.join();
    ::close(fd_);
}

int closedPort() {
    int port = 0;
    ::close(boundSocket(0, &port));
    return port;
}

} // namespace testsupport
