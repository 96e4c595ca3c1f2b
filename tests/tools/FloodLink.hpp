#pragma once
// A hostile link for tests of the stand-in servers: it writes a run of frames as fast as the
// socket takes them, on a thread of its own, and never reads what comes back.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "platform/native/Packet.hpp"
#include "tests/tools/Loopback.hpp"

namespace kztest {

class FloodLink {
public:
    // Connects to 127.0.0.1:port; a receive buffer of `receiveBuffer` bytes (0: the system's)
    // keeps the kernel from soaking up the answers the link never reads.
    explicit FloodLink(int port, int receiveBuffer = 0) {
        fd_ = connectLoopback(port, connected_, nullptr, receiveBuffer);
    }
    ~FloodLink() {
        if (writer_.joinable()) writer_.join();
        if (fd_ >= 0) ::close(fd_);
    }

    bool connected() const { return connected_; }

    // `bytes` of back-to-back frames of `type` (whole frames only), one after the other.
    static std::vector<uint8_t> frames(uint16_t type, size_t bytes) {
        const std::vector<uint8_t> one = korin::Packet(type).encode();
        std::vector<uint8_t> out;
        out.reserve(bytes);
        while (out.size() + one.size() <= bytes) out.insert(out.end(), one.begin(), one.end());
        return out;
    }

    // Starts writing `bytes` on the thread; with `closeAfter` the link closes once all is written.
    void start(std::vector<uint8_t> bytes, bool closeAfter = false) {
        writer_ = std::thread([this, bytes = std::move(bytes), closeAfter] {
            size_t at = 0;
            while (at < bytes.size()) {
                const ssize_t n = ::send(fd_, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
                if (n <= 0) break;  // the server dropped the link
                at += static_cast<size_t>(n);
                written_ = at;
            }
            failed_ = at < bytes.size();
            if (closeAfter) {
                ::close(fd_);
                fd_ = -1;
            }
            done_ = true;
        });
    }
    // Blocks until the writer is through (all written, or the link failed).
    void join() {
        if (writer_.joinable()) writer_.join();
    }

    size_t written() const { return written_; }
    bool done() const { return done_; }
    // The server closed the link before everything was written.
    bool failed() const { return failed_; }

private:
    int fd_ = -1;
    bool connected_ = false;
    std::thread writer_;
    std::atomic<size_t> written_{0};
    std::atomic<bool> done_{false};
    std::atomic<bool> failed_{false};
};

}  // namespace kztest
