#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "platform/engine/base/Log.hpp"
#include "platform/engine/base/UserDefault.hpp"
#include "platform/engine/core/TestDriver.hpp"
#include "platform/native/Runtime.hpp"
#include "platform/native/protocol/Protocol.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/Controller.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/Login/KzLoginController.hpp"
#include "src/legacy/Login/KzSceneLogin.hpp"
#include "src/legacy/Login/KzSceneRole.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Network/KzCenterNet.hpp"
#include "src/legacy/Network/KzNetwork.hpp"
#include "src/legacy/Player/KzPlayerMng.hpp"
#include "src/legacy/Scene/KzSceneConst.hpp"
#include "src/legacy/Timer/KzTimerMng.hpp"
#include "tests/legacy/NetStandIns.hpp"
#include "tests/legacy/login/LoginSceneFixture.hpp"
#include "tools/gameserver/GameServer.hpp"

namespace {

using tools::Field;

korin::Packet received(korin::Packet p) {
    return korin::Packet(p.getType(), p.body());
}

// The controller with the screens it speaks to: the login and role scenes of the boot members
// (started by the tests that need one standing), the toolkit's alerts, floating messages and
// wait overlay.
class LoginTest : public login_test::LoginSceneFixture {
protected:
    void SetUp() override {
        LoginSceneFixture::SetUp();
        // The connection's own way back to the login scene (a reconnection with no address) is
        // its tests' business: here it changes nothing.
        connection_scene.emplace();
        connection_scene->on_replay_by_login = [](const std::optional<KzChannelAccount>&) {};
        login = kz_login_controller();
        ASSERT_TRUE(login);
    }
    void TearDown() override {
        login.reset();
        LoginSceneFixture::TearDown();
    }
    // Frames of no time until the condition holds, at most 5 s.
    bool until(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            driver.step(0);
        }
        return true;
    }

    // The scene manager shows a plain scene of the type, one a test stands in for the town or
    // a stage.
    void show_plain_scene(int type) {
        shown_by_test_ = std::make_shared<KzScene>(type);
        kz_scene_mng()->current_sene_ = shown_by_test_;
    }
    // True once the scene manager brought the login scene back on screen in place of what the
    // test showed.
    bool back_at_login() const {
        auto now = scene();
        return now && now != shown_by_test_ && std::dynamic_pointer_cast<KzSceneLogin>(now);
    }
    // The login scene's controls a busy server hands back (they all go together).
    static bool login_controls_enabled(const KzSceneLogin& scene) {
        return scene.login_btn_ && scene.login_btn_->get_enable();
    }

    std::shared_ptr<KzLoginController> login;
    std::shared_ptr<KzScene> shown_by_test_;
    // The scene on screen as the connection sees it, over the scene manager's own.
    std::optional<kztest::NetSceneStandIn> connection_scene;
};

korin::Packet role_list(const std::vector<KzRoleRecord>& roles) {
    korin::Packet p(ST_LOGIN_QUEST_ROLE);
    p.writeInt(static_cast<int32_t>(roles.size()));
    for (const auto& r : roles) {
        p.writeInt(r.id_);
        p.writeString(r.account_);
        p.writeString(r.name_);
        p.writeInt(r.level_);
        p.writeInt(r.job_);
    }
    return p;
}

TEST_F(LoginTest, AccountLoginAsksForTheRolesAndLogsTheLastPlayedRoleIn) {
    auto& model = login->get_login_model();
    model.set_account("hero");
    model.set_server_id("3");
    auto& store = engine::UserDefault::instance();
    store.setStringForKey("loginhero3", "22");  // last played
    // Two roles share the best level: the first in packet order is the best role.
    server.runScript(
        tools::Script()
            .expect(PT_GET_PLAYERLIST, {Field::str("hero"), Field::str(""), Field::u8(0)})
            .send(
                role_list({{11, "a1", "Wukong", 30, 1}, {22, "a2", "Bajie", 30, 2}, {33, "a3", "Sha", 5, 3}}))
            .expect(PT_LOGIN_ROLE, {Field::i32(22), Field::str("a2")}));
    ASSERT_TRUE(g_socket()->connect("127.0.0.1", server.port()));
    ASSERT_TRUE(until([&] { return server.waitScript(std::chrono::milliseconds(0)).finished; }));
    EXPECT_TRUE(server.waitScript(std::chrono::milliseconds(0)).ok());

    ASSERT_NE(KzSession::STATUS(), nullptr);
    EXPECT_EQ(KzSession::STATUS()->last_session_time_, clock);
    EXPECT_EQ(kz_login_controller(), login);  // a boot member survives create_session
    ASSERT_NE(login->get_role_array(), nullptr);
    std::vector<int> order;
    for (const auto& r : *login->get_role_array()) order.push_back(r.id_);
    EXPECT_EQ(order, (std::vector<int>{22, 11, 33}));
    EXPECT_EQ(store.getStringForKey("loginhero3level"), "30");
    EXPECT_EQ(store.getStringForKey("loginhero3name"), "<![CDATA[Wukong]]>");
    EXPECT_EQ(store.getStringForKey("loginhero3job"), "1");
    EXPECT_TRUE(login->ping_timer_.is_running());
}

