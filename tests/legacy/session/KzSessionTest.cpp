#include <algorithm>

#include "platform/engine/core/Director.hpp"
#include "src/legacy/Layer/KzLayerNotify.hpp"
#include "src/legacy/Player/KzDispacher.hpp"
#include "src/legacy/Player/KzPlayerMng.hpp"
#include "tests/legacy/session/SessionFixture.hpp"

namespace {

using namespace session_test;

void file_all_recorders() {
    for (const auto& n : KzSession::BOOT_MEMBERS()) file_recorder(n);
    for (const auto& n : KzSession::LOGIN_MEMBERS()) file_recorder(n);
}

TEST_F(SessionTest, OrdersAreTheSevenBootMembersAndTheFortyFiveLoginMembers) {
    EXPECT_EQ(KzSession::BOOT_MEMBERS().size(), 7u);
    ASSERT_EQ(KzSession::LOGIN_MEMBERS().size(), 45u);
    EXPECT_EQ(KzSession::LOGIN_MEMBERS().front(), "KzCountMng");
    EXPECT_EQ(KzSession::LOGIN_MEMBERS()[5], "KzLayerMng");
    EXPECT_EQ(KzSession::LOGIN_MEMBERS().back(), "KzTeamController");
    // Only KzLayerMng is in both orders: the union names 51 members.
    auto all = KzSession::BOOT_MEMBERS();
    all.insert(all.end(), KzSession::LOGIN_MEMBERS().begin(), KzSession::LOGIN_MEMBERS().end());
    std::sort(all.begin(), all.end());
    EXPECT_EQ(std::unique(all.begin(), all.end()) - all.begin(), 51);
}

TEST_F(SessionTest, CreateSessionDestroysEveryMemberThenMakesTheLoginMembersInOrder) {
    file_all_recorders();
    KzSession::make_members(KzSession::BOOT_MEMBERS());
    EXPECT_EQ(KzSession::size(), 7u);
    EXPECT_EQ(KzSession::STATUS(), nullptr);
    journal().clear();

    clock = 4242;
    create_session();
    ASSERT_NE(KzSession::STATUS(), nullptr);
    EXPECT_TRUE(KzSession::STATUS()->status_);
    EXPECT_EQ(KzSession::STATUS()->last_session_time_, 4242);
    EXPECT_EQ(KzSession::STATUS()->net_response_time_, 100);
    EXPECT_EQ(KzSession::size(), 51u);

    // First the seven boot members are destroyed, then the 45 are made in their order.
    ASSERT_EQ(journal().size(), 7u + 45u);
    for (size_t i = 0; i < 7; ++i)
        EXPECT_EQ(journal()[i], KzSession::BOOT_MEMBERS()[i] + "#" + std::to_string(i + 1) + ".destroy");
    for (size_t i = 0; i < 45; ++i)
        EXPECT_EQ(journal()[7 + i], KzSession::LOGIN_MEMBERS()[i] + "#" + std::to_string(8 + i) + ".new");

    // A second create_session destroys the first per-login set and the kept run-long members
    // again; the run-long ones stay the same instances, the per-login ones are new.
    auto* login_before = KzSession::member("KzLoginController");
    auto* count_before = KzSession::member("KzCountMng");
    journal().clear();
    create_session();
    EXPECT_EQ(KzSession::member("KzLoginController"), login_before);
    EXPECT_NE(KzSession::member("KzCountMng"), count_before);
    EXPECT_EQ(count("KzLoginController#1.destroy"), 1u);
    EXPECT_EQ(count("KzCountMng#8.destroy"), 1u);
    EXPECT_EQ(count("KzLayerMng#13.destroy"), 1u);  // the per-login layer manager that replaced #6
    EXPECT_EQ(KzSession::size(), 51u);
}

TEST_F(SessionTest, NamesWithoutAFactoryAreSkippedWithOneLineEach) {
    file_recorder("KzSceneMng");
    file_plain("KzLoginController");
    engine::LogCapture log;
    KzSession::make_members({"KzLoginController", "KzNoSuchMember", "KzSceneMng", "KzOtherMissing"});
    EXPECT_EQ(KzSession::names(), (std::vector<std::string>{"KzLoginController", "KzSceneMng"}));
    EXPECT_EQ(lines_with(log, "KzNoSuchMember"), 1u);
    EXPECT_EQ(lines_with(log, "KzOtherMissing"), 1u);
    // A member without hooks is skipped silently by the session functions.
    EXPECT_FALSE(KzSession::member("KzLoginController")->has_destroy());
    EXPECT_TRUE(KzSession::member("KzSceneMng")->has_release());
    log.clear();
    release_session();
    destroy_session();
    EXPECT_EQ(count("KzSceneMng#1.release"), 1u);
    EXPECT_EQ(count("KzSceneMng#1.destroy"), 1u);
}

TEST_F(SessionTest, DestroySessionRunsItsStepsInOrderAndKeepsTheMembers) {
    file_all_recorders();
    KzSession::make_members(KzSession::BOOT_MEMBERS());
    create_session();
    steps.scene = [] { journal().push_back("scene.destroy"); };
    steps.purge = [] { journal().push_back("purge"); };
    KzTimerMng::add_timer(1, [](double) {});
    KzTimerMng::add_cooldown_timer(10, 0, 0, 1, [] {});
    init_notify_layer();
    const auto old_notify = g_notify_node();
    ASSERT_NE(old_notify, nullptr);
    journal().clear();

    engine::LogCapture log;
    destroy_session();
    EXPECT_FALSE(KzSession::STATUS()->status_);
    EXPECT_EQ(KzSession::size(), 51u);
    // The connection was reset (its callback registered anew) before anything was destroyed.
    EXPECT_EQ(lines_with(log, "[KzNetwork] register_script_handler"), 1u);
    ASSERT_GE(journal().size(), 3u);
    EXPECT_EQ(journal().front(), "scene.destroy");
    EXPECT_EQ(journal().back(), "purge");
    EXPECT_EQ(
        std::count_if(journal().begin(), journal().end(),
                      [](const std::string& e) { return e.ends_with(".destroy") && e != "scene.destroy"; }),
        51);
    // Every timer is gone, and a new notification layer is in place (its own timer included).
    EXPECT_EQ(KzTimerMng::cooldown_timer_count(), 0u);
    ASSERT_NE(g_notify_node(), nullptr);
    EXPECT_NE(g_notify_node(), old_notify);
    EXPECT_EQ(KzTimerMng::live_timer_count(), 1u);

    // Hooks again in another order: release, then destroy by the next create_session.
    journal().clear();
    release_session();
    create_session();
    EXPECT_EQ(count("KzCountMng#8.release"), 1u);
    EXPECT_EQ(count("KzCountMng#8.destroy"), 1u);
    EXPECT_TRUE(KzSession::STATUS()->status_);
}

TEST_F(SessionTest, DestroySessionBeforeAnyLoginAndReleaseWithoutAScene) {
    file_recorder("KzSceneMng");
    KzSession::make_members({"KzSceneMng"});
    int purges = 0;
    steps.purge = [&] { ++purges; };
    destroy_session();
    EXPECT_EQ(KzSession::STATUS(), nullptr);
    EXPECT_EQ(count("KzSceneMng#1.destroy"), 1u);
    EXPECT_NE(g_notify_node(), nullptr);
    release_session();
    EXPECT_EQ(count("KzSceneMng#1.release"), 1u);
    EXPECT_EQ(purges, 2);
}

TEST_F(SessionTest, TheGameLayersOwnMembersAllowTheirHooksInAnyOrderAndRepeatedly) {
    // The member classes built so far file their factories; each takes destroy and release in
    // the order a logout gives them, twice over.
    const std::vector<std::string> built{"KzCountMng",  "KzPlayerMng",
                                         "KzDispacher", "KzDayRewardController",
                                         "KzLayerMng",  "KzAlertController"};
    for (const auto& name : built) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(KzSession::has_factory(name));
        KzSession::make_members({name});
        auto* m = KzSession::member(name);
        ASSERT_NE(m, nullptr);
        for (int round = 0; round < 2; ++round) {
            m->destroy();
            m->release();
            m->destroy();
        }
    }
    // The attribute records and the registry reach the dispatcher and the registry that
    // create_session makes through their accessors; the destroyed members stay in the table
    // until the next create_session replaces them, and without them the accessors answer none.
    create_session();
    const auto dispacher = kz_dispacher();
    const auto players = kz_player_mng();
    EXPECT_NE(dispacher, nullptr);
    EXPECT_EQ(dispacher, KzSession::get<KzDispacher>("KzDispacher"));
    EXPECT_NE(players, nullptr);
    destroy_session();
    EXPECT_EQ(kz_player_mng(), players);
    create_session();
    EXPECT_NE(kz_player_mng(), players);
    EXPECT_NE(kz_dispacher(), dispacher);
    KzSession::clear();
    EXPECT_EQ(kz_player_mng(), nullptr);
    EXPECT_EQ(kz_dispacher(), nullptr);
}

