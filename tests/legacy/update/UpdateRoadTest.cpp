/*
 * Runs the patch download, activity update, announcement and push-setting controllers through
 * whole scenarios, mostly against the local web service of UpdateFixture. A test puts a fresh
 * controller into the session, changes the served files or settings if needed, starts a request
 * and pumps until the answer has arrived. Outcomes are read from controller fields, from the top
 * alert and from the key-value store, which also carries state from one simulated program start to
 * the next.
 */
#include <fstream>

#include "platform/engine/base/UserDefault.hpp"
#include "src/legacy/Annouce/KzAnnouceController.hpp"
#include "src/legacy/Annouce/KzAnnouceView.hpp"
#include "src/legacy/Controller.hpp"
#include "src/legacy/Push/KzPushSettingController.hpp"
#include "src/legacy/Push/KzPushSettingModel.hpp"
#include "src/legacy/Push/KzToggleButton.hpp"
#include "src/legacy/Update/KzDownResourceController.hpp"
#include "src/legacy/Update/KzUpdateController.hpp"
#include "src/legacy/Update/KzUpdateHandler.hpp"
#include "tests/legacy/update/UpdateFixture.hpp"
#include "tests/native/TestHttpServer.hpp"

namespace {

// Reads the persistent store rather than a controller, so a test sees what a later program start
// would find.
std::string stored(const char* key) {
    return engine::UserDefault::instance().getStringForKey(key);
}

class DownResourceTest : public UpdateFixture {
protected:
    // The session owns the controller and creates it here, after the base fixture has set the web
    // root and the layers that alerts need.
    DownResourceTest() {
        KzSession::make_members({KzDownResourceController::MEMBER});
        down = KzSession::get<KzDownResourceController>(KzDownResourceController::MEMBER);
    }
    std::shared_ptr<KzDownResourceController> down;
};

TEST_F(DownResourceTest, APatchIsDownloadedCheckedAndInstalled) {
    bool complete = false, cancelled = false;
    std::vector<int> progress;
    // Before the list: the gate waits and fetches it.
    EXPECT_FALSE(down->can_continue_game(
        30, [] {}, [&] { cancelled = true; }, [&] { complete = true; },
        [&](const std::string&, int percent) { progress.push_back(percent); }));
    ASSERT_TRUE(pump([&] { return top_alert() != nullptr; }));
    EXPECT_TRUE(down->has_resource_info());
    // Calling the callback stands for the player's tap on OK; the download starts only with this
    // consent.
    top_alert()->ok_callback();
    ASSERT_TRUE(pump([&] { return complete; }));
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(stored("resource-version-code"), "30");
    EXPECT_FALSE(progress.empty());
    // Installed: the same level goes on at once.
    EXPECT_TRUE(down->can_continue_game(30, {}, {}, {}, {}));
}

TEST_F(DownResourceTest, APatchThatFailsItsDigestIsNotInstalled) {
    down->check_resource_first({});
    // The list with its digest has to be in before the archive is changed, otherwise the digest
    // could be taken from the changed file.
    ASSERT_TRUE(pump([&] { return down->has_resource_info(); }));
    // The list carries the digest of the archive as it was; the file changes afterwards.
    std::ofstream(data_ / "patches/resource_30.zip", std::ios::binary | std::ios::app) << "tampered";
    bool complete = false;
    // Patch 30 is needed at level 31 too, since a patch applies from its own level upwards. With
    // the list already loaded, the alert is there at once and needs no pumping.
    EXPECT_FALSE(down->can_continue_game(31, {}, {}, [&] { complete = true; }, {}));
    ASSERT_TRUE(top_alert());
    top_alert()->ok_callback();
    // Waits for the transfer to end, so that the checks below see its outcome and no callback can
    // touch the local flag after the test has returned.
    ASSERT_TRUE(pump([] { return !korin::HttpBridge::instance().isBusy(); }));
    EXPECT_FALSE(complete);
    EXPECT_EQ(stored("resource-version-code"), "");
}

// The web service refuses the list: the role screen asks on each of its re-checks (every
// 0.5 s), yet one fetch runs, and it asks again only after its retry delay; once the service
// answers, the next retry takes the list and asking stops.
TEST_F(DownResourceTest, AFailingListIsAskedForByOneFetchAtATimeAfterADelay) {
    kztest::TestHttpServer web;  // no list: every request is refused
    // Replaces the fixture's web service for this test; Configure has to be loaded again after the
    // setting changes, in the same order as in the fixture.
    korin::Settings::instance().set("web_root", web.root());
    Configure::load();
    const std::string list = "/resource_patch.php";
    constexpr double seconds = 4, recheck = 0.5;
    const auto screen = std::make_shared<int>();  // the asking screen's life
    int frame = 0;
    for (double t = 0; t < seconds; t += 1.0 / 60, ++frame) {
        // Thirty frames of 1/60 s make the half-second re-check, so the controller is asked about
        // eight times in the four seconds.
        if (frame % 30 == 0) down->check_resource_first(screen);
        driver.step(1.0 / 60);
        korin::HttpClient::instance().wait(2);
    }
    const int asked = web.hits(list);
    EXPECT_GE(asked, 2) << "a failure is asked again";
    // The bound is the first request plus one for each full retry delay that fits into the four
    // seconds.
    EXPECT_LE(asked, static_cast<int>(seconds / KzDownResourceController::FIRST_RETRY_DELAY) + 1)
        << "one fetch, each retry after its delay (" << seconds / recheck << " re-checks)";
    EXPECT_FALSE(down->has_resource_info());

    web.put(list, R"({"path": "patches/", "arr": []})");
    // check_resource_first is not called here, so the list can only arrive through the retry the
    // controller has already scheduled.
    for (int i = 0; i < 180 && !down->has_resource_info(); ++i) {
        driver.step(1.0 / 60);
        korin::HttpClient::instance().wait(2);
    }
    EXPECT_TRUE(down->has_resource_info());
    const int taken = web.hits(list);
    for (int i = 0; i < 180; ++i) driver.step(1.0 / 60);
    EXPECT_EQ(web.hits(list), taken) << "no more asking once the list is in";
}

TEST_F(DownResourceTest, GateRulesOnLevels) {
    // Fills in the list by hand, so the rules are tested without a fetch. Levels may be numbers or
    // numeric strings, and the two entries mix both on purpose.
    down->has_resuorce_info_ = true;
    down->down_resource_list_ = nlohmann::json::parse(
        R"([{"reource_lev": 40, "src_path": "b"}, {"reource_lev": "20", "src_path": "a"}])");
    EXPECT_TRUE(down->can_continue_game(19, {}, {}, {}, {}));
    EXPECT_FALSE(down->can_continue_game(20, {}, {}, {}, {}));
    ASSERT_EQ(down->must_down_list_.size(), 1u);
    // must_down_list_ is rebuilt on each call: it holds two entries now, not the earlier one plus
    // two.
    EXPECT_FALSE(down->can_continue_game(45, {}, {}, {}, {}));
    // List order, not level order.
    ASSERT_EQ(down->must_down_list_.size(), 2u);
    EXPECT_EQ(down->must_down_list_[0]["src_path"], "b");
    engine::UserDefault::instance().setStringForKey("resource-version-code", "20");
    // With 20 recorded as installed, the next patch is due at 40, so level 39 passes.
    EXPECT_TRUE(down->can_continue_game(39, {}, {}, {}, {}));
    down->down_resource_list_ = nlohmann::json::array();
    EXPECT_TRUE(down->can_continue_game(99, {}, {}, {}, {}));
}

class UpdatePollTest : public UpdateFixture {
protected:
    UpdatePollTest() {
        KzSession::make_members({KzUpdateController::MEMBER});
        update = KzSession::get<KzUpdateController>(KzUpdateController::MEMBER);
    }
    std::shared_ptr<KzUpdateController> update;
};

TEST_F(UpdatePollTest, PollsAfterThirtySecondsAndRefusesAnEntryWithoutDigest) {
    // The shipped list names an archive; point it at one that is missing so no md5 comes.
    std::ofstream(data_ / "business_version_config.json")
        << R"({"current_version": "1.0.0", "path": "patches/", "arr": [{"version_id": "1.0.35", "src_path": "gone.zip"}]})";
    update->check_activity_update();
    // The two steps bracket the delay: nothing has come at 29 s, and the poll is due by 30.1 s.
    driver.advance(29);
    EXPECT_FALSE(update->hotupdate_down_list_);
    driver.advance(1.1);
    ASSERT_TRUE(pump([&] { return update->hotupdate_down_list_.has_value(); }));
    ASSERT_TRUE(pump([] { return !korin::HttpBridge::instance().isBusy(); }));
    // The list itself was taken, but its entry carries no digest, so no version is recorded as
    // installed.
    EXPECT_EQ(stored("activity-version-code"), "");
}

TEST_F(UpdatePollTest, IosNeverPolls) {
    // The platform is global; the fixture sets it back when the test ends.
    g_os = PLATFORM_IOS;
    update->check_activity_update();
    EXPECT_FALSE(update->check_update_timer_);
}

TEST_F(UpdatePollTest, HandlersRunInListOrder) {
    std::vector<std::string> loaded;
    auto previous = KzUpdateHandler::reloader();
    // The hook is shared by the whole program and this lambda refers to a local vector, so the
    // previous one goes back right after the call.
    KzUpdateHandler::reloader() = [&](const std::string& path) { loaded.push_back(path); };
    update->hotupdate_down_list_ = nlohmann::json::parse(
        R"([{"version_id": "1.0.40"}, {"version_id": "1.0.41"}, {}, {"version_id": "1.0.42"}])");
    update->reload_update_script();
    KzUpdateHandler::reloader() = previous;
    // Seven of the eight paths come from 1.0.40, and the other three entries together add one.
    auto expected = KzUpdateHandler::modules_of("1.0.40");
    expected.push_back("Login/KzLoginController");
    EXPECT_EQ(expected.size(), 8u);
    EXPECT_EQ(loaded, expected);
}

class AnnounceTest : public UpdateFixture {
protected:
    // The board goes to the scene the session's scene manager shows.
    AnnounceTest() { make_scene_mng(); }
    // One program start: a fresh controller fetches the board.
    bool start_opens() {
        // Making the member again replaces the controller, while the stored version and count
        // survive, as they would over a restart.
        KzSession::make_members({KzAnnouceController::MEMBER});
        auto c = KzSession::get<KzAnnouceController>(KzAnnouceController::MEMBER);
        c->init_announce();
        // An ASSERT macro returns without a value and so cannot be used in a function returning
        // bool.
        EXPECT_TRUE(pump([&] { return c->annouce_respone_.has_value(); }));
        return c->announce_view_ != nullptr;
    }
};

TEST_F(AnnounceTest, OpensOncePerStartUpToTheLimitAndAgainForANewVersion) {
    EXPECT_TRUE(start_opens());
    EXPECT_EQ(stored("annouce_open_num"), "1");
    EXPECT_TRUE(start_opens());
    // The third start finds the count at the limit of 2: the board stays shut and the count does
    // not rise.
    EXPECT_FALSE(start_opens());
    EXPECT_EQ(stored("annouce_open_num"), "2");
    std::ofstream(data_ / "announce_config.json")
        << R"({"version": "1.0.1", "open_num": 2, "title": "t", "announce": ["a", "b", "c"]})";
    // A newer version starts its own count, so the used-up limit of the old one no longer matters.
    EXPECT_TRUE(start_opens());
    EXPECT_EQ(stored("annouce_version"), "1.0.1");
    EXPECT_EQ(stored("annouce_open_num"), "1");
    // An older board never opens by itself.
    std::ofstream(data_ / "announce_config.json")
        << R"({"version": "1.0.0", "open_num": 9, "title": "t", "announce": []})";
    // The limit of 9 leaves plenty of room, so it is the lower version that keeps the board shut,
    // and the stored version is not lowered either.
    EXPECT_FALSE(start_opens());
    EXPECT_EQ(stored("annouce_version"), "1.0.1");
}

TEST_F(AnnounceTest, TheBoardEndsWithItsScene) {
    ASSERT_TRUE(start_opens());
    auto c = KzSession::get<KzAnnouceController>(KzAnnouceController::MEMBER);
    // Keeps its own hold on the board, so its state can still be asked after the controller has
    // let go of it.
    const auto board = c->announce_view_;
    ASSERT_FALSE(board->is_removed());
    release_session();  // the start of every scene change
    EXPECT_TRUE(board->is_removed());
    EXPECT_EQ(c->announce_view_, nullptr);
    EXPECT_TRUE(c->annouce_respone_) << "the assist panel shows the same board later";
}

TEST(PushSetting, ChoiceIsStoredAndHandedToTheHost) {
    // Comes first so that the store the controller writes to lies in a temporary folder.
    kztest::TempWritable writable;
    std::vector<bool> told;
    LegacyCompat::load();
    // Set after LegacyCompat::load, so loading cannot replace it, and before the controller
    // exists, because the first value is handed over ahead of any change.
    platform().turn_on_push = [&](bool on) { told.push_back(on); };
    KzPushSettingController push;
    EXPECT_EQ(push.get_model()->get_is_on(), true);
    EXPECT_EQ(stored("pushsetting_is_on"), "true");
    push.get_model()->change_value(false);
    push.get_model()->change_value(false);
    push.release();
    EXPECT_EQ(push.get_model()->get_is_on(), false);
    EXPECT_EQ(told, (std::vector<bool>{true, false, false}));
    // The stored text is matched by exact spelling: "FALSE" does not count as off, and the setting
    // reads as on after the release.
    engine::UserDefault::instance().setStringForKey("pushsetting_is_on", "FALSE");
    push.release();
    EXPECT_EQ(push.get_model()->get_is_on(), true);
}

}  // namespace
