#include <set>

#include "platform/native/PacketReader.hpp"
#include "platform/native/protocol/Protocol.hpp"
#include "src/legacy/Count/KzCountMng.hpp"
#include "src/legacy/Locale/KzStr.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Network/KzCenterNet.hpp"
#include "src/legacy/Network/KzCenterNetHandler.hpp"
#include "src/legacy/Network/KzKeepAlive.hpp"
#include "src/legacy/Network/KzNetHandler.hpp"
#include "tests/legacy/NetStandIns.hpp"
#include "tests/legacy/session/SessionFixture.hpp"

namespace {

using namespace session_test;

class NetHandlerTest : public SessionTest {
protected:
    // Passes the packet's own type as the type argument, so the two cannot disagree in a test.
    void deliver(const std::shared_ptr<korin::Packet>& packet) {
        g_socket()->message_handler(packet, packet->getType());
    }
    // Connection events such as CONNECT_FAIL have a type but no packet, so the handler gets a null
    // pointer and has to choose by type before it touches the packet.
    void event(int type) { g_socket()->message_handler(nullptr, type); }
};

TEST_F(NetHandlerTest, EveryRouteNamesASessionMemberAndAProtocolType) {
    // A route may name a member that exists from the boot or one that is made at login, so the two
    // lists are joined.
    std::set<std::string> members(KzSession::BOOT_MEMBERS().begin(), KzSession::BOOT_MEMBERS().end());
    members.insert(KzSession::LOGIN_MEMBERS().begin(), KzSession::LOGIN_MEMBERS().end());
    // Shared by both tables on purpose: a type listed once in the game table and once in the
    // centre table is reported just like one listed twice in the same table.
    std::set<int> seen;
    for (const auto& table : {KzNetHandler::routes(), KzCenterNetHandler::routes()}) {
        for (const auto& r : table) {
            SCOPED_TRACE(protocol::name(r.type));
            EXPECT_TRUE(protocol::known(r.type));
            EXPECT_TRUE(members.count(r.member));
            // A bare on_ has three characters and would fail, while a full name such as
            // on_quest_list passes.
            EXPECT_TRUE(std::string(r.method).size() > 3);
            EXPECT_TRUE(seen.insert(r.type).second) << "two routes for one type";
        }
    }
    // The number is fixed, so adding or removing a route of the game table means changing it here
    // as well.
    EXPECT_EQ(KzNetHandler::routes().size(), 175u);
    // The battle fields' answers must reach listeners: no entry may hold them back.
    for (int type : {ST_ENTER_STAGE, ST_BATTLE_DRIVE, ST_BATTLE_READY, ST_STAGE_PASS, ST_STAGE_SELECT_REWARD,
                     ST_STAGE_SHOW_REWARD, ST_ATHLETIC_ADD_OPPONENT, ST_BATTLE_DEL_ROLE})
        EXPECT_EQ(g_func_map().count(type), 0u) << protocol::name(type);
    for (int type : {WTC_PVP_BATTLE_DATA, WTC_PVP_READY, WTC_DRIVE})
        EXPECT_EQ(g_center_func_map().count(type), 0u) << protocol::name(type);
}

TEST_F(NetHandlerTest, APacketReachesTheMethodOfTheMemberCurrentWhenItArrives) {
    // Files a recorder in place of the real member. It writes its creation and the packets it
    // receives to the journal, and offers only the methods named here.
    file_recorder("KzQuestController", {"on_quest_list"});
    KzSession::make_members({"KzQuestController"});
    deliver(packet_of(ST_QUEST_LIST, 7, "first"));
    // create_session's replacement receives the packets from then on.
    KzSession::make_members({"KzQuestController"});
    deliver(packet_of(ST_QUEST_LIST, 8, "second"));
    // The number after # rises with each recorder made. Comparing the whole journal also proves
    // that the first instance did not receive packet 8, which would happen if a route had kept a
    // pointer to it.
    EXPECT_EQ(journal(),
              (std::vector<std::string>{"KzQuestController#1.new", "KzQuestController#1.packet 7 first",
                                        "KzQuestController#2.new", "KzQuestController#2.packet 8 second"}));
}

TEST_F(NetHandlerTest, AMissingMemberOrMethodDropsThePacketWithAnErrorNamingTheType) {
    struct Case {
        const char* what;
        bool make_member;
    };
    for (const Case& c : {Case{"no member", false}, Case{"no method", true}}) {
        SCOPED_TRACE(c.what);
        KzSession::clear();
        // Filing does not create a member yet. In the first case the member is filed but never
        // made; in the second it is made but lacks on_mail_list's place among its methods, so the
        // lookup fails one step later.
        file_recorder("KzMailController", {"on_some_other_method"});
        if (c.make_member) KzSession::make_members({"KzMailController"});
        engine::LogCapture log;
        deliver(packet_of(ST_MAIL_LIST, 1, "x"));
        // Exactly one error is asked for, so the failure is neither silent nor reported a second
        // time further up.
        EXPECT_EQ(lines_with(log, "[ERR]"), 1u);
        EXPECT_TRUE(log.contains("ST_MAIL_LIST"));
        EXPECT_EQ(count("KzMailController#1.packet 1 x"), 0u);
    }
}

// With the members the game files, every route of both tables reaches a method; the routes
// whose operation the client leaves empty take their packets without an error.
TEST_F(NetHandlerTest, EveryRouteReachesAMethodOfTheFiledMemberAndTheEmptyOnesTakeTheirPacket) {
    // Puts back the factories kept in filed_, so the routes are checked against the real members
    // and not against recorders.
    KzSession::set_factories(filed_);
    // Many routes share a member, and the set makes sure that each one is created once.
    std::set<std::string> names;
    for (const auto& table : {KzNetHandler::routes(), KzCenterNetHandler::routes()})
        for (const auto& r : table) names.insert(r.member);
    KzSession::make_members(std::vector<std::string>(names.begin(), names.end()));
    for (const auto& table : {KzNetHandler::routes(), KzCenterNetHandler::routes()})
        for (const auto& r : table) {
            SCOPED_TRACE(protocol::name(r.type));
            KzSessionMember* member = KzSession::member(r.member);
            // This has to be an assertion, because the next line calls through the pointer.
            ASSERT_NE(member, nullptr) << r.member;
            EXPECT_TRUE(member->find_packet_method(r.method)) << r.member << "." << r.method;
        }

    engine::LogCapture log;
    for (int type : {ST_PVP_CMD, ST_ENTER_WORLDBOSS, ST_BATTLE_ADD_ROLE}) deliver(packet_of(type, 5, "x"));
    const auto center = g_center_func_map().find(WTC_PVP_CMD);
    ASSERT_NE(center, g_center_func_map().end());
    // The centre entry is taken from its table and called directly, so no centre connection is
    // needed.
    center->second(packet_of(WTC_PVP_CMD, 5, "x"));
    EXPECT_EQ(lines_with(log, "[ERR]"), 0u);
    // Two lines are expected because ST_PVP_CMD from the game link and WTC_PVP_CMD from the centre
    // link lead to the same method.
    EXPECT_EQ(lines_with(log, "[KzBattleController] on_world_pvp_cmd"), 2u);
    EXPECT_EQ(lines_with(log, "[KzBattleController] on_enter_worldboss"), 1u);
    EXPECT_EQ(lines_with(log, "[KzBattleController] on_battle_add_role"), 1u);
}

TEST_F(NetHandlerTest, TruncatedPacketIsReportedAndChangesNothing) {
    // The real server counters: a one-counter packet that lacks its value.
    KzSession::make_members({"KzCountMng"});
    auto counters = KzSession::get<KzCountMng>("KzCountMng");
    ASSERT_NE(counters, nullptr);
    // Gives the counter a known value first, so that both a partial write and a reset to zero
    // would show.
    counters->set_count(3, 11);
    korin::Packet body(ST_SEND_ONE_CNT_CTRL);
    // Writes the counter's number, 3, but not the value that should follow it. The handler can
    // read the first field and runs out of data at the second.
    body.writeUint(3);
    engine::LogCapture log;
    deliver(std::make_shared<korin::Packet>(ST_SEND_ONE_CNT_CTRL, body.body()));
    EXPECT_EQ(counters->get_count(3), 11);
    EXPECT_TRUE(log.contains("[ERR][KzNetwork] bad packet ST_SEND_ONE_CNT_CTRL"));

    // The same for a packet raised as an event: its listener read past the end.
    log.clear();
    g_socket()->add_listener(
        ST_ENTER_STAGE, KzHandler([](KzEventDispatcher*, const KzArgs& values) {
            korin::PacketReader(**kz_arg<std::shared_ptr<korin::Packet>>(values, 0)).readString();
        }));
    // Two bytes are too few for the string the listener asks for, so the error arises inside the
    // listener and not in a table entry.
    deliver(std::make_shared<korin::Packet>(ST_ENTER_STAGE, std::vector<uint8_t>{0, 9}));
    EXPECT_TRUE(log.contains("[ERR][KzNetwork] bad packet ST_ENTER_STAGE"));

    // A whole packet goes through.
    korin::Packet full(ST_SEND_ONE_CNT_CTRL);
    full.writeUint(3);
    // The new value 12 differs from the 11 set above, so the final check cannot pass on the old
    // value.
    full.writeUint(12);
    deliver(std::make_shared<korin::Packet>(ST_SEND_ONE_CNT_CTRL, full.body()));
    EXPECT_EQ(counters->get_count(3), 12);
}

TEST_F(NetHandlerTest, AHandlerOrListenerThatThrowsHasOnlyItsPacketDropped) {
    // The last list names the methods that throw. The recorder raises "row out of range" there,
    // which is the reason the cases below look for in the log.
    file_recorder("KzQuestController", {"on_quest_list"}, {}, {"on_npc_dialog"});
    file_recorder("KzPvpController", {"on_world_register"}, {}, {"on_world_pvp_start"});
    KzSession::make_members({"KzQuestController", "KzPvpController"});
    g_center_socket() = std::make_shared<KzCenterNet>();
    g_socket()->add_listener(ST_ENTER_STAGE, KzHandler([](KzEventDispatcher*, const KzArgs&) {
                                 throw std::runtime_error("stage data out of range");
                             }));
    // An int is not a std::exception and has no message, so the link has to catch it separately
    // and report it as an unknown exception.
    g_socket()->add_listener(ST_BATTLE_DRIVE, KzHandler([](KzEventDispatcher*, const KzArgs&) { throw 7; }));
    struct Case {
        KzNetwork* link;
        int type;
        const char* reason;
        int next;  // a route of the same link that must still work afterwards
        const char* next_member;
    };
    const Case cases[] = {
        {g_socket().get(), ST_NPC_DIALOG, "row out of range", ST_QUEST_LIST, "KzQuestController#1"},
        {g_socket().get(), ST_ENTER_STAGE, "stage data out of range", ST_QUEST_LIST, "KzQuestController#1"},
        {g_socket().get(), ST_BATTLE_DRIVE, "unknown exception", ST_QUEST_LIST, "KzQuestController#1"},
        {g_center_socket().get(), WTC_PVP_START, "row out of range", WTC_REGISTER, "KzPvpController#2"},
    };
    // Runs on across the cases so that each packet has its own number: the first case uses 1 and
    // 2, the last 7 and 8. The journal search for the follow-up packet can therefore match only
    // the one just sent.
    uint32_t n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(protocol::name(c.type));
        engine::LogCapture log;
        c.link->message_handler(packet_of(c.type, ++n, "bad"), c.type);
        EXPECT_EQ(lines_with(log, "[ERR]"), 1u);
        EXPECT_TRUE(log.contains(std::string(protocol::name(c.type)) + ": handler failed (" + c.reason +
                                 "), packet dropped"));
        c.link->message_handler(packet_of(c.next, ++n, "next"), c.next);
        EXPECT_EQ(count(c.next_member + std::string(".packet ") + std::to_string(n) + " next"), 1u);
    }
    // The centre link is a global that this test created, so it is removed again for the tests
    // that expect none.
    g_center_socket().reset();
}