TEST_F(SessionTest, ShutdownTakesTheWholeLayerDownInOrderAndLeavesNoGlobalHoldingAnObject) {
    file_all_recorders();
    KzSession::make_members(KzSession::BOOT_MEMBERS());
    create_session();
    g_center_socket() = std::make_shared<KzCenterNet>();
    // The scene goes while the members are still whole; nothing fires during the teardown.
    int live_timers_at_scene = -1;
    steps.scene = [&] {
        journal().push_back("scene.destroy");
        live_timers_at_scene = static_cast<int>(KzTimerMng::live_timer_count());
    };
    steps.purge = [] { journal().push_back("purge"); };
    KzTimerMng::add_timer(1, [](double) {});
    KzTimerMng::add_cooldown_timer(10, 0, 0, 1, [] {});
    init_notify_layer();
    std::weak_ptr<KzLayerNotify> notify = g_notify_node();
    std::weak_ptr<KzNetwork> socket = g_socket();
    std::weak_ptr<KzCenterNet> center = g_center_socket();
    journal().clear();

    shutdown_session();
    EXPECT_EQ(live_timers_at_scene, 0);
    ASSERT_GE(journal().size(), 3u);
    EXPECT_EQ(journal().front(), "scene.destroy");
    EXPECT_EQ(journal().back(), "purge");
    EXPECT_EQ(
        std::count_if(journal().begin(), journal().end(),
                      [](const std::string& e) { return e.ends_with(".destroy") && e != "scene.destroy"; }),
        51);
    EXPECT_EQ(KzSession::size(), 0u);
    EXPECT_EQ(KzSession::STATUS(), nullptr);
    EXPECT_TRUE(socket.expired());
    EXPECT_TRUE(center.expired());
    EXPECT_TRUE(notify.expired());
    EXPECT_EQ(engine::Director::instance().getNotificationNode(), nullptr);
    EXPECT_EQ(KzTimerMng::live_timer_count(), 0u);
    EXPECT_EQ(KzTimerMng::cooldown_timer_count(), 0u);
    // A second shutdown finds no member to destroy.
    journal().clear();
    shutdown_session();
    EXPECT_EQ(journal(), (std::vector<std::string>{"scene.destroy", "purge"}));
}

TEST_F(SessionTest, ShutdownAfterALoginWithTheRealMembers) {
    // The members the game layer builds, made and torn down as the program's exit does.
    KzSession::make_members(KzSession::BOOT_MEMBERS());
    init_notify_layer();
    create_session();
    driver.steps(3, 0.5);
    shutdown_session();
    EXPECT_EQ(KzSession::size(), 0u);
    EXPECT_EQ(g_notify_node(), nullptr);
    EXPECT_EQ(KzTimerMng::live_timer_count(), 0u);
    driver.steps(3, 0.5);  // nothing of the layer is left to run
}

}  // namespace
