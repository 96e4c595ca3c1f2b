#pragma once
// A raw HTTP connection for tests of how the web service treats slow or hostile clients: it
// writes whatever bytes the test gives, from a chosen loopback address, and reads the answer
// with a bounded wait.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "tests/tools/Loopback.hpp"

namespace kztest {

class HttpLink {
public:
    HttpLink(int port, const char* from = "127.0.0.1") { fd_ = connectLoopback(port, connected_, from); }
    ~HttpLink() { ::close(fd_); }
    HttpLink(const HttpLink&) = delete;
    HttpLink& operator=(const HttpLink&) = delete;

    bool connected() const { return connected_; }
    bool write(const std::string& bytes) {
        return ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    }
    // Everything the server sends until it closes the link or the time runs out.
    std::string readAll(std::chrono::milliseconds timeout) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        std::string out;
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) return out;
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) return out;
            char buffer[4096];
            const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
            if (n <= 0) {
                closed_ = true;
                return out;
            }
            out.append(buffer, static_cast<size_t>(n));
        }
    }
    // True while the server has neither answered nor closed the link.
    bool stillWaiting() {
        pollfd p{fd_, POLLIN, 0};
        return !closed_ && ::poll(&p, 1, 0) == 0;
    }
    // The status code of an answer ("HTTP/1.1 200 OK" -> 200), -1 when there is none.
    static int statusOf(const std::string& answer) {
        if (answer.compare(0, 5, "HTTP/") != 0) return -1;
        const auto space = answer.find(' ');
        return space == std::string::npos ? -1 : std::atoi(answer.c_str() + space + 1);
    }

private:
    int fd_ = -1;
    bool connected_ = false;
    bool closed_ = false;
};

}  // namespace kztest
