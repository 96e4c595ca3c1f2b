// The defend and act stages as a player reaches them, against the real local game server: the
// HUD's activity button opens the daily-modes hub, its row opens the mode's stage chooser, the
// chooser enters the stage; the defend stage is cleared by auto-fight up to the victory screen
// with the guarded figure standing on the player's side throughout.
#include <gtest/gtest.h>

#include "src/legacy/Activity/KzActivityController.hpp"
#include "src/legacy/Battle/KzBattleCollisionMng.hpp"
#include "src/legacy/Battle/KzBattleRole.hpp"
#include "src/legacy/Battle/KzBattleRoleType.hpp"
#include "src/legacy/Battle/KzBattleScene.hpp"
#include "src/legacy/BattleField/KzBattleField.hpp"
#include "src/legacy/BattleField/KzBattleFieldForAct.hpp"
#include "src/legacy/BattleField/KzBattleFieldForDefend.hpp"
#include "src/legacy/Copy/KzBattlePassView.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Hud/KzLayerUI.hpp"
#include "src/legacy/Hud/KzUISystemBar.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/Layout/UIProgressTimer.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Model/KzAttackerModel.hpp"
#include "src/legacy/Scene/KzSceneMng.hpp"
#include "tests/e2e/harness/GameClient.hpp"
#include "tests/e2e/harness/LocalServers.hpp"
#include "tests/e2e/harness/StageRoad.hpp"
#include "tests/e2e/harness/TownRoad.hpp"
#include "tests/tools/WorldSeed.hpp"

namespace {

constexpr int TOWN = 101;

std::shared_ptr<KzBattleField> shown_field() {
    auto mng = kz_scene_mng();
    auto scene = mng ? std::dynamic_pointer_cast<KzBattleScene>(mng->get_current_scene()) : nullptr;
    return scene ? scene->battle_field_ : nullptr;
}

engine::Vec2 on_screen(const KzNode& node) {
    const LegacyPoint at = node.convert_to_world_space({0, 0}).value_or(LegacyPoint{});
    const auto size = node.get_content_size().value_or(LegacySize{});
    const auto anchor = node.get_anchor_point().value_or(LegacyPoint{0.5, 0.5});
    return engine::Vec2(at.x + (0.5 - anchor.x) * size.width, at.y + (0.5 - anchor.y) * size.height);
}

class SpecialField : public ::testing::Test {
protected:
    // A role of the level in town 101 with the stamina the stage takes.
    void seed_role(int level) {
        kztest::WorldSeed seed(servers.gameData());
        own_ = seed.role("wukong", "悟空", 1, TOWN, 10, 12);
        seed.level(own_, level);
        seed.finished(own_, 23);
        seed.power(own_, 100);
    }

    // The hub's row, its chooser, and the chooser's first stage; answers once the stage's
    // battle runs.
    void enter_by_hub(const char* row, int stage) {
        ASSERT_TRUE(e2e::enterTown(client, servers.webRoot(), "wukong", TOWN));
        ASSERT_TRUE(e2e::takeLaterPackage(client));
        ASSERT_TRUE(e2e::noWait(client));
        auto layers = kz_layer_mng();
        auto ui = std::dynamic_pointer_cast<KzLayerUI>(layers->get_layer(SHOW_LAYER_UI));
        ASSERT_TRUE(ui && ui->top_ui_button_ && ui->top_ui_button_->button("activity"));
        client.tapAt(on_screen(*ui->top_ui_button_->button("activity")),
                     *ui->top_ui_button_->button("activity"));
        auto activities = kz_activity_controller();
        ASSERT_TRUE(client.runUntil([&] { return activities->normalacitvity_view_ != nullptr; }, "the hub"));
        client.runFor(0.3);
        ASSERT_TRUE(client.tap(row));
        client.runFor(0.3);
        ASSERT_TRUE(client.tap("activity_enter"));
        ASSERT_TRUE(client.runUntil([&] { return client.find("elite_enter") != nullptr; }, "the stage chooser", 15));
        client.runFor(0.5);
        ASSERT_TRUE(client.tap("elite_enter"));
        ASSERT_TRUE(client.runUntil([&] { return shown_field() && shown_field()->owner_role_ != nullptr; },
                                    "the stage's battle field", 30));
        EXPECT_EQ(shown_field()->scene_id_, stage);
        ASSERT_TRUE(client.runUntil(
            [&] {
                if (shown_field()->playing_drama_) {
                    const auto size = client.driver().director().getVisibleSize();
                    client.tapScreen(engine::Vec2(size.width / 2, size.height / 2));
                    client.runFor(0.6);
                }
                return shown_field()->is_running_state();
            },
            "the fight's start", 40));
    }

