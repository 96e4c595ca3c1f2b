#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/engine/base/Log.hpp"
#include "platform/native/Packet.hpp"
#include "platform/native/PacketReader.hpp"
#include "platform/native/Socket.hpp"
#include "platform/native/SocketEvents.hpp"
#include "tests/native/LoopbackServer.hpp"
#include "tests/native/Pump.hpp"

using korin::Packet;
using korin::Socket;

namespace {

struct Received {
    int type;
    std::shared_ptr<Packet> packet;
};

class SocketTest : public ::testing::Test {
protected:
    void SetUp() override {
        socket = Socket::create();
        socket->registerScriptHandler([this](int type, std::shared_ptr<Packet> p) {
            events.push_back({type, std::move(p)});
        });
    }

    bool pump(const std::function<bool()>& done) {
        return kztest::pumpUntil(done, std::chrono::seconds(5), [this] { server.step(); });
    }
    bool has(int type) const {
        for (const auto& e : events)
            if (e.type == type) return true;
        return false;
    }
    std::vector<Received> packets() const {
        std::vector<Received> out;
        for (const auto& e : events)
            if (e.packet) out.push_back(e);
        return out;
    }
    void connectNow() {
        socket->connect("127.0.0.1", server.port());
        ASSERT_TRUE(pump([&] { return has(korin::CONNECT_SUCCESS) && server.hasClient(); }));
        events.clear();
    }

    kztest::LoopbackServer server;
    std::shared_ptr<Socket> socket;
    std::vector<Received> events;
};

Packet sample(uint16_t type, uint32_t n) {
    Packet p(type);
    p.writeUint(n);
    p.writeString("名字");
    return p;
}

}  // namespace

TEST_F(SocketTest, ConnectAnswersAtOnceAndSucceedsOnALaterFrame) {
    socket->connect("127.0.0.1", server.port());
    EXPECT_TRUE(events.empty()) << "the outcome never arrives inside connect()";
    ASSERT_TRUE(pump([&] { return !events.empty(); }));
    EXPECT_EQ(events[0].type, korin::CONNECT_SUCCESS);
    EXPECT_EQ(events[0].packet, nullptr);
    EXPECT_TRUE(socket->isConnected());
}

TEST_F(SocketTest, ConnectToAClosedPortFails) {
    kztest::LoopbackServer closed;
    const int port = closed.port();
    closed.stopListening();
    socket->connect("127.0.0.1", port);
    ASSERT_TRUE(pump([&] { return !events.empty(); }));
    EXPECT_EQ(events[0].type, korin::CONNECT_FAIL);
    EXPECT_FALSE(socket->isConnected());
}

TEST_F(SocketTest, BadAddressesFailThroughTheEvent) {
    for (int port : {0, -1, 70000}) {
        events.clear();
        socket->connect("127.0.0.1", port);
        ASSERT_TRUE(pump([&] { return !events.empty(); }));
        EXPECT_EQ(events[0].type, korin::CONNECT_FAIL);
    }
    events.clear();
    socket->connect("no-such-host.invalid", 80);
    ASSERT_TRUE(pump([&] { return !events.empty(); }));
    EXPECT_EQ(events[0].type, korin::CONNECT_FAIL);
}

TEST_F(SocketTest, ConnectTimesOutWhenNoAnswerComes) {
    // A listener that never accepts, its backlog filled by other clients: the kernel
    // drops further handshakes, so our connect neither succeeds nor is refused.
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ::listen(listener, 0);
    socklen_t size = sizeof addr;
    getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &size);
    std::vector<int> fillers;
    for (int i = 0; i < 4; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        fillers.push_back(fd);
    }

    socket->setConnectTimeoutMs(150);
    const auto start = std::chrono::steady_clock::now();
    socket->connect("127.0.0.1", ntohs(addr.sin_port));
    ASSERT_TRUE(kztest::pumpUntil([&] { return !events.empty(); }, std::chrono::seconds(3)));
    EXPECT_EQ(events[0].type, korin::CONNECT_FAIL);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(150));
    for (int fd : fillers) ::close(fd);
    ::close(listener);
}

TEST_F(SocketTest, SendFailsWhenNotConnectedOrBad) {
    EXPECT_LT(socket->send(sample(1, 1)), 0);
    connectNow();
    Packet bad(1);
    bad.writeString(std::string(70000, 'x'));
    EXPECT_LT(socket->send(bad), 0);
    EXPECT_GT(socket->send(sample(1, 1)), 0);
}

TEST_F(SocketTest, SentPacketsReachTheServerAndAreConfirmed) {
    connectNow();
    Packet p(0x0102);
    p.writeUint(7);
    p.writeString("abc");
    p.writeByte(1);
    EXPECT_EQ(socket->send(p), 16);
    ASSERT_TRUE(pump([&] { return server.received().size() >= 16 && has(korin::CONNECTION_SENDED); }));
    EXPECT_EQ(server.received(), p.encode());
}