TEST_F(NetHandlerTest, TypesWithoutAnEntryBecomeEventsOnTheConnection) {
    std::vector<std::string> heard;
    auto listen = [&](const std::string& who) {
        // heard is captured by reference because it outlives the calls, but who is copied: the
        // texts passed in are temporaries that are gone once listen returns.
        return KzHandler([&heard, who](KzEventDispatcher* target, const KzArgs& values) {
            auto* packet = kz_arg<std::shared_ptr<korin::Packet>>(values, 0);
            heard.push_back(
                who + (target == g_socket().get() ? " on socket" : " elsewhere") +
                ((packet && *packet) ? " " + std::to_string(korin::PacketReader(**packet).readUint()) : ""));
        });
    };
    g_socket()->add_listener(ST_ENTER_STAGE, listen("a"));
    g_socket()->add_listener(ST_ENTER_STAGE, listen("b"));
    // A type with an entry never reaches listeners of the same type.
    file_recorder("KzQuestController", {"on_quest_list"});
    KzSession::make_members({"KzQuestController"});
    // This listener is registered for a type that has a table entry. It would add a quest line to
    // heard if the entry did not keep the packet to itself.
    g_socket()->add_listener(ST_QUEST_LIST, listen("quest"));
    deliver(packet_of(ST_ENTER_STAGE, 5, ""));
    deliver(packet_of(ST_QUEST_LIST, 6, ""));
    deliver(packet_of(ST_BATTLE_DEL_ROLE, 7, ""));  // nobody listens: dropped quietly
    // Each listener reads the packet from its first field.
    EXPECT_EQ(heard, (std::vector<std::string>{"a on socket 5", "b on socket 5"}));
}

