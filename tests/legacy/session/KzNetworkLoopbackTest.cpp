/*
 * Runs the client's game and centre connections against real in-process servers over loopback, and
 * checks what crosses the wire and how the session reacts. The servers run on their own threads,
 * while the client moves only when a test steps the driver, so each expectation that depends on
 * traffic is preceded by a polling wait. Scheduler time is advanced separately, which lets
 * thirty-second timers elapse without real waiting. The centre tests record the client's reactions
 * in the shared journal, where the exact entries also show that the game connection was not asked
 * to reconnect.
 */
#include <chrono>

#include "platform/native/PacketReader.hpp"
#include "platform/native/protocol/Protocol.hpp"
#include "src/legacy/Core/KzUpcall.hpp"
#include "src/legacy/Data/prop_stage.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Network/KzKeepAlive.hpp"
#include "tests/legacy/NetStandIns.hpp"
#include "tests/legacy/session/SessionFixture.hpp"
#include "tools/gameserver/CenterServer.hpp"
#include "tools/gameserver/GameServer.hpp"

namespace {

using namespace session_test;

class LoopbackTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        ASSERT_GT(server.listen(), 0);
        server.startThread();
    }
    void TearDown() override {
        server.stop();
        SessionTest::TearDown();
    }
    // Frames of no scheduler time until the condition holds; the loopback needs real time, so
    // a deadline bounds it rather than a frame count.
    bool until(const std::function<bool()>& done) {
        // Uses the steady clock because the tests' own clock and the driver's time stand still
        // during the wait.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            // A zero step lets arrived packets be handled without bringing a timer closer, so
            // waiting cannot cause an extra ping and upset the counts.
            driver.step(0);
        }
        return true;
    }
    size_t received(uint16_t type) const {
        size_t n = 0;
        for (auto t : server.receivedTypes()) n += t == type;
        return n;
    }

    tools::GameServer server;
};

TEST_F(LoopbackTest, PingEveryThirtySecondsIsAnsweredAndStampsTheSession) {
    bool connected = false;
    kztest::LoginRoadStandIn road;
    road.on_player_list = [&] { connected = true; };
    // STATUS() is null until a record is made, and the wait for the stamp below dereferences it.
    KzSession::new_status();
    ASSERT_TRUE(g_socket()->connect("127.0.0.1", server.port()));
    ASSERT_TRUE(until([&] { return connected; }));

    KzKeepAlive ping(PT_PING, [](const korin::Packet& p) { g_socket()->send_msg(p); });
    ping.start();
    clock = 2000;
    // Stops half a second short of the period: 29.5 s gives no ping, and the 0.5 s added below
    // reaches 30 and gives the first.
    driver.advance(29.5, 0.5);
    driver.step(0);
    EXPECT_EQ(received(PT_PING), 0u);
    driver.advance(0.5, 0.5);
    ASSERT_TRUE(until([&] { return KzSession::STATUS()->last_session_time_ == 2000; }));
    EXPECT_EQ(received(PT_PING), 1u);

    // A new clock value tells the second answer's stamp from the first, which left 2000.
    clock = 3000;
    driver.advance(30, 0.5);
    ASSERT_TRUE(until([&] { return KzSession::STATUS()->last_session_time_ == 3000; }));
    EXPECT_EQ(received(PT_PING), 2u);

    // The end of the session stops the keep-alive with every other timer.
    destroy_session();
    EXPECT_FALSE(ping.is_running());
}

TEST_F(LoopbackTest, AnUnlistedTypeFromTheServerReachesTheSocketsListener) {
    // The script is in place before the client connects, so the packet is ready for the new link.
    server.runScript(tools::Script().send(ST_ENTER_STAGE, {tools::Field::u32(77)}));
    uint32_t stage = 0;
    g_socket()->add_listener(
        ST_ENTER_STAGE, KzHandler([&](KzEventDispatcher*, const KzArgs& values) {
            // The first dereference takes kz_arg's result to the shared pointer, the second takes
            // that to the packet.
            stage = korin::PacketReader(**kz_arg<std::shared_ptr<korin::Packet>>(values, 0)).readUint();
        }));
    g_socket()->connect("127.0.0.1", server.port());
    ASSERT_TRUE(until([&] { return stage == 77; }));
}

