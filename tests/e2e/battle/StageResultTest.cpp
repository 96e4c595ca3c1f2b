// The end of a stage as a player meets it, against the real local game server: a role logged
// in through the login screens walks into the dungeon entrance of town 101 and enters a stage;
// the auto-fight box is tapped and the fighter clears the stage by itself; the signed result
// goes to the server, whose answer opens the victory screen with its scores, rewards and grade
// (on an elite stage the reward cards, picked by taps); the continue button leads back to the
// town, where the server's store holds what the stage gave. A demon-king stage left to its
// clock is settled like a won one: the victory screen shows the server's grade and pays.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/engine/core/InputListener.hpp"
#include "platform/engine/core/Node.hpp"
#include "src/legacy/Battle/KzBattleController.hpp"
#include "src/legacy/Battle/KzBattleRole.hpp"
#include "src/legacy/Battle/KzBattleScene.hpp"
#include "src/legacy/BattleField/KzBattleField.hpp"
#include "src/legacy/BattleField/KzBattleFieldState.hpp"
#include "src/legacy/Copy/KzBattleFailView.hpp"
#include "src/legacy/Copy/KzBattlePassView.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Hud/KzLayerMap.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/Model/KzAttackerModel.hpp"
#include "src/legacy/Scene/KzExiter.hpp"
#include "src/legacy/Scene/KzSceneController.hpp"
#include "src/legacy/Scene/KzSceneMng.hpp"
#include "tests/e2e/harness/GameClient.hpp"
#include "tests/e2e/harness/LocalServers.hpp"
#include "tests/e2e/harness/TownRoad.hpp"
#include "tests/tools/WorldSeed.hpp"

namespace {

constexpr int TOWN = 101;

std::shared_ptr<KzBattleField> shown_field() {
    auto mng = kz_scene_mng();
    auto scene = mng ? std::dynamic_pointer_cast<KzBattleScene>(mng->get_current_scene()) : nullptr;
    return scene ? scene->battle_field_ : nullptr;
}

class StageResult : public ::testing::Test {
protected:
    void SetUp() override {
        kztest::WorldSeed seed(servers.gameData());
        own_ = seed.role("tang", "唐僧", 1, TOWN, 24, 10);
    }

    KzBattleField& field() { return *shown_field(); }

    // From town 101, through its dungeon entrance, into the stage; answers once the server's
    // battle data has built the field with the own fighter.
    ::testing::AssertionResult enter_stage(int stage) {
        if (auto r = e2e::enterTown(client, servers.webRoot(), "tang", TOWN); !r) return r;
        auto entrance = KzLayerMap::current()->get_instance_enter();
        if (!entrance) return ::testing::AssertionFailure() << "town 101 has no dungeon entrance";
        if (auto r =
                client.runUntil([&] { return !KzLayerMap::current()->npcs_.empty(); }, "the town's NPCs");
            !r)
            return r;
        client.runFor(1);
        if (auto r = e2e::walkInto(client, *entrance); !r) return r;
        auto scenes = KzSession::get<KzSceneController>(KzSceneController::MEMBER);
        if (auto r = client.runUntil([&] { return !scenes->stage_list_of(KzStageKind::NORMAL).empty(); },
                                     "the town's stage list", 20);
            !r)
            return r;
        scenes->send_enter_stage(stage);
        return client.runUntil([&] { return shown_field() && field().owner_role_ != nullptr; },
                               "the battle field with the own fighter", 30);
    }

    // Taps through a drama while one plays, until `done` holds.
    ::testing::AssertionResult play_until(const std::function<bool()>& done, const std::string& what,
                                          double seconds) {
        const auto size = client.driver().director().getVisibleSize();
        return client.runUntil(
            [&] {
                if (done()) return true;
                // A cleared room's way out: the fighter walks onto it.
                if (shown_field() && field().stage_exiter_ && !field().pass_standing_) walk_to_exit();
                if (shown_field() && field().playing_drama_) {
                    client.tapScreen(engine::Vec2(size.width / 2, size.height / 2));
                    client.runFor(0.6);
                }
                return false;
            },
            what, seconds);
    }

    // The direction keys held towards the exit's point: a few frames while far, one when near.
    void walk_to_exit() {
        const auto& own = field().owner_role_;
        const auto& exit = field().stage_exiter_;
        const double dx = exit->x_ - own->get_x(), dz = exit->z_ - own->get_z();
        std::vector<engine::KeyCode> keys;
        if (std::abs(dx) > 3) keys.push_back(dx > 0 ? engine::KeyCode::D : engine::KeyCode::A);
        if (std::abs(dz) > 3) keys.push_back(dz > 0 ? engine::KeyCode::W : engine::KeyCode::S);
        for (auto k : keys) client.driver().keyPressed(k);
        client.step(std::hypot(dx, dz) > 60 ? 4 : 1);
        for (auto k : keys) client.driver().keyReleased(k);
        client.step();
    }