TEST_F(LoginTest, RoleListEdgeCases) {
    auto& store = engine::UserDefault::instance();
    login->get_login_model().set_account("zero");
    login->get_login_model().set_server_id("9");
    store.setStringForKey("loginzero9", "404");  // not in the list
    store.setStringForKey("loginzero9level", "");
    auto p = received(role_list({{1, "x", "A", 0, 1}, {2, "y", "B", 0, 2}}));
    login->on_login_quest_role(p);
    EXPECT_EQ(store.getStringForKey("loginzero9level"), "");  // no best role
    EXPECT_EQ(login->get_role_array()->front().id_, 1);

    // A short list changes nothing.
    korin::Packet shortp(ST_LOGIN_QUEST_ROLE);
    shortp.writeInt(3);
    shortp.writeInt(7);
    auto bad = received(shortp);
    login->on_login_quest_role(bad);
    EXPECT_EQ(login->get_role_array()->size(), 2u);
}

TEST_F(LoginTest, ServerIdsKeepTheirTextInTheRoleListKeysAndTheHostHook) {
    auto& store = engine::UserDefault::instance();
    std::string logged;
    platform().login_server_log = [&](const std::string& id) { logged = id; };
    for (const std::string id : {"03", "s1"}) {
        SCOPED_TRACE(id);
        login->get_login_model().set_account("hero");
        login->get_login_model().set_server_id(id);
        store.setStringForKey("loginhero" + id, "22");  // what the world entry wrote
        auto p = received(role_list({{11, "a1", "Wukong", 30, 1}, {22, "a2", "Bajie", 5, 2}}));
        login->on_login_quest_role(p);
        EXPECT_EQ(login->get_role_array()->front().id_, 22);
        EXPECT_EQ(store.getStringForKey("loginhero" + id + "level"), "30");
        EXPECT_EQ(logged, id);
    }
}

TEST_F(LoginTest, RoleScreenTimeOutIsStrictlyAfter1680Seconds) {
    // No roles: the role scene shows its creation screen and the alerts stand on it.
    auto p = received(role_list({}));
    login->on_login_quest_role(p);
    clock += 1680;
    driver.advance(2, 0.5);
    ASSERT_TRUE(std::dynamic_pointer_cast<KzSceneRole>(scene()));
    EXPECT_TRUE(alert_texts().empty());
    clock += 1;
    driver.advance(1, 0.5);
    EXPECT_EQ(alert_texts(), (std::vector<std::string>{"选择角色超时，请重新登录"}));
    driver.advance(3, 0.5);
    EXPECT_EQ(alert_texts().size(), 1u);  // the test stopped with the alert
    // "重新登录" waits for a new connection.
    ASSERT_FALSE(waiting());
    press_ok("选择角色超时，请重新登录");
    EXPECT_TRUE(waiting());
    EXPECT_FALSE(engine::Director::instance().isEnded());
    login->send_create_role({1, 0, "Tang"});
    EXPECT_EQ(alert_texts().back(), "创建角色超时，请重新登录");
    auto question = alert("创建角色超时，请重新登录");
    ASSERT_TRUE(question);
    EXPECT_EQ(question->ok_button_->get_string(), "重新登录");
    EXPECT_EQ(question->cancel_button_->get_string(), "退出游戏");
    EXPECT_FALSE(engine::Director::instance().isEnded());
    press_cancel("创建角色超时，请重新登录");
    EXPECT_TRUE(engine::Director::instance().isEnded());
}