TEST_F(SocketTest, PacketsSplitAcrossReadsAndCoalescedArriveWhole) {
    connectNow();
    std::vector<uint8_t> stream;
    for (uint32_t i = 0; i < 3; ++i) sample(static_cast<uint16_t>(100 + i), i).encodeTo(stream);
    // First write: the first frame and half of the second; then the rest with the third.
    const std::size_t cut = sample(100, 0).encode().size() + 5;
    server.sendBytes(std::vector<uint8_t>(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(cut)));
    ASSERT_TRUE(pump([&] { return packets().size() == 1; }));
    engine::FramePollers::instance().runAll();
    EXPECT_EQ(packets().size(), 1u) << "half a frame is not a packet";
    server.sendBytes(std::vector<uint8_t>(stream.begin() + static_cast<std::ptrdiff_t>(cut), stream.end()));
    ASSERT_TRUE(pump([&] { return packets().size() == 3; }));
    const auto got = packets();
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(got[i].type, static_cast<int>(100 + i));
        korin::PacketReader in(*got[i].packet);
        EXPECT_EQ(in.readUint(), i);
        EXPECT_EQ(in.readString(), "名字");
        EXPECT_FALSE(in.isBad());
    }
}

TEST_F(SocketTest, TruncatedPacketReadsAsBadWithoutHarm) {
    connectNow();
    Packet shortOne(200);
    shortOne.writeUbyte(1);  // the handler expects a uint and a string
    server.sendBytes(shortOne.encode());
    ASSERT_TRUE(pump([&] { return packets().size() == 1; }));
    auto p = packets()[0].packet;
    korin::PacketReader in(*p);
    EXPECT_EQ(in.readUint(), 0u);
    EXPECT_EQ(in.readString(), "");
    EXPECT_TRUE(in.isBad());
    EXPECT_TRUE(socket->isConnected()) << "a short packet does not cost the link";
}

TEST_F(SocketTest, OversizedFrameDropsTheLink) {
    connectNow();
    engine::LogCapture log;
    server.sendBytes(sample(1, 1).encode());
    server.sendBytes({0x00, 0x20, 0x00, 0x00, 0x00, 0x01});  // 2 MiB announced
    ASSERT_TRUE(pump([&] { return has(korin::CONNECT_DISCON); }));
    ASSERT_EQ(packets().size(), 1u) << "the sound packet before it is still delivered";
    EXPECT_EQ(events.back().type, korin::CONNECT_DISCON);
    EXPECT_TRUE(log.contains("[ERR]"));
    EXPECT_FALSE(socket->isConnected());
}

TEST_F(SocketTest, ServerDropGivesDisconnectOnce) {
    connectNow();
    server.dropClient();
    ASSERT_TRUE(pump([&] { return has(korin::CONNECT_DISCON); }));
    for (int i = 0; i < 5; ++i) engine::FramePollers::instance().runAll();
    int count = 0;
    for (const auto& e : events) count += e.type == korin::CONNECT_DISCON;
    EXPECT_EQ(count, 1);
    EXPECT_LT(socket->send(sample(1, 1)), 0);
}

TEST_F(SocketTest, CloseConnectIsAllowedInAnyStateAndRaisesNothing) {
    socket->closeConnect();
    connectNow();
    socket->closeConnect();
    socket->closeConnect();
    for (int i = 0; i < 5; ++i) engine::FramePollers::instance().runAll();
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(socket->isConnected());
}

TEST_F(SocketTest, HandlerMayCloseItsOwnSocketAndQueuedPacketsAreDropped) {
    connectNow();
    std::vector<int> seen;
    socket->registerScriptHandler([&](int type, std::shared_ptr<Packet>) {
        seen.push_back(type);
        socket->closeConnect();
    });
    std::vector<uint8_t> stream;
    for (uint16_t t = 1; t <= 3; ++t) sample(t, t).encodeTo(stream);
    server.sendBytes(stream);
    ASSERT_TRUE(pump([&] { return !seen.empty(); }));
    for (int i = 0; i < 5; ++i) engine::FramePollers::instance().runAll();
    EXPECT_EQ(seen, std::vector<int>{1}) << "packets of the closed link never arrive";
}

TEST_F(SocketTest, HandlerMayReconnectAndDropTheLastReference) {
    connectNow();
    int successes = 0;
    socket->registerScriptHandler([&](int type, std::shared_ptr<Packet>) {
        if (type == korin::CONNECT_DISCON) socket->connect("127.0.0.1", server.port());
        if (type == korin::CONNECT_SUCCESS) ++successes;
    });
    server.dropClient();
    ASSERT_TRUE(pump([&] { return successes == 1; }));

    bool called = false;
    socket->registerScriptHandler([&](int, std::shared_ptr<Packet>) {
        called = true;
        socket.reset();  // the socket dies with its own callback running
    });
    server.step();
    server.sendBytes(sample(5, 5).encode());
    ASSERT_TRUE(pump([&] { return called; }));
    for (int i = 0; i < 3; ++i) engine::FramePollers::instance().runAll();
}

TEST_F(SocketTest, DetachedHandlerReceivesNothing) {
    connectNow();
    socket->registerScriptHandler({});
    server.sendBytes(sample(9, 9).encode());
    for (int i = 0; i < 20; ++i) {
        server.step();
        engine::FramePollers::instance().runAll();
    }
    EXPECT_TRUE(events.empty());
}