    // Auto-fight until the victory screen counts.
    void win(const char* shot, double before_shot = 1.5) {
        client.runFor(before_shot);
        ASSERT_TRUE(client.screenshot(shot));
        ASSERT_TRUE(e2e::winStageByAutoFight(client, 240));
    }

    e2e::LocalServers servers;
    e2e::GameClient client;
    int64_t own_ = 0;
};

TEST_F(SpecialField, TheDefendStageIsWonWithTheGuardedFigureStanding) {
    seed_role(40);
    ASSERT_TRUE(servers.start()) << servers.error();
    enter_by_hub("tangsheng_button_", 40101);
    ASSERT_TRUE(std::dynamic_pointer_cast<KzBattleFieldForDefend>(shown_field()));
    auto guarded = std::dynamic_pointer_cast<KzBattleRole>(shown_field()->collision_manager_->find_by_field(
        KzBattleFieldForDefend::DEFENDED_KID, "kid_"));
    ASSERT_TRUE(guarded) << "the guarded figure stands in the first wave";
    EXPECT_EQ(guarded->type_role_, KzBattleRoleType::PLAYER);
    // Its own hp bar over its head, from the start of the battle.
    ASSERT_TRUE(guarded->hp_bar_ && guarded->hp_bar_->core_ && guarded->hp_bar_->core_->isVisible());
    auto bar = guarded->hp_bar_->field_as<UIProgressTimer>("hp");
    ASSERT_TRUE(bar);
    // The monsters come at it while the player stands: its first hit shows on the bar. The
    // player then fights by itself at once (left standing longer, the figure can fall).
    const double max_hp = guarded->get_model()->get_max_hp();
    ASSERT_TRUE(client.runUntil([&] { return guarded->get_model()->get_hp() < max_hp || guarded->is_dead(); },
                                "the guarded figure hit", 120));
    ASSERT_FALSE(guarded->is_dead());
    ASSERT_TRUE(client.tap("auto_fight"));
    client.runFor(0.3);  // the field's refresh; the hits go on meanwhile, so the bar may lag
    EXPECT_LT(bar->get_percentage(), 100);
    EXPECT_GE(bar->get_percentage(), 100 * guarded->get_model()->get_hp() / max_hp - 0.5);
    ASSERT_NO_FATAL_FAILURE(win("field-defend", 0));
    EXPECT_FALSE(guarded->is_dead());
}

// The act stage is reached the same way; the player fights as the scene's actor with the
// actor's skills only, and auto-fight plays it to its victory screen; the screen's continue
// leads back to the town.
TEST_F(SpecialField, TheActStageIsWonPlayingTheActor) {
    seed_role(50);
    ASSERT_TRUE(servers.start()) << servers.error();
    enter_by_hub("qishier_button_", 50101);
    ASSERT_TRUE(std::dynamic_pointer_cast<KzBattleFieldForAct>(shown_field()));
    auto owner = shown_field()->owner_role_;
    EXPECT_EQ(owner->get_kid(), 125) << "the scene's actor";
    ASSERT_NO_FATAL_FAILURE(win("field-act"));
    EXPECT_FALSE(owner->is_dead());
    client.runFor(0.5);
    ASSERT_TRUE(client.screenshot("field-act-result"));
    ASSERT_TRUE(client.tapCaption("继续"));
    ASSERT_TRUE(client.runUntil([&] { return e2e::inTown(TOWN); }, "back in the town", 30));
}

}  // namespace
