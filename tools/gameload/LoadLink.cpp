/*
 * Carries framed packets over one blocking TCP connection to a loopback port. A failed connect
 * leaves fd_ at -1, so callers check connected() before the first send. waitFor feeds received
 * bytes to the reader and takes frames out of it, while drain throws bytes away without parsing
 * them, so mixing the two on one link can lose part of a frame.
 */
#include "tools/gameload/LoadLink.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace gameload {

LoadLink::LoadLink(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(port));
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return;
    }
    // Without Nagle's delay a lone ping leaves at once, which keeps the round trips honest.
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    fd_ = fd;
}

LoadLink::~LoadLink() {
    if (fd_ >= 0) ::close(fd_);
}

bool LoadLink::send(const korin::Packet& packet) {
    return sendBytes(packet.encode());
}

bool LoadLink::sendBytes(const std::vector<uint8_t>& bytes) {
    size_t at = 0;
    // A send may take only part of the bytes, so the loop goes on from where it stopped.
    while (at < bytes.size()) {
        const ssize_t n = ::send(fd_, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        at += static_cast<size_t>(n);
    }
    return true;
}

std::optional<korin::Packet> LoadLink::waitFor(uint16_t type, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // Frames left from an earlier read come first; polling before this could wait for bytes
        // already here.
        while (auto p = reader_.take()) {
            if (p->getType() == type) return p;
        }
        if (reader_.isBroken()) return std::nullopt;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // Exactly 0 ms left still allows one poll that does not block.
        if (left.count() < 0) return std::nullopt;
        pollfd pfd{fd_, POLLIN, 0};
        if (::poll(&pfd, 1, static_cast<int>(left.count())) <= 0) return std::nullopt;
        uint8_t buffer[64 * 1024];
        const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
        if (n <= 0) return std::nullopt;
        reader_.feed(buffer, static_cast<size_t>(n));
    }
}

bool LoadLink::drain(std::chrono::milliseconds timeout) {
    pollfd pfd{fd_, POLLIN, 0};
    if (::poll(&pfd, 1, static_cast<int>(timeout.count())) <= 0) return true;
    uint8_t buffer[64 * 1024];
    const ssize_t n = ::recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
    // A read of 0 bytes is the peer's close and gives false.
    return n > 0 || (n < 0 && (errno == EAGAIN || errno == EINTR));
}

std::string uniqueName(const std::string& stem, int run, int index) {
    return stem + std::to_string(run) + "_" + std::to_string(index);
}

}  // namespace gameload