TEST_F(LoginTest, QueueKeepsOnePingTimerAndAllowStopsIt) {
    auto shown = show_login_scene();
    ASSERT_TRUE(shown);
    const size_t screen_timers = KzTimerMng::live_timer_count();  // the list refresh, the messages
    // The player's place as the queue panel shows it.
    std::vector<std::string> places;
    auto queue = [&](int state, int place) {
        korin::Packet p(SPT_QUERY_LOGIN_QUEUE);
        for (int v : {state, place, 10, 99, 0}) p.writeInt(v);
        auto r = received(p);
        login->on_query_login_queue(r);
        if (state == LOGIN_QUEUE_STATE_ONQUEUE && shown->queue_index_label_)
            places.push_back(shown->queue_index_label_->get_string().value_or(""));
    };
    queue(LOGIN_QUEUE_STATE_ONQUEUE, 5);
    queue(LOGIN_QUEUE_STATE_ONQUEUE, 4);
    EXPECT_EQ(places, (std::vector<std::string>{"当前您排队所处位置:5", "当前您排队所处位置:4"}));
    EXPECT_TRUE(login->login_queue_timer_.is_running());
    EXPECT_EQ(KzTimerMng::live_timer_count(), screen_timers + 1);
    queue(LOGIN_QUEUE_STATE_ALLOW, 0);
    EXPECT_FALSE(login->login_queue_timer_.is_running());
    queue(LOGIN_QUEUE_STATE_ONQUEUE, 1);
    queue(LOGIN_QUEUE_STATE_MAXQUEUE, 0);
    EXPECT_EQ(alert_texts(), (std::vector<std::string>{"服务器火爆，请稍后再尝试登陆！"}));
    EXPECT_FALSE(login->login_queue_timer_.is_running());
}

// Six attempts five seconds apart, then the give-up and the login scene 3 s later; the same
// when the login scene stands and its network-wait overlay, with its own 25 s time-out, stays
// up across the attempts: that time-out starts no attempt beside the retries.
TEST_F(LoginTest, DroppedLinkRetriesSixTimesFiveSecondsApartThenGivesUp) {
    const int closed = server.port();
    server.stop();
    for (const bool overlay : {false, true}) {
        SCOPED_TRACE(overlay ? "under the wait overlay" : "no scene stands");
        const std::shared_ptr<KzScene> before = overlay ? show_login_scene() : nullptr;
        KzSession::new_status();
        forget_messages();
        g_socket()->ip_ = "127.0.0.1";
        g_socket()->port_ = closed;
        const std::string busy = "服务器繁忙，5秒后将继续重新连接";
        auto failed = [&](size_t n) {
            return until([&] {
                const auto said = messages();
                return static_cast<size_t>(std::count(said.begin(), said.end(), busy)) >= n;
            });
        };
        login->auto_reconnect();
        EXPECT_TRUE(login->get_reconnect_flag());
        EXPECT_EQ(waiting(), overlay);
        for (int attempt = 1; attempt < 6; ++attempt) {
            ASSERT_EQ(login->reconnect_times_, attempt);
            // The failed connect schedules the next attempt 5 s later: not before.
            ASSERT_TRUE(failed(attempt));
            driver.advance(4.5, 0.5);
            EXPECT_EQ(login->reconnect_times_, attempt);
            driver.advance(0.5, 0.5);
        }
        ASSERT_EQ(login->reconnect_times_, 6);
        ASSERT_TRUE(failed(6));
        driver.advance(5, 0.5);
        // The connection tells of each failed connect, the controller of each new attempt and of
        // giving up.
        std::vector<std::string> said;
        for (int attempt = 1; attempt <= 5; ++attempt) {
            said.push_back(busy);
            said.push_back("第" + std::to_string(attempt) + "次尝试网络重连");
        }
        said.push_back(busy);
        said.push_back("请检查网络重新登录游戏");
        EXPECT_EQ(messages(), said);
        EXPECT_TRUE(scene() == before) << "not before 3 s";
        driver.advance(3, 0.5);
        EXPECT_TRUE(scene() != before && std::dynamic_pointer_cast<KzSceneLogin>(scene()))
            << "the login scene";
    }
}

// The give-up is decided once, however many steps reach the limit; a resumption answered within
// its 3 s keeps the session, and without one the login scene comes.
TEST_F(LoginTest, AGivenUpReconnectionAnsweredAfterAllKeepsTheSession) {
    KzSession::new_status();
    for (const bool answered : {true, false}) {
        SCOPED_TRACE(answered ? "answered" : "not answered");
        engine::LogCapture log;
        show_plain_scene(SCENE_TYPE_NORMAL);
        forget_messages();
        login->reconnect_flag_ = true;
        login->reconnect_times_ = KzLoginController::RECONNECT_LIMIT + 1;
        login->auto_reconnect();
        login->auto_reconnect();  // a second step at the limit, from another caller
        EXPECT_EQ(messages(), std::vector<std::string>{"请检查网络重新登录游戏"});
        driver.advance(2, 0.5);
        if (answered) {
            korin::Packet p(SPT_CLIENT_RECONNECT);
            p.writeInt(0);
            auto r = received(p);
            login->on_reconnect_socket(r);
        }
        driver.advance(2, 0.5);
        EXPECT_EQ(back_at_login(), !answered);
        EXPECT_EQ(log.contains("the session ends: the reconnection gave up"), !answered) << "an end says why";
    }
}

