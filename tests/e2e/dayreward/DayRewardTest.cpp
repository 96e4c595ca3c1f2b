// The daily-rewards hub as a player meets it, against the real local game server: the HUD's
// daily-rewards button opens the hub; the exchange tab buys silver for gold (the server takes
// the gold), the banquet tab opens the banquet window, the sign-in tab claims the day (the
// server keeps it); the money-tree and heart-demon tabs enter their stages, which the fighter
// plays to their end by auto-fight, and their result box's OK leads back to the town with the
// pay in the server's store. Another player's banquet invites the player in the town; the
// invitation joins it, and both are paid when the host ends it.
#include <gtest/gtest.h>

#include "platform/engine/core/Director.hpp"
#include "platform/native/protocol/Protocol.hpp"
#include "src/legacy/Battle/KzBattleController.hpp"
#include "src/legacy/Battle/KzBattleScene.hpp"
#include "src/legacy/Battle/KzBattleTimer.hpp"
#include "src/legacy/BattleField/KzBattleField.hpp"
#include "src/legacy/BattleField/KzBattleFieldForDevil.hpp"
#include "src/legacy/BattleField/KzBattleFieldForMoneyTree.hpp"
#include "src/legacy/BattleField/KzBattleFieldState.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Data/prop_gold_peach.hpp"
#include "src/legacy/DayReward/KzDRBanquetDefine.hpp"
#include "src/legacy/DayReward/KzDRBanquetModel.hpp"
#include "src/legacy/DayReward/KzDRBanquetView.hpp"
#include "src/legacy/DayReward/KzDRDayReportView.hpp"
#include "src/legacy/DayReward/KzDayRewardController.hpp"
#include "src/legacy/DayReward/KzDayRewardView.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Hud/KzLayerUI.hpp"
#include "src/legacy/Hud/KzUISystemBar.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Model/KzAttackerModel.hpp"
#include "src/legacy/Player/KzPlayer.hpp"
#include "src/legacy/Player/KzPlayerMng.hpp"
#include "src/legacy/Scene/KzSceneConst.hpp"
#include "src/legacy/Scene/KzSceneMng.hpp"
#include "tests/e2e/harness/GameClient.hpp"
#include "tests/e2e/harness/LocalServers.hpp"
#include "tests/e2e/harness/PeerRole.hpp"
#include "tests/e2e/harness/TownRoad.hpp"
#include "tests/tools/WorldSeed.hpp"
#include "tools/gameserver/world/handlers/WorldEntry.hpp"

namespace {

constexpr int TOWN = 101;

std::shared_ptr<KzBattleField> shown_field() {
    auto mng = kz_scene_mng();
    auto scene = mng ? std::dynamic_pointer_cast<KzBattleScene>(mng->get_current_scene()) : nullptr;
    return scene ? scene->battle_field_ : nullptr;
}

std::shared_ptr<KzLayerUI> hud() {
    auto layers = kz_layer_mng();
    return layers ? std::dynamic_pointer_cast<KzLayerUI>(layers->get_layer(SHOW_LAYER_UI)) : nullptr;
}

engine::Vec2 on_screen(const KzNode& node) {
    const LegacyPoint at = node.convert_to_world_space({0, 0}).value_or(LegacyPoint{});
    const auto size = node.get_content_size().value_or(LegacySize{});
    const auto anchor = node.get_anchor_point().value_or(LegacyPoint{0.5, 0.5});
    return engine::Vec2(at.x + (0.5 - anchor.x) * size.width, at.y + (0.5 - anchor.y) * size.height);
}

class DayRewardHub : public ::testing::Test {
protected:
    void SetUp() override {
        kztest::WorldSeed seed(servers.gameData());
        own_ = seed.role("wukong", "悟空", 1, TOWN, 10, 12);
        seed.level(own_, 45);
        seed.finished(own_, 23);
        seed.gold(own_, 100);
    }
    kztest::WorldSeed seed() { return kztest::WorldSeed(servers.gameData()); }