    // The fight's start, then the auto-fight box tapped: the fighter clears the stage alone
    // (walked by the keys onto the way out of each cleared room); answers once the victory screen waits for
    // the player.
    ::testing::AssertionResult win_by_auto_fight() {
        if (auto r = play_until([&] { return field().is_running_state(); }, "the fight's start", 40); !r)
            return r;
        if (auto r = client.tap("auto_fight"); !r) return r;
        return play_until(
            [&] {
                auto view = shown_field() ? field().pass_view_ : nullptr;
                return view && view->status_ == KzBattlePassView::STATUS_COUNTING;
            },
            "the victory screen", 300);
    }

    e2e::LocalServers servers;
    e2e::GameClient client;
    int64_t own_ = 0;
};

TEST_F(StageResult, AWonStageShowsItsGradeAndPaysIntoTheStoredBag) {
    kztest::WorldSeed(servers.gameData()).level(own_, 10);
    ASSERT_TRUE(servers.start()) << servers.error();
    const int64_t silver = kztest::WorldSeed(servers.gameData()).silver(own_);
    ASSERT_TRUE(enter_stage(10101));
    ASSERT_TRUE(win_by_auto_fight());
    EXPECT_EQ(field().game_state_, KzBattleFieldState::WIN);
    auto view = field().pass_view_;
    ASSERT_TRUE(client.findCaption("总得分"));
    ASSERT_TRUE(client.findCaption("继续"));
    EXPECT_GE(view->grade_, 1);
    EXPECT_LE(view->grade_, 3);
    ASSERT_EQ(view->item_list_.size(), 1u) << "the stage's drop";
    EXPECT_EQ(view->item_list_[0].item_id_, 21002u);
    ASSERT_TRUE(client.screenshot("stage-victory"));

    ASSERT_TRUE(client.tapCaption("继续"));
    ASSERT_TRUE(client.runUntil([&] { return e2e::inTown(TOWN); }, "town 101 again", 30));
    kztest::WorldSeed store(servers.gameData());
    EXPECT_EQ(store.bagCount(own_, 21002), 1) << "the drop in the stored bag";
    EXPECT_EQ(store.silver(own_), silver + view->add_silver_);
}

TEST_F(StageResult, AnEliteStagesCardsArePickedByTapsIntoTheStoredBag) {
    kztest::WorldSeed(servers.gameData()).level(own_, 20);
    ASSERT_TRUE(servers.start()) << servers.error();
    ASSERT_TRUE(enter_stage(20101));
    ASSERT_TRUE(win_by_auto_fight());
    auto view = field().pass_view_;
    EXPECT_EQ(view->reward_count_, 3u);
    // The continue button deals the cards; each face-down card tapped is turned by the server.
    ASSERT_TRUE(client.tapCaption("继续"));
    ASSERT_TRUE(
        client.runUntil([&] { return view->status_ == KzBattlePassView::STATUS_COUNTING; }, "the deal"));
    // The last backs still slide over the first ones' places for a moment.
    client.runFor(0.4);
    for (size_t card : {0u, 1u, 3u}) {
        const auto& back = *view->cards_[card].card_bg_;
        // The view picks the card under the finger.
        client.tapAt(e2e::nodeCentre(back), *view);
        ASSERT_TRUE(client.runUntil([&] { return view->cards_[card].has_roll_; },
                                    "card " + std::to_string(card + 1)));
        if (card == 0) {  // the back halfway through its quarter turn, in perspective
            ASSERT_TRUE(client.runUntil(
                [&] {
                    const double a = back.core_->getRotationY();
                    return a > 30 && a < 70;
                },
                "the back turning"));
            ASSERT_TRUE(client.screenshot("stage-victory-card-turn"));
        }
        client.runFor(0.8);
    }
    ASSERT_TRUE(client.runUntil([&] { return !view->rolling_; }, "the cards left revealed"));
    for (const auto& card : view->cards_) EXPECT_TRUE(card.has_roll_);
    client.runFor(1);  // the last card's turn
    ASSERT_TRUE(client.screenshot("stage-victory-elite"));

    const auto size = client.driver().director().getVisibleSize();
    client.tapScreen(engine::Vec2(size.width / 2, 60));
    ASSERT_TRUE(client.runUntil([&] { return e2e::inTown(TOWN); }, "town 101 again", 30));
    kztest::WorldSeed store(servers.gameData());
    for (int64_t item : {11001, 12001, 26003}) EXPECT_EQ(store.bagCount(own_, item), 1) << item;
}

TEST_F(StageResult, ADemonKingStageOverByItsClockShowsTheVictoryScreenAndPays) {
    kztest::WorldSeed(servers.gameData()).level(own_, 20);  // outlasts the clock
    ASSERT_TRUE(servers.start()) << servers.error();
    const int64_t silver = kztest::WorldSeed(servers.gameData()).silver(own_);
    ASSERT_TRUE(enter_stage(30101));
    // Nothing is fought: the clock runs out, the result goes out and the server grades it.
    ASSERT_TRUE(
        play_until([&] { return shown_field() && field().game_state_ == KzBattleFieldState::OVER_TIME; },
                   "the clock run out", 300));
    ASSERT_TRUE(client.runUntil(
        [&] {
            auto view = shown_field() ? field().pass_view_ : nullptr;
            return view && view->status_ == KzBattlePassView::STATUS_COUNTING;
        },
        "the victory screen", 30));
    auto view = field().pass_view_;
    EXPECT_NE(kz_battle_controller()->get_fail_flag(), true) << "no defeat screen";
    ASSERT_TRUE(client.findCaption("总得分"));
    EXPECT_GT(view->add_silver_, 0u);
    client.runFor(0.5);
    ASSERT_TRUE(client.screenshot("stage-timeout"));
    EXPECT_EQ(kztest::WorldSeed(servers.gameData()).silver(own_), silver + view->add_silver_)
        << "paid as a pass";
}

// A fighter that only stands falls to the stage's monsters: the defeat screen comes instead of
// a result and nothing is paid; a tap on it leads back to the town, which shows the power hints.
TEST_F(StageResult, AFighterWhoStandsFallsAndTheDefeatScreenLeadsBackToTheTown) {
    ASSERT_TRUE(servers.start()) << servers.error();
    const int64_t silver = kztest::WorldSeed(servers.gameData()).silver(own_);
    ASSERT_TRUE(enter_stage(10101));
    ASSERT_TRUE(play_until([&] { return field().is_running_state(); }, "the fight's start", 40));
    auto defeat_screen = [&]() -> std::shared_ptr<KzBattleFailView> {
        auto mng = kz_scene_mng();
        auto scene = mng ? mng->get_current_scene() : nullptr;
        if (!scene) return nullptr;
        for (const auto& [raw, child] : scene->children())
            if (auto view = std::dynamic_pointer_cast<KzBattleFailView>(child)) return view;
        return nullptr;
    };
    long frames = 0;
    ASSERT_TRUE(play_until(
        [&] {
            ++frames;
            return defeat_screen() != nullptr;
        },
        "the defeat screen", 300));
    std::printf("[ figures  ] the fighter fell %.1f s of game time into the fight (hp %g of %g)\n",
                static_cast<double>(frames) / 60, field().owner_role_->get_model()->get_hp(),
                field().owner_role_->get_model()->get_max_hp());
    EXPECT_EQ(field().game_state_, KzBattleFieldState::LOSE);
    EXPECT_TRUE(field().owner_role_->is_dead());
    EXPECT_EQ(field().pass_view_, nullptr) << "no victory screen";
    auto view = defeat_screen();
    ASSERT_TRUE(client.runUntil([&] { return !view->loading_; }, "the defeat screen taking taps"));
    client.runFor(0.5);  // the caption settled, the background still zooming
    ASSERT_TRUE(client.screenshot("stage-defeat"));

    ASSERT_TRUE(client.tapAt(e2e::nodeCentre(*view->text_), *view));
    ASSERT_TRUE(client.runUntil([&] { return e2e::inTown(TOWN); }, "town 101 again", 30));
    // The town greets the loser once with the ways to grow stronger.
    ASSERT_TRUE(
        client.runUntil([&] { return client.findCaption("战斗力提升") != nullptr; }, "the power hints"));
    EXPECT_EQ(kz_battle_controller()->get_fail_flag(), false);
    client.runFor(0.5);
    ASSERT_TRUE(client.screenshot("stage-defeat-town"));
    EXPECT_EQ(kztest::WorldSeed(servers.gameData()).silver(own_), silver) << "a lost stage pays nothing";
}

}  // namespace