TEST_F(LoginTest, ReconnectStartsOnlyWithAFreshSession) {
    login->auto_reconnect();  // no STATUS yet
    EXPECT_FALSE(login->get_reconnect_flag());
    KzSession::new_status();
    clock += 7200;
    login->auto_reconnect();
    EXPECT_TRUE(login->get_reconnect_flag());
    korin::Runtime::instance().takeLaunchRequest();
    KzSession::STATUS()->last_session_time_ = clock - 7201;
    login->auto_reconnect();
    EXPECT_EQ(korin::Runtime::instance().takeLaunchRequest(), korin::Runtime::LaunchRequest::Updater);
    EXPECT_FALSE(KzSession::STATUS()->status_);
}

TEST_F(LoginTest, ReconnectAnswerEndsTheReconnection) {
    KzSession::new_status();
    for (int flag : {0, -1}) {
        show_plain_scene(SCENE_TYPE_STAGE);
        login->reconnect_flag_ = true;
        login->reconnect_times_ = 3;
        korin::Packet p(SPT_CLIENT_RECONNECT);
        p.writeInt(flag);
        auto r = received(p);
        login->on_reconnect_socket(r);
        EXPECT_FALSE(login->get_reconnect_flag());
        EXPECT_EQ(login->reconnect_times_, 0);
        EXPECT_TRUE(login->onstagereconnect_);
        driver.advance(1, 0.5);
        EXPECT_EQ(back_at_login(), flag == -1);
    }
    login->onstagereconnect_ = false;
    show_plain_scene(SCENE_TYPE_NORMAL);
    login->set_reconnect_flag(false);
    EXPECT_FALSE(login->onstagereconnect_);
}

TEST_F(LoginTest, HeldRequestsRunAgainAfterTheNextWorldEntry) {
    struct Case {
        bool keep;
        std::optional<bool> answer;
        int runs_after_entry;
    };
    for (const auto& c :
         {Case{true, true, 1}, Case{false, true, 0}, Case{false, false, 1}, Case{false, std::nullopt, 1}}) {
        int runs = 0;
        login->register_recon_func(
            [&]() -> std::optional<bool> {
                ++runs;
                return c.answer;
            },
            c.keep);
        EXPECT_EQ(runs, 1);
        login->recon_dispatcher();
        EXPECT_EQ(runs, 1 + c.runs_after_entry) << c.keep;
        login->recon_dispatcher();  // emptied by the first
        EXPECT_EQ(runs, 1 + c.runs_after_entry);
    }
    login->register_recon_func([] { return std::optional<bool>(true); }, true);
    login->release();  // a scene change drops them
    EXPECT_TRUE(login->reconnect_func_.empty());
}

TEST_F(LoginTest, ServerClockTicksOncePerSecondAndSwitchesNeedExactlyOne) {
    auto info = [&](uint32_t clock_value, uint8_t err_log) {
        korin::Packet p(ST_GAMESERVER_INFO);
        p.writeString("花果山");
        p.writeString("10.0.0.2");
        for (uint32_t v : {7001u, clock_value, 1u, 2u, 3u, 4u}) p.writeUint(v);
        p.writeUbyte(1);
        p.writeUbyte(err_log);
        auto r = received(p);
        login->on_gameserver_info(r);
    };
    EXPECT_FALSE(login->get_server_info());
    info(1000, 2);
    info(5000, 1);
    driver.advance(3, 0.5);
    EXPECT_EQ(login->get_server_time(), 5003u);
    EXPECT_TRUE(login->check_modules_open(MODULES_CLIENT_ERR_LOG));
    info(5000, 2);
    EXPECT_FALSE(login->check_modules_open(MODULES_CLIENT_ERR_LOG));
    EXPECT_EQ(login->get_server_info(),
              std::make_tuple(std::string("花果山"), std::string("10.0.0.2"), 7001u));
    login->destroy();
    driver.advance(2, 0.5);
    EXPECT_EQ(login->get_server_time(), 5000u);
}

