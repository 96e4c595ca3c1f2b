#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <optional>

#include "platform/native/FrameReader.hpp"
#include "platform/native/Packet.hpp"
#include "platform/native/PacketReader.hpp"
#include "platform/native/protocol/Protocol.hpp"
#include "tools/gameserver/CenterServer.hpp"
#include "tools/gameserver/GameServer.hpp"

namespace {

using tools::Field;
using tools::Script;
using namespace std::chrono_literals;

// A plain blocking TCP client on the shared codec. Reads wait at most the given time on the
// socket (an I/O wait, never a sleep), so a missing answer fails the test instead of hanging it.
class TestClient {
public:
    explicit TestClient(int port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(static_cast<uint16_t>(port));
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    }
    ~TestClient() { ::close(fd_); }

    bool connected() const { return connected_; }

    void sendBytes(const std::vector<uint8_t>& bytes) {
        ASSERT_EQ(::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
    }
    void send(uint16_t type, const std::vector<Field>& fields = {}) {
        korin::Packet p(type);
        for (const auto& f : fields) f.writeTo(p);
        sendBytes(p.encode());
    }

    // The next packet, or nothing when none came in time or the link closed.
    std::optional<korin::Packet> receive(std::chrono::milliseconds timeout = 2000ms) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            if (auto p = reader_.take()) return p;
            if (closed_ || !waitReadable(deadline)) return std::nullopt;
            readSome();
        }
    }

    // True when the server closed the link within the time; packets before the close are kept.
    bool closedByServer(std::chrono::milliseconds timeout = 2000ms) {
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

class GameServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        port = server.listen(0);
        ASSERT_GT(port, 0);
        server.startThread();
    }
    void TearDown() override { server.stop(); }

    tools::GameServer server;
    int port = 0;
};

TEST_F(GameServerTest, AnswersPingWithAnEmptyServerPing) {
    TestClient client(port);
    ASSERT_TRUE(client.connected());
    for (int i = 0; i < 2; ++i) {
        client.send(PT_PING);
        auto answer = client.receive();
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->getType(), SPT_PING);
        EXPECT_TRUE(answer->body().empty());
    }
}

TEST_F(GameServerTest, FramesSplitOrJoinedOnTheStreamAreAllAnswered) {
    TestClient client(port);
    std::vector<uint8_t> two = korin::Packet(PT_PING).encode();
    const auto one = korin::Packet(PT_PING).encode();
    two.insert(two.end(), one.begin(), one.end());
    client.sendBytes(two);
    for (uint8_t byte : one) client.sendBytes({byte});
    for (int i = 0; i < 3; ++i) {
        auto answer = client.receive();
        ASSERT_TRUE(answer) << "answer " << i;
        EXPECT_EQ(answer->getType(), SPT_PING);
    }
}

TEST_F(GameServerTest, FollowsAScriptOfExpectSendDrop) {
    server.runScript(Script()
                         .expect(PT_GET_PLAYERLIST, {Field::str("acc"), Field::str(""), Field::i8(0)})
                         .send(ST_LOGIN_QUEST_ROLE, {Field::i32(1), Field::i32(42), Field::str("acc"),
                                                     Field::str("悟空"), Field::i32(3), Field::i32(1)})
                         .expect(PT_LOGIN_ROLE, {Field::i32(42), Field::any(Field::Kind::String)})
                         .drop());
    TestClient client(port);
    client.send(PT_GET_PLAYERLIST, {Field::str("acc"), Field::str(""), Field::i8(0)});
    auto roles = client.receive();
    ASSERT_TRUE(roles);
    EXPECT_EQ(roles->getType(), ST_LOGIN_QUEST_ROLE);
    korin::PacketReader fields(*roles);
    EXPECT_EQ(fields.readInt(), 1);
    EXPECT_EQ(fields.readInt(), 42);
    EXPECT_EQ(fields.readString(), "acc");
    EXPECT_EQ(fields.readString(), "悟空");
    // A keep-alive between two steps is answered by the table and leaves the script in place.
    client.send(PT_PING);
    auto ping = client.receive();
    ASSERT_TRUE(ping);
    EXPECT_EQ(ping->getType(), SPT_PING);
    client.send(PT_LOGIN_ROLE, {Field::i32(42), Field::str("acc")});
    EXPECT_TRUE(client.closedByServer());
    const auto result = server.waitScript(2000ms);
    EXPECT_TRUE(result.ok()) << (result.failures.empty() ? "" : result.failures[0]);
    EXPECT_EQ(server.receivedTypes(), (std::vector<uint16_t>{PT_GET_PLAYERLIST, PT_PING, PT_LOGIN_ROLE}));
}

