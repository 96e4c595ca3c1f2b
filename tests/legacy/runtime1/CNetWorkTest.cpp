/*
 * Runs the network adapter against a real game server on the loopback. The server plays a script
 * on its own thread, while the client's events arrive only as the test driver steps frames, so
 * each test registers a function, connects and then steps until a condition holds. The tests cover
 * the order of fields, packets that are too short, disconnection and detaching.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "platform/engine/core/TestDriver.hpp"
#include "platform/native/PacketReader.hpp"
#include "platform/native/SocketEvents.hpp"
#include "src/legacy/Network/CNetWork.hpp"
#include "src/legacy/Network/Packet.hpp"
#include "tools/gameserver/GameServer.hpp"

namespace {

// Types used only by these tests; server script and client have to agree on them.
constexpr uint16_t kRequest = 0x7001;
constexpr uint16_t kShortReply = 0x7002;
constexpr uint16_t kFullReply = 0x7003;

class CNetWorkTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Listening comes first: it provides the port the tests connect to, and a failure ends the
        // set-up before the thread starts.
        ASSERT_GT(server.listen(), 0);
        server.startThread();
    }
    void TearDown() override { server.stop(); }

    // Frames until the condition holds; the loopback needs real time, so it is bounded by
    // a deadline rather than a frame count.
    bool frames_until(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            // Each step lets the client handle what has arrived; waiting without stepping would
            // deliver nothing.
            driver.step(0.001);
        }
        return true;
    }

    engine::TestDriver driver;
    tools::GameServer server;
};

TEST_F(CNetWorkTest, FieldsReachTheServerInOrderAndShortPacketsReadAsBad) {
    korin::Packet shortReply(kShortReply);
    shortReply.writeUint(5);  // the reader below expects a string after it
    korin::Packet fullReply(kFullReply);
    fullReply.writeUint(9);
    fullReply.writeString("ok");
    // The script is in place before the client connects. It answers only after a request with
    // exactly these three fields.
    server.runScript(
        tools::Script()
            .expect(kRequest, {tools::Field::u32(7), tools::Field::str("abc"), tools::Field::i8(1)})
            .send(shortReply)
            .send(fullReply));

    auto net = CNetWork::shareNetWorkModule();
    std::vector<int> events;
    struct Read {
        int type;
        uint32_t number;
        std::string text;
        bool bad;
    };
    std::vector<Read> reads;
    net->registerScriptHandler([&](std::shared_ptr<korin::Packet> packet, int type) {
        events.push_back(type);
        // Connection events come without a packet and are only recorded.
        if (!packet) return;
        korin::PacketReader in(*packet);
        // Braces guarantee evaluation from left to right, so the number is read before the string.
        // The bad state is asked for afterwards, once both reads have been tried.
        Read r{type, in.readUint(), in.readString(), false};
        r.bad = in.isBad();
        reads.push_back(r);
    });
    net->hvconnect("127.0.0.1", server.port());
    ASSERT_TRUE(frames_until([&] { return !events.empty(); }));
    ASSERT_EQ(events.front(), korin::CONNECT_SUCCESS);

    auto p = Packet::create(kRequest);
    p->writeUint(7);
    p->writeString("abc");
    p->writeByte(1);
    EXPECT_GE(net->sendMessage(*p), 0);
    // Both replies must be in before reads is indexed below.
    ASSERT_TRUE(frames_until([&] { return reads.size() == 2; }));
    EXPECT_TRUE(server.scriptResult().ok()) << ::testing::PrintToString(server.scriptResult().failures);

    // CONNECTION_SENDED never reached the function.
    for (int e : events) EXPECT_NE(e, korin::CONNECTION_SENDED);
    EXPECT_EQ(reads[0].type, kShortReply);
    EXPECT_EQ(reads[0].number, 5u);
    EXPECT_EQ(reads[0].text, "");
    EXPECT_TRUE(reads[0].bad);
    EXPECT_EQ(reads[1].type, kFullReply);
    EXPECT_EQ(reads[1].text, "ok");
    EXPECT_FALSE(reads[1].bad);
}

TEST_F(CNetWorkTest, DisconnectReachesTheFunctionAndDetachingStopsDelivery) {
    server.runScript(tools::Script().drop());
    auto net = CNetWork::shareNetWorkModule();
    std::vector<int> events;
    net->registerScriptHandler([&](std::shared_ptr<korin::Packet>, int type) { events.push_back(type); });
    net->hvconnect("127.0.0.1", server.port());
    ASSERT_TRUE(frames_until([&] { return events.size() >= 2; }));
    EXPECT_EQ(events, (std::vector<int>{korin::CONNECT_SUCCESS, korin::CONNECT_DISCON}));

    // Detached: the next connection's events reach nothing.
    net->registerScriptHandler(nullptr);
    EXPECT_FALSE(net->has_callback());
    server.runScript(tools::Script().send(kFullReply, {tools::Field::u32(1)}));
    net->hvconnect("127.0.0.1", server.port());
    // The client reports nothing any more, so the end of the server's script is the sign to wait
    // for.
    ASSERT_TRUE(frames_until([&] { return server.scriptResult().finished; }));
    // Some further frames give a wrongly delivered event the chance to show up.
    driver.steps(20, 0.001);
    EXPECT_EQ(events.size(), 2u);

    // Two adapters, two sockets; an unconnected send answers negative.
    auto other = CNetWork::shareNetWorkModule();
    EXPECT_NE(other->get_socket(), net->get_socket());
    EXPECT_LT(other->sendMessage(*Packet::create(kRequest)), 0);
    EXPECT_FALSE(Packet::create()->hasType());
    EXPECT_EQ(Packet::create(kRequest)->body().size(), 0u);
}

}  // namespace
