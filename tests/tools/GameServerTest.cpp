#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <iostream>
#include <optional>
#include <regex>
#include <sstream>
#include <thread>

#include "platform/native/Packet.hpp"
#include "platform/native/PacketReader.hpp"
#include "platform/native/protocol/Protocol.hpp"
#include "tests/tools/FloodLink.hpp"
#include "tests/tools/TestClient.hpp"
#include "tools/gameserver/CenterServer.hpp"
#include "tools/gameserver/GameServer.hpp"
#include "tools/gameserver/ServiceLoop.hpp"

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

// A handler may charge a packet more than the one it costs: a link sending costly packets
// has fewer of them served a round, and the round ends sooner for the others.
TEST(PacketServerPolling, ARoundServesALinkPacketsUpToItsCost) {
    tools::GameServer server;
    const int port = server.listen(0);
    ASSERT_GT(port, 0);
    size_t costly = 0;
    server.on(PT_PLAYER_MOVE, [&](tools::Link& link, korin::Packet&) {
        ++costly;
        link.charge(7);  // eight a packet: four fill a round's 32
    });
    TestClient flood(port), other(port);
    for (int round = 0; round < 100 && server.linkCount() < 2; ++round) server.poll(10);
    ASSERT_EQ(server.linkCount(), 2u);
    std::vector<uint8_t> moves;
    for (int i = 0; i < 100; ++i) korin::Packet(PT_PLAYER_MOVE).encodeTo(moves);
    flood.sendBytes(moves);
    other.send(PT_PING);
    std::optional<korin::Packet> answer;
    for (int round = 0; round < 100 && !answer; ++round) {
        server.poll(100);
        answer = other.receive(0ms);
    }
    ASSERT_TRUE(answer);
    EXPECT_EQ(costly, 4u) << "costly packets served in the round that answered the other link";
}

// One loop serves the game server and the centre from one wait: a request to either is
// served at once, never behind a wait on the other's sockets. The tick is long, so a loop that
// waited on one server and then on the other would leave every other request waiting for it.
TEST(ServiceLoop, ARequestToEitherServerIsServedWithoutWaitingOnTheOther) {
    tools::GameServer game;
    tools::CenterServer centre;
    const int gamePort = game.listen(0), centrePort = centre.listen(0);
    ASSERT_GT(gamePort, 0);
    ASSERT_GT(centrePort, 0);
    std::atomic<bool> stop{false};
    std::thread serving([&] {
        tools::ServiceLoop loop({&game, &centre});
        while (!stop) loop.poll(3000);
    });
    TestClient player(gamePort), fighter(centrePort);
    // Twice in a row to each: a loop of one wait after the other would sit in the other's.
    for (const bool toCentre : {false, false, true, true, false}) {
        TestClient& c = toCentre ? fighter : player;
        const auto asked = std::chrono::steady_clock::now();
        c.send(toCentre ? CTW_PING : PT_PING);
        auto answer = c.receive(2500ms);
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - asked)
                .count();
        EXPECT_TRUE(answer) << (toCentre ? "the centre" : "the game server")
                            << " waited for the other's tick";
        if (answer) EXPECT_EQ(answer->getType(), toCentre ? WTC_PING : SPT_PING);
        EXPECT_LT(ms, 1500);
    }
    stop = true;
    game.wake();  // ends the loop's wait
    serving.join();
}

// A burst of connects is queued by the system while the server is busy elsewhere: every one of
// them completes, none waits for its SYN to be sent again.
TEST(PacketServerPolling, ABurstOfConnectsIsQueuedWhileTheServerIsBusy) {
    tools::GameServer server;
    const int port = server.listen(0);
    ASSERT_GT(port, 0);
    constexpr int kBurst = 200;
    std::vector<int> fds;
    for (int i = 0; i < kBurst; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        ASSERT_GE(fd, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(static_cast<uint16_t>(port));
        ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        fds.push_back(fd);
    }
    // Nothing accepts yet: a connect completes only when the listening queue held it. The
    // first SYN retry comes after a second, so half a second tells queued from dropped.
    std::vector<pollfd> waits;
    for (int fd : fds) waits.push_back({fd, POLLOUT, 0});
    const auto until = std::chrono::steady_clock::now() + 500ms;
    size_t done = 0;
    while (std::chrono::steady_clock::now() < until) {
        done = 0;
        ::poll(waits.data(), waits.size(), 50);
        for (const auto& w : waits) done += (w.revents & POLLOUT) ? 1 : 0;
        if (done == fds.size()) break;
    }
    EXPECT_EQ(done, fds.size()) << "connects the listening queue took";
    for (int fd : fds) ::close(fd);
}

// The lines one link's traffic makes the server log are bounded: the first few of a second
// are written, and the rest is counted in one line.
TEST(PacketServerPolling, ALinkSendingJunkDoesNotFillTheLog) {
    tools::GameServer server;
    const int port = server.listen(0);
    ASSERT_GT(port, 0);
    constexpr int kJunk = 2000;
    testing::internal::CaptureStderr();
    {
        TestClient junk(port);
        std::vector<uint8_t> bytes;
        for (int i = 0; i < kJunk; ++i) korin::Packet(0x7777).encodeTo(bytes);  // no handler serves it
        korin::Packet(PT_PING).encodeTo(bytes);
        junk.sendBytes(bytes);
        std::optional<korin::Packet> answer;
        for (int round = 0; round < 1000 && !answer; ++round) {
            server.poll(10);
            answer = junk.receive(0ms);
        }
        ASSERT_TRUE(answer);
    }
    for (int round = 0; round < 500 && server.linkCount() > 0; ++round) server.poll(10);
    server.stop();
    const std::string log = testing::internal::GetCapturedStderr();
    size_t written = 0, counted = 0, lines = 0;
    const std::regex more("link 1: ([0-9]+) more lines in that second, not written");
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);) {
        ++lines;
        std::smatch m;
        if (std::regex_search(line, m, more))
            counted += std::stoul(m[1]);
        else if (line.find("link 1") != std::string::npos)
            ++written;
    }
    // Its connect, the junk, its close: every one written or counted, and few written.
    EXPECT_EQ(written + counted, kJunk + 2u) << log.substr(0, 2000);
    EXPECT_LE(written, 16u);
    EXPECT_LT(lines, 40u);
}

}  // namespace