TEST_F(NetHandlerTest, MarkedRoutesCallWithoutThePacketOrTraceFirst) {
    // The third argument names methods that are called without the packet. The recorder notes such
    // a call as nothing, which is how the test tells the two kinds apart.
    file_recorder("KzAthleticController", {}, {"on_clear_challenge_cd"});
    file_recorder("KzVipTreasureController", {"on_treasure_search"});
    KzSession::make_members({"KzAthleticController", "KzVipTreasureController"});
    engine::LogCapture log;
    deliver(packet_of(ST_CLEAR_CHALLENGE_CD, 1, ""));
    deliver(packet_of(ST_VIP_TREASURE_SEARCH, 2, "t"));
    EXPECT_EQ(count("KzAthleticController#1.nothing"), 1u);
    EXPECT_EQ(count("KzVipTreasureController#2.packet 2 t"), 1u);
    EXPECT_TRUE(log.contains("[KzNetHandler] on_treasure_search"));

    log.clear();
    for (int type : {ST_ATHLETIC_NO1_ANNOUNCE, ST_ATHLETIC_SERIES_ANNOUNCE, ST_ATHLETIC_SERIES_OVER_ANNOUNCE,
                     ST_ATHLETIC_GET_REWARD, ST_ATHLETIC_RANKUP_ANNOUNCE})
        deliver(packet_of(type, 0, ""));
    // The whole log is compared, so there is also no error line, even though the filed recorder
    // has none of these methods. These entries write their trace and ask nothing of the member.
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{
                  "[KzNetHandler] on_athletic_no1_announce", "[KzNetHandler] on_athletic_series_announce",
                  "[KzNetHandler] on_athletic_series_over_announce", "[KzNetHandler] on_athletic_get_reward",
                  "[KzNetHandler] on_athletic_rankup_announce"}));
}

