// The operations activities and the daily-modes hub as a player meets them, against the real
// local game server: the HUD's "运营活动" opens the activity window, a level gift is claimed
// and kept by the server, a valid and an invalid gift code are tried; the HUD's "活动" opens the
// hub, a mode above the player's level answers with its gate and the elite dungeon opens its
// chooser.
#include <gtest/gtest.h>

#include <memory>

#include "src/legacy/Activity/KzActivityController.hpp"
#include "src/legacy/Activity/KzActivityView.hpp"
#include "src/legacy/Activity/KzNorMalActivityView.hpp"
#include "src/legacy/Copy/KzEliteCopyView.hpp"
#include "src/legacy/Hud/KzLayerMap.hpp"
#include "src/legacy/Hud/KzLayerUI.hpp"
#include "src/legacy/Hud/KzUISystemBar.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzCursorTextField.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Scene/KzSceneConst.hpp"
#include "src/legacy/Scene/KzSceneController.hpp"
#include "src/legacy/Scene/KzSceneMng.hpp"
#include "tests/e2e/harness/GameClient.hpp"
#include "tests/e2e/harness/LocalServers.hpp"
#include "tests/e2e/harness/TownRoad.hpp"
#include "tests/tools/WorldSeed.hpp"

namespace {

// The map the role is stored in and the one enterTown is told to reach, so both uses have to stay
// the same number.
constexpr int TOWN = 101;

// Sets up one seeded role in the town for each test. GoogleTest builds a new fixture object per
// test, so neither test sees the other's claims or open windows. The role's level of 29 carries
// both tests: it is past the gifts at 10 and 20 but below the gates at 45 and 50, so changing it
// means changing those expectations too.
class Activities : public ::testing::Test {
protected:
    void SetUp() override {
        // The role is written before servers.start(), so the server finds its level, items and
        // finished quests when the client enters the town.
        kztest::WorldSeed seed(servers.gameData());
        own_ = seed.role("wukong", "悟空", 1, TOWN, 10, 12);
        seed.starter_items(own_);
        seed.level(own_, 29);
        seed.finished(own_, 23);
        ASSERT_TRUE(servers.start()) << servers.error();
        ASSERT_TRUE(e2e::enterTown(client, servers.webRoot(), "wukong", TOWN));
        ASSERT_TRUE(client.runUntil(
            [&] {
                // The scene manager, scene, HUD and map layer can each still be null while the
                // client loads, so every check guards the one after it.
                auto mng = kz_scene_mng();
                auto s = mng ? mng->get_current_scene() : nullptr;
                return s && s->scene_index_ == SCENE_GAME_CITY && !s->aoi_lock_ && e2e::townHud() &&
                       KzLayerMap::current() && KzLayerMap::current()->player_owner_;
            },
            "the town with its HUD", 20));
        client.runFor(1);
    }

    // Opens the game data afresh on each call, so the checks compare what the server stored with
    // what the client shows.
    kztest::WorldSeed stored() { return kztest::WorldSeed(servers.gameData()); }

    // Taps a button of the HUD's top bar.
    void tap_top(const std::string& key) {
        // A failed ASSERT in this helper returns from the helper alone; the test body runs on
        // until its own wait for the window fails.
        auto ui = e2e::townHud();
        ASSERT_TRUE(ui && ui->top_ui_button_);
        auto button = ui->top_ui_button_->button(key);
        ASSERT_TRUE(button) << "the top bar's " << key;
        client.tapOn(*button);
    }
    // Answers the alert showing the text with its OK button.
    void answer_alert(const std::string& text) {
        // The text is awaited before the tap so that the button belongs to this box, and its
        // disappearance is awaited so that the next step does not act on a screen still covered.
        ASSERT_TRUE(client.runUntil([&] { return client.findCaption(text) != nullptr; }, "the box " + text));
        ASSERT_TRUE(client.tapCaption("确定"));
        ASSERT_TRUE(client.runUntil([&] { return client.findCaption(text) == nullptr; }, "the box closed"));
    }