    // Into the town and the hub by the HUD's daily-rewards button.
    ::testing::AssertionResult open_hub() {
        if (auto r = e2e::enterTown(client, servers.webRoot(), "wukong", TOWN); !r) return r;
        if (auto r = e2e::takeLaterPackage(client); !r) return r;
        if (auto r = e2e::noWait(client); !r) return r;
        return tap_hub_button();
    }
    ::testing::AssertionResult tap_hub_button() {
        auto bar = hud() ? hud()->top_ui_button_ : nullptr;
        if (!bar || !bar->button("dayreward")) return ::testing::AssertionFailure() << "no daily-rewards button";
        client.tapOn(*bar->button("dayreward"));
        auto rewards = kz_dayreward_controller();
        if (auto r = client.runUntil([&] { return rewards->dayreward_view_ != nullptr; }, "the hub"); !r) return r;
        client.runFor(0.3);
        return ::testing::AssertionSuccess();
    }

    // Frames until `done` holds, tapping through a drama while one plays.
    ::testing::AssertionResult play_until(const std::function<bool()>& done, const std::string& what,
                                          double seconds) {
        const auto size = client.driver().director().getVisibleSize();
        return client.runUntil(
            [&] {
                if (done()) return true;
                if (on_fight_) on_fight_();
                if (shown_field() && shown_field()->playing_drama_) {
                    client.tapScreen(engine::Vec2(size.width / 2, size.height / 2));
                    client.runFor(0.6);
                }
                return false;
            },
            what, seconds);
    }

    // Enters the stage of a hub tab by its enter button; the fighter plays it by auto-fight
    // until the result box, whose OK leads back to the town.
    void play_daily_stage(const char* tab, int stage, const std::string& result, const char* shot) {
        ASSERT_TRUE(client.tap(tab));
        client.runFor(0.3);
        ASSERT_TRUE(client.tap("dayreward_enter"));
        ASSERT_TRUE(client.runUntil([&] { return shown_field() && shown_field()->owner_role_ != nullptr; },
                                    "the stage's battle field", 30));
        EXPECT_EQ(shown_field()->scene_id_, stage);
        ASSERT_TRUE(play_until([&] { return shown_field()->is_running_state(); }, "the fight's start", 40));
        // A few seconds of the stage before the fighter strikes (watched by on_fight_ too): the
        // fighter starts within reach of a money tree, which then falls within a second.
        int frames = 0;
        ASSERT_TRUE(play_until([&] { return ++frames > 150; }, "2.5 s of the stage", 40));
        ASSERT_TRUE(client.screenshot(shot));
        ASSERT_TRUE(client.tap("auto_fight"));
        ASSERT_TRUE(play_until([&] { return client.findCaption(result) != nullptr && !shown_field()->playing_drama_; },
                               "the result box", 200));
        client.runFor(0.5);
        ASSERT_TRUE(client.screenshot(std::string(shot) + "-result"));
        ASSERT_TRUE(client.tapCaption("确定"));
        ASSERT_TRUE(client.runUntil([&] { return e2e::inTown(TOWN); }, "back in the town", 30));
    }