TEST_F(NetHandlerTest, ConnectSuccessAsksForTheRoleListOrTheResumption) {
    struct Case {
        bool reconnecting;
        bool login_road;
        const char* expected;
    };
    // Of the four combinations only a reconnection away from the login road asks to resume. On the
    // login road the role list is requested even while reconnecting.
    for (const Case& c : {Case{false, true, "player list"}, Case{false, false, "player list"},
                          Case{true, true, "player list"}, Case{true, false, "reconnect"}}) {
        std::vector<std::string> sent;
        kztest::LoginRoadStandIn road;
        kztest::NetSceneStandIn scene;
        road.reconnect_flag = [&] { return c.reconnecting; };
        scene.login_road = [&] { return c.login_road; };
        road.on_player_list = [&] { sent.push_back("player list"); };
        road.on_reconnect = [&] { sent.push_back("reconnect"); };
        road.account = [] { return std::string("acc1"); };
        engine::LogCapture log;
        event(CONNECT_SUCCESS);
        EXPECT_EQ(sent, std::vector<std::string>{c.expected}) << c.reconnecting << c.login_road;
        EXPECT_TRUE(log.contains("[KzNetHandler] connect_success: login acc1"));
    }
}

TEST_F(NetHandlerTest, ConnectFailOffersARetryUnlessAReconnectionRuns) {
    kztest::top_layer_for_alerts();
    kztest::LoginRoadStandIn road;
    kztest::NetSceneStandIn scene;
    int replays = 0, enabled = 0, reconnects = 0;
    scene.on_replay_by_login = [&](const std::optional<KzChannelAccount>&) { ++replays; };
    // enable() hands out a function instead of acting itself. Adding the bool counts only calls
    // that switch the controls on, so a call with false would leave the count at 0.
    scene.enable = [&] { return std::function<void(bool)>([&](bool on) { enabled += on; }); };
    road.on_auto_reconnect = [&] { ++reconnects; };

    // Each press is made on an alert of its own: OK, then Cancel.
    for (bool press_ok : {true, false}) {
        event(CONNECT_FAIL);
        auto alert = kztest::shown_alert();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->msg_label_->get_string(), "服务器连接失败，请稍后再试");
        ASSERT_TRUE(alert->ok_button_ && alert->cancel_button_);
        EXPECT_EQ(alert->ok_button_->get_string(), KzStr::text("LOGIN_RECONNECT"));
        (press_ok ? alert->ok_button_ : alert->cancel_button_)->callback_func_();
        EXPECT_TRUE(alert->is_removed());
    }
    // OK: no address known yet, back to the login scene; Cancel: the login controls back.
    EXPECT_EQ(replays, 1);
    EXPECT_EQ(enabled, 1);
    EXPECT_EQ(reconnects, 0);

    // While reconnecting: each failure schedules its own next step 5 s later.
    road.reconnect_flag = [] { return true; };
    // Two failures in a row are not merged: each sets its own step, so two reconnections are
    // expected once 5 s have passed.
    event(CONNECT_FAIL);
    event(CONNECT_FAIL);
    EXPECT_FALSE(kztest::shown_alert());
    driver.advance(4.9, 0.1);
    EXPECT_EQ(reconnects, 0);
    // Brings the total to 5.2 s, just past the delay, after the check at 4.9 s found nothing. The
    // 10 s that follow show that the steps do not repeat.
    driver.advance(0.3, 0.1);
    EXPECT_EQ(reconnects, 2);
    driver.advance(10, 0.5);
    EXPECT_EQ(reconnects, 2);

    // destroy_session cancels a pending step.
    event(CONNECT_FAIL);
    // The step set by the failure above is still waiting at this point. If it survived the
    // session, it would fire within the next 6 s and raise the count to 3.
    destroy_session();
    driver.advance(6, 0.5);
    EXPECT_EQ(reconnects, 2);
}

