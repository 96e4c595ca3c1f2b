/*
 * Runs the scene manager with real scenes on a test frame loop and checks what a switch remembers,
 * releases, loads and shows. SceneTest builds the session's members, and the tests then switch
 * scenes directly or feed an ST_ENTER_SCENE packet to the scene controller. A town finishes
 * loading over later frames, so the tests step the driver before they look at its layers or its
 * lock. EnterWorldLoopback adds a scripted server on the local machine and plays the entry and the
 * reconnection through a real socket. Session, timers, socket, log and user defaults are global,
 * so setup and teardown reset the first three and single tests restore other state they change.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "platform/engine/audio/AudioEngine.hpp"
#include "platform/engine/base/Assert.hpp"
#include "platform/engine/base/FileUtils.hpp"
#include "platform/engine/base/Log.hpp"
#include "platform/engine/base/UserDefault.hpp"
#include "platform/engine/core/TestDriver.hpp"
#include "platform/engine/shader/ShaderCache.hpp"
#include "platform/engine/shader/ShaderProgram.hpp"
#include "platform/native/protocol/Protocol.hpp"
#include "src/legacy/Controller.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Core/KzUpcall.hpp"
#include "src/legacy/Core/Log.hpp"
#include "src/legacy/Data/prop_scenes.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Layer/KzLayer.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/Layer/KzSceneOnScreen.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/Login/KzLoginController.hpp"
#include "src/legacy/Login/KzLoginModel.hpp"
#include "src/legacy/Login/KzSceneLogin.hpp"
#include "src/legacy/Model/KzPlayerModel.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Network/KzNetwork.hpp"
#include "src/legacy/Player/KzPlayerMng.hpp"
#include "src/legacy/Scene/KzSceneConst.hpp"
#include "src/legacy/Scene/KzSceneController.hpp"
#include "src/legacy/Scene/KzSceneGame.hpp"
#include "src/legacy/Scene/KzSceneMng.hpp"
#include "src/legacy/Timer/KzTimerMng.hpp"
#include "tests/legacy/PlainTownLayers.hpp"
#include "tests/legacy/scene/WorldFixture.hpp"
#include "tools/gameserver/GameServer.hpp"

namespace {

constexpr int TOWN_A = 101;
constexpr int TOWN_B = 102;

// Base fixture holding the scene manager and the frame driver. The login controller is not among
// the members made here; tests that need one call login().
class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Runs first, so that the members made below do not meet leftovers of an earlier test.
        world_test::clean_session();
        // The role scene's buttons start disabled, drawn grey.
        for (const char* name : {"gray", "default"})
            engine::ShaderCache::instance().addGLProgram(
                engine::ShaderProgram::createWithByteArrays("void main(){}", "void main(){}"), name);
        // The socket exists but is not connected, so scenes can reach it without a server.
        g_socket() = std::make_shared<KzNetwork>();
        KzSession::make_members(
            {"KzSceneMng", "KzLayerMng", "KzPlayerMng", "KzBattleController", "KzSceneController"});
        town_layers.emplace();
        mng = kz_scene_mng();
        ASSERT_TRUE(mng);
    }
    void TearDown() override {
        // The session, the timers and the socket are global. Whatever stayed here would still be
        // live in the next test.
        KzSession::clear();
        KzTimerMng::clear_all_timer();
        g_socket().reset();
    }
    // The session's login controller, made on first use, with the account and server chosen.
    std::shared_ptr<KzLoginController> login(const std::string& account = "",
                                             const std::string& server_id = "",
                                             const std::string& server_name = "") {
        // The controller is made once. Later calls only overwrite account and server, so a test
        // can change the server id without losing the controller's other state.
        if (!kz_login_controller()) KzSession::make_members({"KzLoginController"});
        auto controller = kz_login_controller();
        controller->login_model_->account_ = account;
        controller->login_model_->server_id_ = server_id;
        controller->login_model_->server_name_ = server_name;
        return controller;
    }
    // The bundle the battle scene on screen was handed.
    std::shared_ptr<KzBattleBundle> battle_bundle() const {
        // The cast gives null for a scene that is not a battle, and the result is then null too.
        // Callers assert on it before they read the rules.
        auto battle = std::dynamic_pointer_cast<KzSceneBattle>(mng->get_current_scene());
        return battle ? battle->bundle_ : nullptr;
    }
    // Loading the town's sheets finishes on the frame loop.
    void load() {
        // Twenty frames of 16 ms, about a third of a second of frame time, without waiting for the
        // real clock. A load that needed more frames would leave the town half built here.
        for (int i = 0; i < 20; ++i) driver.step(0.016);
    }
    std::vector<int> layer_ids() const {
        std::vector<int> ids;
        // A slot can stay behind with no layer in it, so empty ones are left out of the list.
        for (const auto& [id, layer] : kz_layer_mng()->layer_array_)
            if (layer) ids.push_back(id);
        return ids;
    }

    engine::TestDriver driver;
    std::shared_ptr<KzSceneMng> mng;
    std::optional<PlainTownLayers> town_layers;
};

TEST_F(SceneTest, RemembersTheLastTownLeftOnlyWhenLeavingATown) {
    // One switch and the town id expected to be remembered once it is done.
    struct Step {
        int kind;
        std::optional<int> type;
        int id;
        std::optional<int> remembered;
    };
    // The rows build on each other and must stay in this order: each one leaves the scene that the
    // row before it opened. The fourth leaves TOWN_A for TOWN_B, so TOWN_A is remembered, and only
    // the fifth, which leaves TOWN_B, replaces it.
    const Step steps[] = {
        {SCENE_CREATE_ROLE, std::nullopt, 0, std::nullopt},            // login -> role
        {SCENE_BATTLE, SCENE_TYPE_STAGE, FIRST_RES_ID, std::nullopt},  // role -> battle
        {SCENE_GAME_CITY, STAGE_TYPE_NORMAL, TOWN_A, std::nullopt},    // battle -> town
        {SCENE_GAME_CITY, STAGE_TYPE_NORMAL, TOWN_B, TOWN_A},          // teleport town -> town
        {SCENE_BATTLE, SCENE_TYPE_STAGE, FIRST_RES_ID, TOWN_B},        // town -> battle
        {SCENE_LOGIN, std::nullopt, 0, TOWN_B},                        // battle -> login keeps it
    };
    // Puts the login scene up first, so that the first step has a scene to leave.
    mng->run_scene();
    for (const auto& s : steps) {
        mng->replay_scene(s.kind, {}, s.type, s.id);
        load();
        EXPECT_EQ(mng->pre_scene_id_, s.remembered) << "after switching to kind " << s.kind;
        EXPECT_EQ(mng->get_current_scene()->scene_index_, s.kind);
    }
    // The scene left last was the battle, yet these fields still describe a town: they change
    // together with the remembered id.
    EXPECT_EQ(mng->pre_scene_index_, SCENE_GAME_CITY);
    EXPECT_EQ(mng->pre_scene_type_, SCENE_TYPE_NORMAL);
}

TEST_F(SceneTest, TheToolkitAndTheFeaturesSeeTheManagersSceneAndNoneWithoutIt) {
    // The toolkit's access and the features' helpers are separate ways to the same scene. Both
    // must answer null or 0 rather than fail when there is none.
    auto expect_none = [] {
        EXPECT_EQ(KzSceneOnScreen::node(), nullptr);
        EXPECT_EQ(KzSceneOnScreen::id(), 0);
        EXPECT_EQ(KzSceneOnScreen::record(), nullptr);
        EXPECT_EQ(kz_current_scene(), nullptr);
        EXPECT_EQ(kz_current_scene_id(), 0);
    };
    {
        SCOPED_TRACE("a manager with no scene yet");
        expect_none();
    }
    struct Step {
        int kind;
        std::optional<int> type;
        int id;
    };
    mng->run_scene();
    for (const auto& s :
         {Step{SCENE_LOGIN, std::nullopt, 0}, Step{SCENE_GAME_CITY, STAGE_TYPE_NORMAL, TOWN_A},
          Step{SCENE_BATTLE, SCENE_TYPE_STAGE, FIRST_RES_ID}}) {
        SCOPED_TRACE(s.kind);
        // run_scene() has already put the login scene up, so only the other kinds need a switch.
        if (s.kind != SCENE_LOGIN) mng->replay_scene(s.kind, {}, s.type, s.id);
        load();
        const auto shown = mng->get_current_scene();
        ASSERT_TRUE(shown);
        EXPECT_EQ(KzSceneOnScreen::node(), shown);
        EXPECT_EQ(kz_current_scene(), shown);
        EXPECT_EQ(KzSceneOnScreen::id(), shown->get_scene_id());
        EXPECT_EQ(kz_current_scene_id(), shown->get_scene_id());
        // The login scene has id 0 and therefore no row in the scene table to compare with.
        if (s.id) {
            EXPECT_EQ(shown->get_scene_id(), s.id);
            // Compares addresses: the record has to be the table's own row, not a copy of it.
            EXPECT_EQ(KzSceneOnScreen::record(), &prop_scenes().get(s.id));
        }
    }
    // The session's members gone (a logout's end): nothing is on screen for anyone.
    KzSession::clear();
    {
        SCOPED_TRACE("no manager");
        expect_none();
    }
}

// A login scene that counts the calls of its scene-data teardown.
struct CountingLogin : KzSceneLogin {
    // Counts through a reference into the test, since the scene is made inside the maker and the
    // test has no other hold on it. The base teardown still runs, so the switch behaves as usual.
    explicit CountingLogin(int& count) : count_(count) {}
    void destroy_scene_data() override {
        ++count_;
        KzSceneLogin::destroy_scene_data();
    }
    int& count_;
};

TEST_F(SceneTest, EachSwitchReleasesTheSessionAndTheOldSceneDataTwice) {
    int destroyed = 0;
    // The maker is static and refers to the local counter, so the plain one is put back at the end
    // of the test.
    KzSceneMng::set_maker(
        SCENE_LOGIN, [&](std::optional<int>, int) { return std::make_shared<CountingLogin>(destroyed); });
    struct CountingPurge : KzAnimationPurge {
        int purged = 0;
        void purge_battle_animations() override { ++purged; }
    } purge;
    // Declared after purge, so it is destroyed first and the registration does not outlive the
    // object it points to.
    const KzUpcall<KzAnimationPurge>::Scoped counting(&purge);
    int& purged = purge.purged;
    mng->run_scene();
    // Holding the old scene keeps it alive past the switch, so that is_destroyed() can still be
    // asked.
    auto login = mng->get_current_scene();
    mng->replay_scene(SCENE_CREATE_ROLE);
    EXPECT_EQ(destroyed, 2);  // release_session, then the manager's own release()
    EXPECT_EQ(purged, 1);
    EXPECT_TRUE(login->is_destroyed());
    EXPECT_NE(mng->get_current_scene(), login);
    KzSceneMng::set_maker(SCENE_LOGIN,
                          [](std::optional<int>, int) { return std::make_shared<KzSceneLogin>(); });
}

TEST_F(SceneTest, TheBattleLogOpensWithTheFirstTownWhoseFolderTakesIt) {
    namespace fs = std::filesystem;
    // The log is global and may be open already, in which case the first check below would say
    // nothing about the switch.
    Log::close();
    auto owner = std::make_shared<KzPlayerModel>();
    // The account becomes part of the log's file name: hero gives kz_hero.log.
    owner->player_account_ = "hero";
    KzSession::get<KzPlayerMng>("KzPlayerMng")->set_player_owner_model(owner);
    const fs::path root = fs::temp_directory_path() / ("kz_scene_log_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "store");
    // A plain file stands where a folder would be needed, so opening a log beneath it fails
    // whatever rights the user has.
    std::ofstream(root / "blocked") << "a file, not a folder";
    const std::string previous = engine::FileUtils::instance().writablePath();
    // The first town's storage folder cannot take the file.
    engine::FileUtils::instance().setWritablePath((root / "blocked").string() + "/");
    mng->replay_scene(SCENE_GAME_CITY, {}, STAGE_TYPE_NORMAL, TOWN_A);
    load();
    // A failed open is not final and does not stop the town from loading; the log simply stays
    // closed until the next town.
    EXPECT_FALSE(Log::is_open());
    // The next town tries again.
    engine::FileUtils::instance().setWritablePath((root / "store").string() + "/");
    mng->replay_scene(SCENE_GAME_CITY, {}, STAGE_TYPE_NORMAL, TOWN_B);
    load();
    EXPECT_TRUE(Log::is_open());
    EXPECT_EQ(fs::path(Log::path()), root / "store" / "kz_hero.log");
    // Closed before the folder is removed, and the writable path is put back because the whole
    // process shares it.
    Log::close();
    engine::FileUtils::instance().setWritablePath(previous);
    fs::remove_all(root);
}

TEST_F(SceneTest, LayersPerSceneKind) {
    mng->run_scene();
    // The login scene has just the top layer, and has it without a load().
    EXPECT_EQ(layer_ids(), (std::vector<int>{SHOW_LAYER_TOP}));

    mng->replay_scene(SCENE_GAME_CITY, {}, STAGE_TYPE_NORMAL, TOWN_A);
    auto town = std::dynamic_pointer_cast<KzSceneGame>(mng->get_current_scene());
    ASSERT_TRUE(town);
    // The lock is set as soon as the switch is made and is released once the town has its layers,
    // as checked after load().
    EXPECT_TRUE(town->aoi_lock_);
    load();
    EXPECT_EQ(layer_ids(), (std::vector<int>{SHOW_LAYER_MAP, SHOW_LAYER_GAMEPAD, SHOW_LAYER_UI,
                                             SHOW_LAYER_TIPS, SHOW_LAYER_TOP}));
    EXPECT_FALSE(town->aoi_lock_);
    EXPECT_FALSE(town->progress_);

    mng->replace_by_newbattle(FIRST_RES_ID);
    // The battle is checked without a load(): map, gamepad and ui layers are gone at once, and
    // tips and top are there already.
    EXPECT_EQ(layer_ids(), (std::vector<int>{SHOW_LAYER_TIPS, SHOW_LAYER_TOP}));
}

TEST_F(SceneTest, TheTownCallsItsLoadedCallbackAfterItsLayers) {
    bool had_map = false, unlocked = false;
    int calls = 0;
    mng->replay_scene(
        SCENE_GAME_CITY,
        [&] {
            // The state is sampled inside the callback. Reading it after load() would not show
            // whether the layers were there when the callback ran.
            ++calls;
            had_map = kz_layer_mng()->get_layer(SHOW_LAYER_MAP) != nullptr;
            unlocked = !mng->get_current_scene()->aoi_lock_;
        },
        STAGE_TYPE_NORMAL, TOWN_A);
    // The switch itself must not run the callback; it waits for the frames stepped below and then
    // runs exactly once.
    EXPECT_EQ(calls, 0);
    load();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(had_map);
    EXPECT_TRUE(unlocked);
}

TEST_F(SceneTest, BattleBundleRulesKeepATeamRuleAndElseGetTheAssistRule) {
    auto battle = kz_battle_controller();
    ASSERT_TRUE(battle);
    // With no bundle prepared, the switch has to supply one, and its rules then hold the assist
    // rule alone.
    battle->bundle_ = nullptr;
    mng->replace_by_newbattle(FIRST_RES_ID);
    auto bundle = battle_bundle();
    ASSERT_TRUE(bundle && bundle->rules);
    EXPECT_EQ(*bundle->rules, std::vector<std::string>{KzBattleBundle::RULE_FOR_ASSIST});

    auto team = std::make_shared<KzBattleBundle>();
    team->rules = std::vector<std::string>{KzBattleBundle::RULE_FOR_TEAM};
    // A bundle that already has the team rule keeps its list as it is: the assist rule is not
    // appended.
    battle->bundle_ = team;
    mng->replace_by_newbattle(FIRST_RES_ID);
    EXPECT_EQ(*team->rules, std::vector<std::string>{KzBattleBundle::RULE_FOR_TEAM});
}

TEST_F(SceneTest, ReturningToTheTownPutsParkedPlayersBackAndEmptiesThePark) {
    mng->replay_scene(SCENE_GAME_CITY, {}, STAGE_TYPE_NORMAL, TOWN_A);
    load();
    // Leaving TOWN_A for a battle is what makes it the town to return to; return_game_scene() is
    // given no id.
    mng->replace_by_newbattle(10002);
    for (int objid : {5, 6, 7}) {
        auto m = std::make_shared<KzPlayerModel>();
        m->objid_ = objid;
        m->player_id_ = objid * 10;
        mng->add_aoiplayer_model(m);
    }
    // The 6 is an objid. The player ids here are 50, 60 and 70, so the two cannot be mixed up.
    mng->delete_aoiplayer_model(6);
    bool called = false;
    mng->return_game_scene([&] { called = true; });
    EXPECT_EQ(mng->get_current_scene()->get_scene_id(), TOWN_A);
    load();
    EXPECT_TRUE(called);
    // The parked list is unset after the return, not merely empty, so code reading it has to test
    // for it first.
    EXPECT_FALSE(mng->pre_player_model_list_);
}

TEST_F(SceneTest, ASceneKindWithoutLoadingAsserts) {
    // The base scene has no loading of its own. A kind that is to be loaded must override
    // begin_load, or it stops with this assertion.
    KzScene plain;
    EXPECT_THROW(
        {
            try {
                plain.begin_load({});
            } catch (const korin::AssertionError& e) {
                EXPECT_NE(std::string(e.what()).find("please imp this"), std::string::npos);
                throw;
            }
        },
        korin::AssertionError);
}

// ---- entering the world ----

std::shared_ptr<korin::Packet> enter_scene(int scene_id, uint8_t new_create, int player_id = 77,
                                           const std::string& account = "abc", bool truncate = false) {
    // The writes follow the order in which the client reads the fields. There are no names or tags
    // in the body, so one field added or left out shifts the meaning of the rest.
    korin::Packet p(ST_ENTER_SCENE);
    p.writeInt(9);         // objid
    p.writeInt(scene_id);  // scene
    p.writeInt(3);
    p.writeInt(4);
    p.writeUint(player_id);
    p.writeString("悟空");
    p.writeString(account);
    p.writeUbyte(12);                           // level
    for (int i = 0; i < 4; ++i) p.writeInt(i);  // reputation .. horse
    p.writeUbyte(1);
    p.writeUbyte(2);
    p.writeUshort(400);
    p.writeUbyte(1);                                   // sex
    p.writeUbyte(2);                                   // job
    for (int i = 0; i < 10; ++i) p.writeInt(100 + i);  // exp .. gm level
    // The number of skills comes first, then an id and a level for each: 501 at level 3 and 502 at
    // level 4.
    p.writeUint(2);                                    // skills
    p.writeUint(501);
    p.writeUint(3);
    p.writeUint(502);
    p.writeUint(4);
    for (int i = 0; i < 3; ++i) p.writeUint(i);
    p.writeInt(8);
    p.writeString("guild");
    p.writeInt(1);
    p.writeInt(2);
    p.writeUbyte(1);
    // Thirteen values from 200 to 212. The last one is read as the current stage id, so a wrong
    // number of reads shows up there.
    for (int i = 0; i < 13; ++i) p.writeUint(200 + i);
    p.writeUint(1);  // buffs
    p.writeUint(31);
    p.writeUint(50);
    // Leaves out just the final byte, the smallest cut possible, so the reader must check its
    // input to the very end.
    if (!truncate) p.writeUbyte(new_create);
    return std::make_shared<korin::Packet>(ST_ENTER_SCENE, p.body());
}

TEST_F(SceneTest, EnterScenePacketFillsTheOwnModel) {
    struct Case {
        uint8_t byte;
        bool created;
    };
    // Only the byte 1 means newly created; 2 counts as false, so the field is not read as
    // "anything but zero".
    for (const Case c : {Case{0, false}, Case{1, true}, Case{2, false}}) {
        auto model = KzSceneController::read_enter_scene(*enter_scene(TOWN_A, c.byte));
        ASSERT_TRUE(model);
        EXPECT_EQ(model->is_new_create_, c.created) << int(c.byte);
        EXPECT_EQ(model->scene_id_, TOWN_A);
        EXPECT_EQ(model->player_name_, "悟空");
        EXPECT_EQ(model->job_, 2);
        // The packet has no separate resource id that this value comes from: it equals the job, 2.
        EXPECT_EQ(model->res_id_, 2);
        EXPECT_EQ(model->skill_level_list_.at(502), 4);
        EXPECT_EQ(model->guild_name_, "guild");
        EXPECT_EQ(model->current_stage_id_, 212);
        EXPECT_EQ(model->buff_array_.at(31).buff_process_, 50);
    }
    // One missing byte gives no model at all, rather than one with its last flag left at a
    // default.
    EXPECT_FALSE(KzSceneController::read_enter_scene(*enter_scene(TOWN_A, 0, 77, "abc", true)));
}

TEST_F(SceneTest, ANewCharacterPlaysTheOpeningBattleWithItsJobFirst) {
    auto controller = KzSession::get<KzSceneController>(KzSceneController::MEMBER);
    // The handler is called directly, so the entry is tested without a connection.
    controller->on_enter_scene(*enter_scene(TOWN_A, 1));
    // The packet names TOWN_A, but a new character sees the opening battle first. The way into the
    // town is kept as a function until first_into_main_scene() runs it.
    EXPECT_EQ(mng->get_current_scene()->get_scene_id(), FIRST_RES_ID);
    auto bundle = battle_bundle();
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->job, 2);
    EXPECT_EQ(*bundle->rules, std::vector<std::string>{KzBattleBundle::RULE_FOR_ASSIST});
    controller->first_into_main_scene();
    EXPECT_EQ(mng->get_current_scene()->get_scene_id(), TOWN_A);
    // The kept function is cleared once used, so it cannot bring the player into the town a second
    // time.
    EXPECT_FALSE(controller->first_into_func_);
}

TEST_F(SceneTest, StoresTheRolePlayedLastUnderAccountAndServer) {
    login("abc", "3", "s3");
    KzSession::get<KzSceneController>(KzSceneController::MEMBER)->on_enter_scene(*enter_scene(TOWN_A, 0, 77));
    // The key joins "login", the account and the server id, here abc and 3; the value is the
    // player id as text.
    EXPECT_EQ(engine::UserDefault::instance().getStringForKey("loginabc3"), "77");
}

TEST_F(SceneTest, ServerIdsStayTheirTextInTheStoredKeyTheHooksAndTheRoleReport) {
    // A server id is the server list's text: a leading zero or letters must survive.
    auto& host = platform();
    std::string notified, created_on;
    host.register_notification = [&](const std::string& account) { notified = account; };
    host.create_role_log = [&](const std::string&, const std::string& server_id) { created_on = server_id; };
    // "3" and "03" would become the same key if the id were turned into a number, and "s1" would
    // not convert at all.
    for (const std::string id : {"3", "03", "s1", ""}) {
        SCOPED_TRACE("server id '" + id + "'");
        login("abc", id, "name");
        auto controller = KzSession::get<KzSceneController>(KzSceneController::MEMBER);
        controller->on_enter_scene(*enter_scene(TOWN_A, 1, 77));  // newly created: the creation hook runs
        EXPECT_EQ(engine::UserDefault::instance().getStringForKey("loginabc" + id), "77");
        // The account and the server id are joined with an S, so 03 gives abcS03.
        EXPECT_EQ(notified, "abcS" + id);
        EXPECT_EQ(created_on, id);
        // The store outlives this test. A 77 left under loginabc3 could let the test above pass in
        // a repeated or shuffled run without storing anything.
        engine::UserDefault::instance().setStringForKey("loginabc" + id, "");
    }
}

// Adds a server on the local machine to the scene fixture. Its script states what the client must
// send and what it gets back, so the tests cover the order of packets as well as the scenes.
class EnterWorldLoopback : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // The port must be open before the server's thread starts and before a test connects to
        // it.
        ASSERT_GT(server.listen(), 0);
        server.startThread();
    }
    void TearDown() override {
        // The server stops first, while the client's socket and session still exist.
        server.stop();
        SceneTest::TearDown();
    }
    // Steps frames until the condition holds, since loading moves on only with the frame loop.
    // After five seconds of real time it gives up and returns false, so a lost packet fails the
    // test instead of hanging it.
    bool until(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            driver.step(0.016);
        }
        return true;
    }
    tools::GameServer server;
};

TEST_F(EnterWorldLoopback, EnterSceneThenJoinGameThenJoinEnd) {
    bool joined = false;
    // Made before the connection, because this controller sends the first request. Account and
    // server are empty here, which is why the script expects empty strings.
    auto controller = login();
    korin::Packet enter = *enter_scene(TOWN_A, 0);
    // The login controller asks for the role list when the link comes up.
    server.runScript(
        tools::Script()
            .expect(PT_GET_PLAYERLIST, {tools::Field::str(""), tools::Field::str(""), tools::Field::u8(0)})
            .send(enter)
            .expect(PT_PING)
            .expect(PT_JOIN_GAME)
            .send(ST_JOIN_GAME_END));
    ASSERT_TRUE(g_socket()->connect("127.0.0.1", server.port()));
    // The join end runs the reconnect actions queued since the town came (the scene change
    // drops older ones); the server ends the join only after the town has loaded.
    ASSERT_TRUE(until(
        [&] { return mng->get_current_scene() && mng->get_current_scene()->get_scene_id() == TOWN_A; }));
    controller->add_recon_action([&] { joined = true; });
    ASSERT_TRUE(until([&] { return joined; }));
    EXPECT_EQ(mng->get_current_scene()->get_scene_id(), TOWN_A);
    EXPECT_FALSE(mng->get_current_scene()->aoi_lock_);
    EXPECT_TRUE(server.scriptResult().attached);
}

// The client is already in a town when the link returns, so the entry must not build a new scene.
TEST_F(EnterWorldLoopback, AReconnectInATownRejoinsInPlaceWithOneJoin) {
    mng->replay_scene(SCENE_GAME_CITY, {}, STAGE_TYPE_NORMAL, TOWN_A);
    load();
    auto town = mng->get_current_scene();
    auto controller = login();
    // Set before connecting: the flag decides whether the client asks to resume its role or asks
    // for the role list. It drops again at the end of the join, which is what ended waits for.
    controller->set_reconnect_flag(true);
    auto ended = [&] { return !controller->get_reconnect_flag(); };
    // A link coming up during a reconnection asks to resume the role first.
    server.runScript(
        tools::Script()
            .expect(PT_CLIENT_RECONNECT, {tools::Field::str(""), tools::Field::str(""),
                                          tools::Field::any(tools::Field::Kind::Uint), tools::Field::u8(0)})
            .send(*enter_scene(TOWN_B, 0))
            .expect(PT_JOIN_GAME)
            .send(ST_JOIN_GAME_END));
    ASSERT_TRUE(g_socket()->connect("127.0.0.1", server.port()));
    ASSERT_TRUE(until(ended));
    // The very same scene object is still up, even though the resume packet named TOWN_B.
    EXPECT_EQ(mng->get_current_scene(), town);
    // The town named by the packet is taken over as the remembered one, while TOWN_A stays on
    // screen.
    EXPECT_EQ(mng->pre_scene_id_, TOWN_B);
    size_t joins = 0;
    // Each comparison adds 0 or 1. Counting over everything received also catches a second join,
    // which the script alone does not rule out.
    for (auto t : server.receivedTypes()) joins += t == PT_JOIN_GAME;
    EXPECT_EQ(joins, 1u);
}

}  // namespace