TEST_F(LoginTest, ServerMessagesOfTheRoadWithoutAScreenOfTheirOwn) {
    // A hint is an OK alert of the text on the scene shown; a short one changes nothing.
    ASSERT_TRUE(show_login_scene());
    korin::Packet hint(SPT_HINT_TEXT);
    hint.writeString("服务器将于十分钟后维护");
    auto h = received(hint);
    login->on_hint_text(h);
    korin::Packet empty(SPT_HINT_TEXT);
    auto e = received(empty);
    login->on_hint_text(e);
    EXPECT_EQ(alert_texts(), std::vector<std::string>{"服务器将于十分钟后维护"});

    // The game start during a reconnection only renews the contact time.
    KzSession::new_status().last_session_time_ = clock - 100;
    const auto* status = KzSession::STATUS();
    login->reconnect_flag_ = true;
    login->on_game_start();
    EXPECT_EQ(KzSession::STATUS(), status);  // no new session
    EXPECT_EQ(KzSession::STATUS()->last_session_time_, clock);
    EXPECT_TRUE(login->get_reconnect_flag());
    login->reconnect_flag_ = false;
    login->on_game_start();
    EXPECT_FALSE(login->get_reconnect_flag());  // the new session cleared the reconnection state
}

TEST_F(LoginTest, BusyServerHandsTheControlsBackOrRetriesInFiveSeconds) {
    auto login_scene = show_login_scene();
    ASSERT_TRUE(login_scene);
    // The login attempt's: the controls off, the wait overlay.
    login_scene->set_login_enable(false);
    show_wait_overlay();
    ASSERT_TRUE(waiting());
    login->on_server_notstart();
    EXPECT_EQ(messages(), std::vector<std::string>{"服务器繁忙，请稍后再试"});
    EXPECT_TRUE(login_controls_enabled(*login_scene));
    EXPECT_FALSE(waiting());

    forget_messages();
    login_scene->set_login_enable(false);
    KzSession::new_status();
    login->reconnect_flag_ = true;
    login->reconnect_times_ = 2;
    login->on_server_notstart();
    EXPECT_EQ(messages(), std::vector<std::string>{"服务器繁忙，5秒后将继续重新连接"});
    driver.advance(4.5, 0.5);
    EXPECT_EQ(login->reconnect_times_, 2);
    driver.advance(0.5, 0.5);
    EXPECT_EQ(login->reconnect_times_, 3);  // the next attempt
    EXPECT_FALSE(login_controls_enabled(*login_scene));
}

TEST_F(LoginTest, ReconnectRequestCarriesAccountTokenPlayerAndPlatform) {
    auto& model = login->get_login_model();
    model.set_account("hero");
    model.set_channel_login(3, "u1", "tok");
    KzSession::set_factories({{KzLoginController::MEMBER, filed_.at(KzLoginController::MEMBER)},
                              {"KzPlayerMng", filed_.at("KzPlayerMng")}});
    KzSession::make_members({"KzPlayerMng"});
    auto owner = std::make_shared<KzPlayerModel>();
    owner->player_id_ = 4242;
    KzSession::get<KzPlayerMng>("KzPlayerMng")->set_player_owner_model(owner);
    server.runScript(tools::Script()
                         .expect(PT_GET_PLAYERLIST,
                                 {Field::str("hero"), Field::str("tok"), Field::u8(0)})  // every connect
                         .expect(PT_CLIENT_RECONNECT,
                                 {Field::str("hero"), Field::str("tok"), Field::u32(4242), Field::u8(0)}));
    ASSERT_TRUE(g_socket()->connect("127.0.0.1", server.port()));
    // The connect's own request first, so the two cannot cross.
    ASSERT_TRUE(until([&] {
        const auto types = server.receivedTypes();
        return std::find(types.begin(), types.end(), PT_GET_PLAYERLIST) != types.end();
    }));
    login->send_reconnect();
    ASSERT_TRUE(until([&] { return server.scriptResult().finished; }));
    EXPECT_TRUE(server.scriptResult().ok());
}

TEST_F(LoginTest, ChannelAccountIsServerChannelAndUser) {
    platform().has_sdk = true;
    auto& m = login->get_login_model();
    m.set_server_id("7");
    m.set_channel_login(3, "abc", "secret");
    EXPECT_EQ(m.get_account(), "7:3:abc");
    EXPECT_EQ(m.login_key("level"), "login7:3:abc7level");
}

}  // namespace
