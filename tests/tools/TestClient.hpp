#pragma once
// A plain blocking TCP client on the shared codec, for tests of the stand-in servers. Reads wait
// at most the given time on the socket (an I/O wait, never a sleep), so a missing answer fails
// the test instead of hanging it.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include "platform/native/FrameReader.hpp"
#include "platform/native/Packet.hpp"
#include "platform/native/PacketReader.hpp"
#include "platform/native/protocol/Protocol.hpp"
#include "tests/tools/Loopback.hpp"
#include "tools/gameserver/Field.hpp"

namespace kztest {

class TestClient {
public:
    // `from` names the loopback address the link comes from (127.0.0.1 when none), for tests
    // of what a server does per peer.
    explicit TestClient(int port, const char* from = nullptr) {
        fd_ = connectLoopback(port, connected_, from);
    }
    ~TestClient() { ::close(fd_); }

    bool connected() const { return connected_; }

    void sendBytes(const std::vector<uint8_t>& bytes) {
        ASSERT_EQ(::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
    }
    void send(uint16_t type, const std::vector<tools::Field>& fields = {}) {
        korin::Packet p(type);
        for (const auto& f : fields) f.writeTo(p);
        sendBytes(p.encode());
    }

    // The next packet, or nothing when none came in time or the link closed.
    std::optional<korin::Packet> receive(
        std::chrono::milliseconds timeout = std::chrono::milliseconds(2000)) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            if (auto p = reader_.take()) return p;
            if (closed_ || !waitReadable(deadline)) return std::nullopt;
            readSome();
        }
    }

    // True when the server closed the link within the time; packets before the close are kept.
    bool closedByServer(std::chrono::milliseconds timeout = std::chrono::milliseconds(2000)) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (!closed_ && waitReadable(deadline)) readSome();
        return closed_;
    }

private:
    bool waitReadable(std::chrono::steady_clock::time_point deadline) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd pfd{fd_, POLLIN, 0};
        return ::poll(&pfd, 1, static_cast<int>(std::max<long>(0, left.count()))) > 0;
    }
    void readSome() {
        uint8_t buffer[4096];
        const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
        if (n <= 0) {
            closed_ = true;
            return;
        }
        reader_.feed(buffer, static_cast<size_t>(n));
    }

    int fd_ = -1;
    bool connected_ = false;
    bool closed_ = false;
    korin::FrameReader reader_;
};

// Sends a CTW_REGISTER of those fields, and a keep-alive behind it, on a new centre link from
// `from`; `dpid` is the centre id it got, 0 when the centre refused it (the keep-alive's answer
// comes first then).
inline std::unique_ptr<TestClient> registerAtCentre(int port, const std::vector<tools::Field>& fields,
                                                    uint32_t& dpid, const char* from = nullptr) {
    auto c = std::make_unique<TestClient>(port, from);
    c->send(CTW_REGISTER, fields);
    c->send(CTW_PING);
    auto answer = c->receive();
    dpid = answer && answer->getType() == WTC_REGISTER ? korin::PacketReader(*answer).readUint() : 0;
    if (dpid != 0) answer = c->receive();
    EXPECT_TRUE(answer && answer->getType() == WTC_PING);
    return c;
}

}  // namespace kztest