TEST_F(GameServerTest, ScriptSetAfterTheConnectSpeaksFirst) {
    TestClient client(port);
    ASSERT_TRUE(client.connected());
    // Let the server take the link before the script exists: a ping round trip proves it.
    client.send(PT_PING);
    ASSERT_TRUE(client.receive());
    server.runScriptOnLatest(Script().send(SPT_HINT_TEXT, {Field::str("维护")}).send(ST_GAMESTART));
    auto hint = client.receive();
    ASSERT_TRUE(hint);
    EXPECT_EQ(hint->getType(), SPT_HINT_TEXT);
    EXPECT_EQ(korin::PacketReader(*hint).readString(), "维护");
    auto start = client.receive();
    ASSERT_TRUE(start);
    EXPECT_EQ(start->getType(), ST_GAMESTART);
    EXPECT_TRUE(server.waitScript(2000ms).ok());
}

TEST_F(GameServerTest, ScriptFailuresNameTheStepAndWhatDiffered) {
    struct Case {
        const char* what;
        uint16_t sentType;
        std::vector<Field> sent;
        std::string failure;
    };
    const std::vector<Field> expected = {Field::i32(42), Field::str("acc")};
    const Case cases[] = {
        {"other type",
         PT_CHAT,
         {Field::i32(42), Field::str("acc")},
         "step 1: PT_LOGIN_ROLE expected, got PT_CHAT"},
        {"other value",
         PT_LOGIN_ROLE,
         {Field::i32(41), Field::str("acc")},
         "field 1: int 42 expected, got 41"},
        {"other text",
         PT_LOGIN_ROLE,
         {Field::i32(42), Field::str("acx")},
         "field 2: string \"acc\" expected, got \"acx\""},
        {"short packet", PT_LOGIN_ROLE, {Field::i32(42)}, "field 2: string \"acc\" expected, packet ended"},
        {"extra field",
         PT_LOGIN_ROLE,
         {Field::i32(42), Field::str("acc"), Field::i8(1)},
         "1 bytes after the expected fields"},
    };
    for (const auto& c : cases) {
        server.runScript(Script().expect(PT_LOGIN_ROLE, expected).send(ST_GAMESTART));
        TestClient client(port);
        client.send(c.sentType, c.sent);
        const auto result = server.waitScript(2000ms);
        ASSERT_EQ(result.failures.size(), 1u) << c.what;
        EXPECT_NE(result.failures[0].find(c.failure), std::string::npos)
            << c.what << ": " << result.failures[0];
        EXPECT_FALSE(result.finished) << c.what;
        // A failed script sends nothing further.
        EXPECT_FALSE(client.receive(50ms)) << c.what;
    }
}

TEST_F(GameServerTest, ClientLeavingBeforeTheScriptEndsIsAFailure) {
    server.runScript(Script().expect(PT_LOGIN_ROLE));
    {
        TestClient client(port);
        client.send(PT_PING);
        ASSERT_TRUE(client.receive());
    }
    const auto result = server.waitScript(2000ms);
    ASSERT_EQ(result.failures.size(), 1u);
    EXPECT_NE(result.failures[0].find("link closed"), std::string::npos);
}

TEST_F(GameServerTest, UnframeableInputDropsOnlyThatLink) {
    TestClient bad(port);
    TestClient good(port);
    bad.sendBytes({0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x01});  // length far above the frame limit
    EXPECT_TRUE(bad.closedByServer());
    good.send(PT_PING);
    auto answer = good.receive();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->getType(), SPT_PING);
}

TEST_F(GameServerTest, HandlerTableTakesNewFamilies) {
    server.on(PT_CHAT, [](tools::Link& link, korin::Packet& packet) {
        korin::Packet out(ST_CHAT);
        out.writeString("echo " + korin::PacketReader(packet).readString());
        link.send(out);
    });
    TestClient client(port);
    client.send(PT_CHAT, {Field::str("你好")});
    auto answer = client.receive();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->getType(), ST_CHAT);
    EXPECT_EQ(korin::PacketReader(*answer).readString(), "echo 你好");
}

TEST(CenterServer, AnswersTheCentrePing) {
    tools::CenterServer centre;
    const int port = centre.listen(0);
    ASSERT_GT(port, 0);
    centre.startThread();
    TestClient client(port);
    client.send(CTW_PING);
    auto answer = client.receive();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->getType(), WTC_PING);
    // The game server's keep-alive is not the centre's.
    client.send(PT_PING);
    EXPECT_FALSE(client.receive(100ms));
    centre.stop();
}

// Without a thread: a test that runs its own frame loop serves the server from it.
TEST(PacketServerPolling, ServesFromTheCallersLoop) {
    tools::GameServer server;
    const int port = server.listen(0);
    ASSERT_GT(port, 0);
    TestClient client(port);
    client.send(PT_PING);
    std::optional<korin::Packet> answer;
    for (int frame = 0; frame < 100 && !answer; ++frame) {
        server.poll(5);
        answer = client.receive(0ms);
    }
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->getType(), SPT_PING);
    EXPECT_EQ(server.linkCount(), 1u);
}

TEST(PacketServerPolling, ASecondServerCannotTakeATakenPort) {
    tools::GameServer first, second;
    const int port = first.listen(0);
    ASSERT_GT(port, 0);
    EXPECT_EQ(second.listen(port), -1);
}

}  // namespace