TEST_F(NetHandlerTest, DisconnectResetsAndReconnectsAndPingStampsTheSession) {
    int reconnects = 0;
    kztest::LoginRoadStandIn road;
    road.on_auto_reconnect = [&] { ++reconnects; };
    engine::LogCapture log;
    event(CONNECT_DISCON);
    EXPECT_EQ(reconnects, 1);
    EXPECT_TRUE(log.contains("[KzNetwork] register_script_handler"));

    deliver(std::make_shared<korin::Packet>(SPT_PING));  // no session record yet: nothing
    EXPECT_EQ(KzSession::STATUS(), nullptr);
    KzSession::new_status();
    // The fixture's clock is set to a value of its own, so the time stamp can be recognised as
    // taken from it when the ping arrives.
    clock = 9000;
    deliver(std::make_shared<korin::Packet>(SPT_PING));
    EXPECT_EQ(KzSession::STATUS()->last_session_time_, 9000);
}

TEST_F(NetHandlerTest, TwoKeepAliveAnswersMissedCountAsADroppedLink) {
    int sent = 0, stalls = 0;
    KzKeepAlive ping(PT_PING, [&](const korin::Packet&) { ++sent; });
    ping.on_stall([&] { ++stalls; });
    // The first request goes out at once and not after the first interval, so sent is already 1
    // before any time has passed.
    ping.start(true);
    EXPECT_EQ(sent, 1);
    // Answered every cycle (by the server's SPT_PING through the table): never a stall.
    for (int cycle = 0; cycle < 4; ++cycle) {
        deliver(std::make_shared<korin::Packet>(SPT_PING));
        driver.advance(30, 0.5);
    }
    // One request from the start plus one for each of the four 30 s cycles.
    EXPECT_EQ(sent, 5);
    EXPECT_EQ(stalls, 0);
    // One answer missed is no stall yet; the centre's answer is no answer to this one.
    driver.advance(30, 0.5);
    EXPECT_EQ(sent, 6);
    KzKeepAlive::answered(CTW_PING);
    // The two open requests are the fifth and the sixth. An answer from the centre carries another
    // type and leaves this count alone.
    EXPECT_EQ(ping.unanswered(), 2);
    // The second missed: the stall action in place of the next request, then counting anew.
    driver.advance(30, 0.5);
    EXPECT_EQ(sent, 6);
    EXPECT_EQ(stalls, 1);
    driver.advance(60, 0.5);
    // The 60 s hold two cycles, which send the seventh and eighth request. Neither is answered, so
    // the cycle after them is the next stall.
    EXPECT_EQ(sent, 8);
    EXPECT_EQ(stalls, 1);
    driver.advance(30, 0.5);
    EXPECT_EQ(stalls, 2);

    // The game link's stall action: a dropped link outside a reconnection, nothing within one.
    int reconnects = 0;
    bool flag = false;
    kztest::LoginRoadStandIn road;
    road.on_auto_reconnect = [&] { ++reconnects; };
    road.reconnect_flag = [&] { return flag; };
    engine::LogCapture log;
    KzNetHandler::link_stalled();
    EXPECT_EQ(reconnects, 1);
    EXPECT_TRUE(log.contains("2 keep-alive answers missed, the link counts as dropped"));
    EXPECT_TRUE(log.contains("[KzNetwork] register_script_handler")) << "the socket is reset";
    flag = true;
    KzNetHandler::link_stalled();
    // Waits longer than the 5 s delay, to show that a stall within a reconnection does not
    // schedule a later step either.
    driver.advance(10, 0.5);
    EXPECT_EQ(reconnects, 1);
}

