#pragma once
// A tiny non-blocking TCP server on 127.0.0.1 and an ephemeral port, stepped by the test's
// pump: it accepts clients, collects what they send and writes chosen bytes back.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

namespace kztest {

class LoopbackServer {
public:
    LoopbackServer() {
        listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        const int one = 1;
        setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        ::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(listenFd_, 8);
        socklen_t size = sizeof addr;
        getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &size);
        port_ = ntohs(addr.sin_port);
    }
    ~LoopbackServer() {
        dropClient();
        if (listenFd_ >= 0) ::close(listenFd_);
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int port() const { return port_; }
    bool hasClient() const { return clientFd_ >= 0; }
    const std::vector<uint8_t>& received() const { return received_; }
    void clearReceived() { received_.clear(); }

    // Accepts a waiting client and reads what it sent; call once per frame.
    void step() {
        if (clientFd_ < 0) {
            const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd >= 0) clientFd_ = fd;
        }
        if (clientFd_ < 0) return;
        uint8_t buffer[65536];
        for (;;) {
            const ssize_t n = ::recv(clientFd_, buffer, sizeof buffer, MSG_DONTWAIT);
            if (n <= 0) break;
            received_.insert(received_.end(), buffer, buffer + n);
        }
    }
    // Writes every byte (blocking briefly if the kernel buffer is full).
    void sendBytes(const std::vector<uint8_t>& bytes) {
        std::size_t sent = 0;
        while (sent < bytes.size()) {
            const ssize_t n = ::send(clientFd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n > 0) {
                sent += static_cast<std::size_t>(n);
            } else {
                pollfd p{clientFd_, POLLOUT, 0};
                ::poll(&p, 1, 10);
            }
        }
    }
    void dropClient() {
        if (clientFd_ >= 0) ::close(clientFd_);
        clientFd_ = -1;
    }
    // Stops listening so that further connects are refused.
    void stopListening() {
        ::close(listenFd_);
        listenFd_ = -1;
    }

private:
    int listenFd_ = -1;
    int clientFd_ = -1;
    int port_ = 0;
    std::vector<uint8_t> received_;
};

}  // namespace kztest