    e2e::LocalServers servers;
    e2e::GameClient client;
    int64_t own_ = 0;
    // Called on every frame of play_until while set.
    std::function<void()> on_fight_;
};

TEST_F(DayRewardHub, TheHubSignsInForTheDayExchangesGoldAndOpensTheBanquet) {
    seed().notSignedIn(own_);
    ASSERT_TRUE(servers.start()) << servers.error();
    ASSERT_TRUE(e2e::enterTown(client, servers.webRoot(), "wukong", TOWN));
    ASSERT_TRUE(e2e::takeLaterPackage(client));
    ASSERT_TRUE(e2e::noWait(client));
    // Not signed today: the town opens the hub on the sign-in by itself.
    auto rewards = kz_dayreward_controller();
    ASSERT_TRUE(client.runUntil([&] { return rewards->dayreport_view_ != nullptr; }, "the sign-in opened"));
    client.runFor(0.3);
    ASSERT_TRUE(client.findCaption("VIP 1 奖励"));
    ASSERT_TRUE(client.findCaption("普通奖励"));
    ASSERT_TRUE(client.tap("dayreport_claim_1"));
    ASSERT_TRUE(client.runUntil([&] { return rewards->report_flag_.value_or(false); }, "the signed state"));
    client.runFor(0.3);
    ASSERT_TRUE(client.find("dayreport_claimed_1"));
    EXPECT_FALSE(client.find("dayreport_claim_1"));
    EXPECT_EQ(seed().number("SELECT report_bits FROM role_dayreward WHERE role_id = ?", own_), 1);
    ASSERT_TRUE(client.screenshot("dayreward-report"));

    // The money-tree page: its uses of the day.
    ASSERT_TRUE(client.tap("tree_button_"));
    client.runFor(0.3);
    ASSERT_TRUE(client.findCaption("摇钱副本"));
    ASSERT_TRUE(client.findCaption("今日剩余次数:6"));
    ASSERT_TRUE(client.screenshot("dayreward-hub"));

    // The exchange: the confirmation, the server's price taken, the page priced anew.
    ASSERT_TRUE(client.tap("stone_button_"));
    client.runFor(0.3);
    ASSERT_TRUE(client.findCaption("2 元宝"));
    ASSERT_TRUE(client.tap("dayreward_enter"));
    ASSERT_TRUE(client.runUntil([&] { return client.findCaption("确定") != nullptr; }, "the confirmation"));
    ASSERT_TRUE(client.tapCaption("确定"));
    ASSERT_TRUE(client.runUntil([&] { return client.findCaption("4 元宝") != nullptr; }, "the next price"));
    EXPECT_EQ(seed().roleValue(own_, "gold"), 98 + 500) << "the day-1 gift's gold in, the exchange's out";
    ASSERT_TRUE(client.findCaption("今日剩余次数:2"));

    // The banquet: its window from the server's state, and back.
    ASSERT_TRUE(client.tap("peach_button_"));
    client.runFor(0.3);
    ASSERT_TRUE(client.tap("dayreward_enter"));
    ASSERT_TRUE(client.runUntil([&] { return rewards->banquet_view_ != nullptr; }, "the banquet window"));
    client.runFor(0.3);
    ASSERT_TRUE(client.findCaption("开始"));
    ASSERT_TRUE(client.findCaption("3、宴会最高5级，级别越高，收益越多"));
    ASSERT_TRUE(client.screenshot("dayreward-banquet-ready"));
    ASSERT_TRUE(client.tap("banquet_back"));
    ASSERT_TRUE(client.runUntil([&] { return rewards->banquet_view_ == nullptr; }, "the banquet window closed"));

    // The HUD's button opens the hub again, on its first entry.
    ASSERT_TRUE(tap_hub_button());
    ASSERT_TRUE(client.findCaption("今日剩余次数:6"));
    ASSERT_TRUE(client.tap("dayreward_close"));
    ASSERT_TRUE(client.runUntil([&] { return rewards->dayreward_view_ == nullptr; }, "the hub closed"));
}

// A town signed in for the day opens no sign-in by itself.
TEST_F(DayRewardHub, ASignedTownOpensNoSignIn) {
    ASSERT_TRUE(servers.start()) << servers.error();
    ASSERT_TRUE(e2e::enterTown(client, servers.webRoot(), "wukong", TOWN));
    ASSERT_TRUE(e2e::takeLaterPackage(client));
    ASSERT_TRUE(e2e::noWait(client));
    auto rewards = kz_dayreward_controller();
    ASSERT_TRUE(client.runUntil([&] { return rewards->report_flag_.has_value(); }, "the sign-in state"));
    EXPECT_TRUE(*rewards->report_flag_);
    client.runFor(1);
    EXPECT_FALSE(rewards->dayreward_view_);
}

// Two players: the other one hosts a banquet; the player in the town sees the invitation over
// the own figure, joins through it and the confirmation, sees the banquet window as a guest,
// and is paid with the host when the host ends it. The host's next banquet is not offered
// while the participation cool-down runs.
TEST_F(DayRewardHub, AnotherPlayersBanquetIsJoinedThroughTheInvitation) {
    namespace BD = KzDRBanquetDefine;
    const int64_t host = seed().role("bajie", "猪八戒", 2, TOWN, 14, 12);
    seed().level(host, 40);
    seed().finished(host, 23);
    seed().vip(host, 1, 10);
    seed().gold(host, 100);
    ASSERT_TRUE(servers.start()) << servers.error();
    ASSERT_TRUE(e2e::enterTown(client, servers.webRoot(), "wukong", TOWN));
    ASSERT_TRUE(e2e::takeLaterPackage(client));
    ASSERT_TRUE(e2e::noWait(client));
    auto rewards = kz_dayreward_controller();
    ASSERT_TRUE(client.runUntil([&] { return rewards->banquet_model_ != nullptr; }, "the banquet state"));
    const int64_t ownSilver = seed().silver(own_), hostSilver = seed().silver(host);

    e2e::PeerRole peer(servers.gamePort());
    ASSERT_TRUE(peer.login("bajie", host));
    peer.send(korin::Packet(PT_BANQUET_OPEN));
    ASSERT_TRUE(peer.waitFor(ST_BANQUET_OPEN));
    ASSERT_TRUE(client.runUntil([&] { return rewards->banquet_button_ != nullptr; }, "the invitation"));
    EXPECT_EQ(rewards->host_name_, "猪八戒");
    auto players = KzSession::get<KzPlayerMng>("KzPlayerMng");
    auto own = std::dynamic_pointer_cast<KzPlayer>(players->get_player_owner()->get_figure_node());
    ASSERT_TRUE(own && own->name_ttf_);
    EXPECT_NEAR(rewards->banquet_button_->get_position()->second, own->name_ttf_->get_position()->second + 60, 1e-6)
        << "60 points above the head, where the name stands";
    client.runFor(0.5);
    ASSERT_TRUE(client.screenshot("dayreward-invitation"));

    client.tapOn(*rewards->banquet_button_);
    ASSERT_TRUE(client.runUntil(
        [&] { return client.findCaption("猪八戒正在举办蟠桃宴会，邀请你的参与！（参与可获得大量金币奖励哦！）") != nullptr; },
        "the confirmation"));
    EXPECT_FALSE(rewards->banquet_button_) << "the invitation goes with the tap";
    ASSERT_TRUE(client.tapCaption("确定"));
    ASSERT_TRUE(client.runUntil(
        [&] { return rewards->banquet_model_->my_banquet_state_ == BD::BANQUET_STATE_ASSIST; }, "a guest"));
    auto told = peer.waitFor(ST_BANQUET_PARTICIPATE);
    ASSERT_TRUE(told) << "the host hears of the guest";

    // The banquet window as a guest: the host named, the own figure at the table.
    ASSERT_TRUE(tap_hub_button());
    ASSERT_TRUE(client.tap("peach_button_"));
    client.runFor(0.3);
    ASSERT_TRUE(client.tap("dayreward_enter"));
    ASSERT_TRUE(client.runUntil([&] { return rewards->banquet_view_ != nullptr; }, "the banquet window"));
    client.runFor(0.5);
    ASSERT_TRUE(client.findCaption("宴会主人：猪八戒"));
    ASSERT_EQ(rewards->banquet_view_->guest_nodes_.size(), 1u) << "the own figure at the first seat";
    const int64_t share = propGoldPeach().get(45)->join(1);
    ASSERT_TRUE(client.findCaption(std::to_string(share / 10000) + "W"));
    ASSERT_TRUE(client.screenshot("dayreward-banquet"));

    // The host ends it: the guest's window is ready again, both are paid.
    peer.send(korin::Packet(PT_BANQUET_CLOSE));
    ASSERT_TRUE(peer.waitFor(ST_BANQUET_CLOSE));
    ASSERT_TRUE(client.runUntil(
        [&] { return rewards->banquet_model_->my_banquet_state_ == BD::BANQUET_STATE_READY; }, "the banquet over"));
    client.runFor(0.3);
    EXPECT_TRUE(rewards->banquet_view_->guest_nodes_.empty());
    EXPECT_FALSE(rewards->banquet_view_->host_label_->get_is_visible().value_or(true));
    EXPECT_EQ(seed().silver(own_), ownSilver + share);
    EXPECT_EQ(seed().silver(host),
              hostSilver + static_cast<int64_t>(static_cast<double>(propGoldPeach().get(40)->silver(1)) * 1.1));
    ASSERT_TRUE(client.tap("banquet_back"));
    ASSERT_TRUE(client.runUntil([&] { return rewards->banquet_view_ == nullptr; }, "the banquet window closed"));

    // The host's second banquet comes while the guest cools down: no invitation.
    peer.send(korin::Packet(PT_BANQUET_OPEN));
    ASSERT_TRUE(peer.waitFor(ST_BANQUET_OPEN));
    const uint32_t first = rewards->banquet_id_;
    ASSERT_TRUE(client.runUntil([&] { return rewards->banquet_id_ != first; }, "the second banquet announced"));
    client.runFor(0.5);
    EXPECT_FALSE(rewards->banquet_button_);
}

TEST_F(DayRewardHub, TheMoneyTreeIsStruckAndLeftThroughItsResultBox) {
    ASSERT_TRUE(servers.start()) << servers.error();
    const int64_t silver = seed().silver(own_);
    ASSERT_TRUE(open_hub());
    const int64_t pay = tools::world::moneyTreePay(45);
    // The stage's clock counts down while the tree stands, and stands still from the blow that
    // fells it (the tree stays standing, and can still be struck, until the result box).
    std::vector<std::pair<bool, int>> clock;  // whether the tree stood, and the clock, per change
    on_fight_ = [&] {
        auto tree = std::dynamic_pointer_cast<KzBattleFieldForMoneyTree>(shown_field());
        if (!tree || !tree->mt_mode_ || !tree->get_timer()) return;
        const std::pair<bool, int> now{tree->mt_mode_->get_hp() > 0, tree->get_timer()->remain_};
        if (clock.empty() || clock.back() != now) clock.push_back(now);
    };
    play_daily_stage("tree_button_", MONEY_TREE_RES_ID, "您打摇钱树获得金币" + std::to_string(pay), "field-moneytree");
    on_fight_ = nullptr;
    std::string seen;
    std::vector<int> standing, felled;
    for (const auto& [stands, remain] : clock) {
        seen += std::to_string(remain) + (stands ? "s " : "s(felled) ");
        (stands ? standing : felled).push_back(remain);
    }
    ASSERT_GE(standing.size(), 2u) << "the clock ran while the tree stood: " << seen;
    for (size_t i = 1; i < standing.size(); ++i) EXPECT_EQ(standing[i], standing[i - 1] - 1) << seen;
    ASSERT_EQ(felled.size(), 1u) << "the clock stands still once the tree is felled: " << seen;
    EXPECT_LE(felled.front(), standing.back()) << seen;
    EXPECT_EQ(seed().silver(own_), silver + pay) << "the felled tree pays in full";
}

// The tree left standing until the stage's 300 s run out: the tree's result goes out and
// its box alone answers (nothing struck off, nothing paid); no defeat screen opens, so the
// town greets the player with no combat-power dialog.
TEST_F(DayRewardHub, AMoneyTreeLeftToItsClockEndsInItsResultBoxAlone) {
    ASSERT_TRUE(servers.start()) << servers.error();
    const int64_t silver = seed().silver(own_);
    ASSERT_TRUE(open_hub());
    ASSERT_TRUE(client.tap("tree_button_"));
    client.runFor(0.3);
    ASSERT_TRUE(client.tap("dayreward_enter"));
    ASSERT_TRUE(client.runUntil([&] { return shown_field() && shown_field()->owner_role_ != nullptr; },
                                "the stage's battle field", 30));
    ASSERT_EQ(shown_field()->scene_id_, MONEY_TREE_RES_ID);
    ASSERT_TRUE(play_until([&] { return shown_field()->game_state_ == KzBattleFieldState::OVER_TIME; },
                           "the clock run out", 400));
    const std::string box = "您打摇钱树获得金币0";
    ASSERT_TRUE(
        client.runUntil([&] { return client.findCaption(box) != nullptr; }, "the tree's result box", 30));
    client.runFor(6);  // longer than a defeat screen would stay
    EXPECT_NE(kz_battle_controller()->get_fail_flag(), true) << "no defeat screen";
    EXPECT_EQ(client.findCaption("战斗力提升"), nullptr);
    ASSERT_TRUE(client.findCaption(box)) << "the box waits for its OK";
    ASSERT_TRUE(client.screenshot("field-moneytree-timeout"));
    ASSERT_TRUE(client.tapCaption("确定"));
    ASSERT_TRUE(client.runUntil([&] { return e2e::inTown(TOWN); }, "back in the town", 30));
    client.runFor(2);
    EXPECT_EQ(client.findCaption("战斗力提升"), nullptr) << "no combat-power dialog for a paid stage";
    EXPECT_EQ(seed().silver(own_), silver);
}

TEST_F(DayRewardHub, TheHeartDemonIsFoughtAndLeftThroughItsResultBox) {
    ASSERT_TRUE(servers.start()) << servers.error();
    ASSERT_TRUE(open_hub());
    play_daily_stage("xinmo_button_", XINMO_RES_ID, "您本次心魔试炼获得经验" + std::to_string(tools::world::xinmoPay(45)),
                     "field-devil");
    EXPECT_EQ(seed().number("SELECT value FROM role_counter WHERE role_id = ? AND counter_id = 220", own_), 1);
}

}  // namespace