// Within a reconnection a link that drops before it is answered (a server that takes a link
// and closes it at once) waits as long as a failed connect before the next attempt.
TEST_F(NetHandlerTest, WithinAReconnectionADropOrAFailedConnectWaitsFiveSeconds) {
    int reconnects = 0;
    kztest::LoginRoadStandIn road;
    road.on_auto_reconnect = [&] { ++reconnects; };
    road.reconnect_flag = [] { return true; };
    for (int type : {CONNECT_DISCON, CONNECT_FAIL}) {
        SCOPED_TRACE(type == CONNECT_DISCON ? "CONNECT_DISCON" : "CONNECT_FAIL");
        // Both event types have to show the delay on their own, so the count starts again at zero
        // for each.
        reconnects = 0;
        event(type);
        driver.advance(4.9, 0.1);
        EXPECT_EQ(reconnects, 0);
        driver.advance(0.3, 0.1);
        EXPECT_EQ(reconnects, 1);
    }
}

TEST_F(NetHandlerTest, AFailedSendStartsOneReconnectionStep) {
    int reconnects = 0;
    bool flag = false;
    kztest::LoginRoadStandIn road;
    road.on_auto_reconnect = [&] { ++reconnects; };
    road.reconnect_flag = [&] { return flag; };
    engine::LogCapture log;
    EXPECT_FALSE(g_socket()->send_msg(korin::Packet(PT_PING)));  // never connected
    EXPECT_EQ(reconnects, 1);
    EXPECT_TRUE(log.contains("[ERR][KzNetwork] send_msg, Network is disconnect!!!"));
    EXPECT_TRUE(log.contains("send_msg beigin reconnect !"));
    // From here on a reconnection counts as running. The second failed send must then leave the
    // count at 1, or every send during an outage would start another attempt.
    flag = true;
    EXPECT_FALSE(g_socket()->send_msg(korin::Packet(PT_PING)));
    EXPECT_EQ(reconnects, 1);
    EXPECT_TRUE(log.contains("send_msg has reconnect !"));
    // reconnect() without an address goes back to the login scene.
    int replays = 0;
    kztest::NetSceneStandIn scene;
    // Counts only calls that carry no account, so a return to the login scene with some account
    // filled in would leave replays at 0.
    scene.on_replay_by_login = [&](const std::optional<KzChannelAccount>& account) { replays += !account; };
    EXPECT_FALSE(g_socket()->reconnect());
    EXPECT_EQ(replays, 1);
}

}  // namespace
