#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <iostream>
#include <optional>
#include <thread>

#include "platform/native/Packet.hpp"
#include "platform/native/PacketReader.hpp"
#include "platform/native/protocol/Protocol.hpp"
#include "tests/tools/FloodLink.hpp"
#include "tests/tools/TestClient.hpp"
#include "tools/gameserver/CenterServer.hpp"
#include "tools/gameserver/GameServer.hpp"

namespace {

using kztest::TestClient;
using tools::Field;
using tools::Script;
using namespace std::chrono_literals;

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

// ---- a link that writes a lot ----

size_t countOf(const std::vector<uint16_t>& types, uint16_t type) {
    return static_cast<size_t>(std::count(types.begin(), types.end(), type));
}

constexpr size_t kFloodBytes = 1024 * 1024;

TEST_F(GameServerTest, AFloodingLinkWaitsItsTurnWhileAnotherIsAnswered) {
    // The flood's pings are empty; the other link's carries a mark. The flood pings served
    // when the marked one is served are counted then, on the server's thread (counted later, a
    // loaded machine would let the server go on with the flood before the test looks).
    std::atomic<size_t> floodServed{0};
    std::atomic<size_t> servedBeforeOther{SIZE_MAX};
    server.on(PT_PING, [&](tools::Link& link, korin::Packet& packet) {
        if (packet.body().empty())
            ++floodServed;
        else
            servedBeforeOther = floodServed.load();
        link.send(korin::Packet(SPT_PING));  // after the count: the test reads it on the answer
    });
    kztest::FloodLink flood(port);
    ASSERT_TRUE(flood.connected());
    const auto frames = kztest::FloodLink::frames(PT_PING, kFloodBytes);
    const size_t pings = frames.size() / korin::Packet(PT_PING).encode().size();
    flood.start(frames);
    // The other link asks once a good part of the flood is on its way.
    const auto until = std::chrono::steady_clock::now() + 5s;
    while (flood.written() < kFloodBytes / 4 && !flood.done() && std::chrono::steady_clock::now() < until)
        std::this_thread::yield();
    ASSERT_GE(flood.written(), kFloodBytes / 4);

    TestClient other(port);
    const auto asked = std::chrono::steady_clock::now();
    other.send(PT_PING, {Field::u32(1)});
    auto answer = other.receive(5000ms);
    const auto took = std::chrono::steady_clock::now() - asked;
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->getType(), SPT_PING);
    // What matters is the order: the other link's ping was served while most of the flood
    // still waited. The time is a backstop for a loaded machine.
    const size_t served = servedBeforeOther.load();
    EXPECT_LT(served, pings / 2) << "flood pings served before the other link's ping";
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(took).count();
    EXPECT_LT(ms, 1000);
    std::cout << "[ figure ] other link answered in " << ms << " ms, after " << served << " of " << pings
              << " flood pings\n";
    flood.join();
}

TEST_F(GameServerTest, ALinkThatDoesNotReadItsAnswersIsDropped) {
    tools::PacketServer::Limits limits;
    limits.maxOutput = 64 * 1024;
    server.setLimits(limits);
    kztest::FloodLink flood(port, 4096);
    ASSERT_TRUE(flood.connected());
    flood.start(kztest::FloodLink::frames(PT_PING, 16 * kFloodBytes));
    // The flooding link stays open on its side: only the server can have closed it.
    const auto until = std::chrono::steady_clock::now() + 10s;
    while (server.linkCount() > 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(5ms);
    EXPECT_EQ(server.linkCount(), 0u) << "the server kept a link that reads nothing";
    flood.join();
    TestClient other(port);
    other.send(PT_PING);
    auto answer = other.receive();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->getType(), SPT_PING);
}

// Writes `frames` on a link of its own that closes once all is written, then serves the
// server until it has seen the link come and go; false when it never saw it.
bool sendAndClose(tools::GameServer& server, int port, const std::vector<uint8_t>& frames) {
    {
        kztest::FloodLink link(port);
        if (!link.connected()) return false;
        link.start(frames, true);
        link.join();
        if (link.failed()) return false;
    }
    bool connected = false;
    for (int round = 0; round < 500 && !(connected && server.linkCount() == 0); ++round) {
        server.poll(10);
        connected = connected || server.linkCount() > 0;
    }
    return connected && server.linkCount() == 0;
}

// The link writes its pings and closes before the server reads any of them: once it finds
// the link closed, the server serves none of what is left.
TEST(PacketServerPolling, TheBacklogOfAClosedLinkIsNotServed) {
    tools::GameServer server;
    const int port = server.listen(0);
    ASSERT_GT(port, 0);
    const auto frames = kztest::FloodLink::frames(PT_PING, 60 * 1024);  // the socket holds it all
    const size_t pings = frames.size() / korin::Packet(PT_PING).encode().size();
    ASSERT_TRUE(sendAndClose(server, port, frames));
    const size_t served = countOf(server.receivedTypes(), PT_PING);
    EXPECT_LT(served, pings / 10);
    std::cout << "[ figure ] " << served << " of " << pings << " pings of the closed link served\n";
}

// What a link sends just before it closes (a cancel, a logout) is still served in the round
// that sees the close; only what lies beyond that round's budget is dropped. (One message: a
// ping's answer written to the closed peer fails, and a failed link serves nothing more.)
TEST(PacketServerPolling, TheLastMessagesOfAClosingLinkAreServed) {
    tools::GameServer server;
    const int port = server.listen(0);
    ASSERT_GT(port, 0);
    ASSERT_TRUE(sendAndClose(server, port, korin::Packet(PT_PING).encode()));
    EXPECT_EQ(countOf(server.receivedTypes(), PT_PING), 1u);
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