class CenterTest : public LoopbackTest {
protected:
    void SetUp() override {
        LoopbackTest::SetUp();
        ASSERT_GT(center.listen(), 0);
        center.startThread();
        road.on_auto_reconnect = [] { journal().push_back("game reconnect"); };
        scene.on_return_game_scene = [] { journal().push_back("return to town"); };
        // Reads the field at call time, so a test changes scene just by assigning scene_type.
        scene.type = [this] { return scene_type; };
        g_center_socket() = std::make_shared<KzCenterNet>();
    }
    void TearDown() override {
        // A test may already have stopped this server, so stop() has to accept a second call.
        center.stop();
        LoopbackTest::TearDown();
    }

    // Stands in for the PvP controller.
    struct PvpCentre : KzPvpCentre {
        // Empty defaults keep a call valid in tests that set neither; calling an empty
        // std::function would throw.
        std::function<void()> ping = [] {}, register_server = [] {};
        void close_pvp_view() override { journal().push_back("close pvp view"); }
        void send_ping_packet() override { ping(); }
        void register_center_server() override { register_server(); }
    } pvp;
    // Must stay declared after pvp: members are destroyed in reverse order, so the registration
    // goes before the object it points to.
    KzUpcall<KzPvpCentre>::Scoped pvp_stand_in{&pvp};
    kztest::LoginRoadStandIn road;
    kztest::NetSceneStandIn scene;
    tools::CenterServer center;
    std::optional<int> scene_type = STAGE_TYPE_NORMAL;
};

TEST_F(CenterTest, ConnectSuccessStartsTheKeepAliveAndRegisters) {
    KzKeepAlive ping(CTW_PING, [](const korin::Packet& p) { g_center_socket()->send_msg(p); });
    // Starting the timer here makes is_running() the sign that the connection succeeded and
    // reached the controller.
    pvp.ping = [&] { ping.start(); };
    pvp.register_server = [] { g_center_socket()->send_msg(korin::Packet(CTW_REGISTER)); };
    g_center_socket()->connect("127.0.0.1", center.port());
    ASSERT_TRUE(until([&] { return ping.is_running(); }));
    driver.advance(30, 0.5);
    auto types = [&] { return center.receivedTypes(); };
    ASSERT_TRUE(until([&] { return types().size() == 2; }));
    // Registration is sent on connecting and the ping only after 30 s of scheduler time, hence
    // this order.
    EXPECT_EQ(types(), (std::vector<uint16_t>{CTW_REGISTER, CTW_PING}));
    EXPECT_TRUE(journal().empty());
}

TEST_F(CenterTest, FailuresAbandonPvpAndNeverTouchTheGameConnection) {
    // A send on an unlinked centre, in town and then in a PvP battle.
    g_center_socket()->send_msg(korin::Packet(CTW_PVP_MATCH_FIGHTER));
    scene_type = 7;
    g_center_socket()->send_msg(korin::Packet(CTW_PVP_MATCH_FIGHTER));
    // One entry per send: the normal stage gives the first, stage type 7 the second.
    EXPECT_EQ(journal(), (std::vector<std::string>{"close pvp view", "return to town"}));

    // A centre that is not there: the alert, whose Cancel resets the centre link only.
    journal().clear();
    scene_type = STAGE_TYPE_NORMAL;
    kztest::top_layer_for_alerts();
    // Taken while the server is up; once it stops, nothing of this test listens on that port.
    const int closed_port = center.port();
    center.stop();
    g_center_socket()->connect("127.0.0.1", closed_port);
    ASSERT_TRUE(until([&] { return kztest::shown_alert() != nullptr; }));
    auto alert = kztest::shown_alert();
    EXPECT_EQ(alert->msg_label_->get_string(), "跨服战尚未开启");
    ASSERT_TRUE(alert->cancel_button_);
    alert->cancel_button_->callback_func_();
    EXPECT_EQ(journal(), (std::vector<std::string>{"close pvp view"}));

    // A dropped centre link during a PvP battle returns to town.
    journal().clear();
    tools::CenterServer dropping;
    ASSERT_GT(dropping.listen(), 0);
    dropping.startThread();
    dropping.runScript(tools::Script().drop());
    scene_type = 7;
    g_center_socket()->connect("127.0.0.1", dropping.port());
    ASSERT_TRUE(until([&] { return !journal().empty(); }));
    EXPECT_EQ(journal(), (std::vector<std::string>{"return to town"}));
    // TearDown stops only the fixture's servers, so this local one is stopped here.
    dropping.stop();
}

}  // namespace