    // Declared before the client, so the client is destroyed first, while the servers still exist.
    e2e::LocalServers servers;
    e2e::GameClient client;
    // Id of the seeded role, set in SetUp and used as the key of the stored() queries.
    int64_t own_ = 0;
};

TEST_F(Activities, ALevelGiftIsClaimedAndGiftCodesAreTried) {
    // Taken before the first claim; the later checks add the gifts to it, so the role's starting
    // silver does not matter.
    const int64_t silver = stored().silver(own_);
    tap_top("yyactivity");
    auto activity = kz_activity_controller();
    ASSERT_TRUE(activity);
    ASSERT_TRUE(client.runUntil([&] { return activity->activity_view_ != nullptr; }, "the activity window"));
    auto view = activity->activity_view_;
    EXPECT_EQ(activity->get_level_reward_array(), (std::vector<int64_t>{10, 20})) << "from the world entry";
    client.runFor(0.5);
    ASSERT_TRUE(client.screenshot("activities-firstpay"));

    ASSERT_TRUE(client.tap("levelup_button_"));
    ASSERT_TRUE(client.runUntil([&] { return view->cur_activity_ == 4; }, "the level tab"));
    client.runFor(0.5);
    ASSERT_TRUE(client.screenshot("activities"));
    ASSERT_TRUE(client.tap("level_reward_20"));
    // The list shrinking from {10, 20} to {10} shows that the answer has arrived, so the button
    // and storage checks below wait for it.
    ASSERT_TRUE(client.runUntil([&] { return activity->get_level_reward_array() == std::vector<int64_t>{10}; },
                                "the server's new list"));
    EXPECT_FALSE(view->level_reward_btn_.at(20)->get_enable());
    EXPECT_TRUE(view->level_reward_btn_.at(10)->get_enable());
    EXPECT_EQ(stored().silver(own_), silver + 500000) << "level 20's gift";
    EXPECT_EQ(stored().number("SELECT COUNT(*) FROM role_activity_claim WHERE role_id = ?", own_), 1);
    client.runFor(0.5);
    ASSERT_TRUE(client.screenshot("activities-claimed"));

    // Gift codes: the data folder's sample code, then one that does not exist.
    ASSERT_TRUE(client.tap("cdkey_button_"));
    // The input is null until its tab is built, and the check for an emptied field below
    // dereferences it.
    ASSERT_TRUE(client.runUntil([&] { return view->cdkey_input_ != nullptr; }, "the gift-code tab"));
    ASSERT_TRUE(client.typeInto("cdkey_input", "KZ-WELCOME"));
    client.runFor(0.3);
    ASSERT_TRUE(client.screenshot("activities-cdkey"));
    ASSERT_TRUE(client.tap("cdkey_claim"));
    answer_alert("获取礼包成功");
    EXPECT_EQ(stored().silver(own_), silver + 500000 + 50000);
    EXPECT_EQ(view->cdkey_input_->get_string(), "") << "emptied after the answer";
    ASSERT_TRUE(client.typeInto("cdkey_input", "NO-SUCH-CODE"));
    ASSERT_TRUE(client.tap("cdkey_claim"));
    answer_alert("激活码无效");
    // The same sum as after the valid code: the refused one paid nothing.
    EXPECT_EQ(stored().silver(own_), silver + 500000 + 50000);

    ASSERT_TRUE(client.tap("yyactivity_close"));
    ASSERT_TRUE(client.runUntil([&] { return !activity->activity_view_; }, "the window closed"));
}

TEST_F(Activities, TheHubOpensTheEliteChooserAndKeepsHigherModesBehindTheirGates) {
    tap_top("activity");
    auto activity = kz_activity_controller();
    ASSERT_TRUE(activity);
    ASSERT_TRUE(client.runUntil([&] { return activity->normalacitvity_view_ != nullptr; }, "the hub"));
    auto hub = activity->normalacitvity_view_;
    client.runFor(0.5);
    ASSERT_TRUE(client.screenshot("daily-hub"));

    // Level 29: the devil dungeon opens at 45, the seventy-two transformations at 50.
    for (const auto& [row, text] : std::vector<std::pair<std::string, std::string>>{
             {"mw_button_", "45级开启魔王副本"}, {"qishier_button_", "50级开启七十二变"}}) {
        // Both rows share the one enter button, so the row has to be tapped first to choose the
        // mode.
        ASSERT_TRUE(client.tap(row));
        ASSERT_TRUE(client.tap("activity_enter"));
        // The init-capture gives the lambda a plain reference, since C++17 does not let a lambda
        // capture a structured binding.
        ASSERT_TRUE(client.runUntil([&, &text = text] { return client.findCaption(text) != nullptr; }, text));
        EXPECT_TRUE(activity->normalacitvity_view_) << "the hub stays";
    }
    ASSERT_TRUE(client.screenshot("daily-hub-gate"));

    ASSERT_TRUE(client.tap("elite_button_"));
    ASSERT_TRUE(client.tap("activity_enter"));
    // Unlike the gated modes, which leave the hub open, an admitted one closes it.
    ASSERT_TRUE(client.runUntil([&] { return !activity->normalacitvity_view_; }, "the hub closed"));
    std::shared_ptr<KzEliteCopyView> chooser;
    ASSERT_TRUE(client.runUntil(
        [&] {
            // The cast is repeated on each poll because the view may not exist yet, and the list
            // may still be empty once it does.
            chooser = std::dynamic_pointer_cast<KzEliteCopyView>(kz_scene_controller()->elite_stage_view_);
            return chooser && !chooser->stage_list_.empty();
        },
        "the elite chooser with its list"));
    // The gate messages float away first.
    client.runFor(3);
    ASSERT_TRUE(client.screenshot("daily-hub-elite"));
}

}  // namespace
