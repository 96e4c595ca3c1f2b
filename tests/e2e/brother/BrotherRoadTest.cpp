// Companions as a player meets them, against the real local game server: in town the HUD's
// companion button opens the companion window, where the player buys the dearest companion
// (the question answered with OK) and sends it to fight; then the stage pop-up's "伙伴"
// button opens the same window over the pop-up, showing the companion sent to fight; closed,
// it leaves the pop-up, whose "进入" enters the stage, where the hired companion fights the
// monsters beside the player, who only watches.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "src/legacy/AI/KzAI.hpp"
#include "src/legacy/Battle/KzBattleRole.hpp"
#include "src/legacy/Battle/KzBattleScene.hpp"
#include "src/legacy/Battle/KzPartnerType.hpp"
#include "src/legacy/BattleField/KzBattleField.hpp"
#include "src/legacy/BattleField/KzBattleRuleForAssist.hpp"
#include "src/legacy/Brother/KzBrotherController.hpp"
#include "src/legacy/Brother/KzBrotherView.hpp"
#include "src/legacy/Copy/KzBattleCopyView.hpp"
#include "src/legacy/Copy/KzCopyViewTips.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Hud/KzLayerMap.hpp"
#include "src/legacy/Hud/KzLayerUI.hpp"
#include "src/legacy/Hud/KzUISystemBar.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/Layer/KzLayerTop.hpp"
#include "src/legacy/Misc/KzButton.hpp"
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
constexpr int STAGE = 10101;
constexpr int64_t DEAREST = 111;  // 至尊宝, 5888 gold

std::shared_ptr<KzBattleField> field_shown() {
    auto mng = kz_scene_mng();
    auto scene = mng ? std::dynamic_pointer_cast<KzBattleScene>(mng->get_current_scene()) : nullptr;
    return scene ? scene->battle_field_ : nullptr;
}

std::shared_ptr<KzLayerUI> hud() {
    auto layers = kz_layer_mng();
    return layers ? std::dynamic_pointer_cast<KzLayerUI>(layers->get_layer(SHOW_LAYER_UI)) : nullptr;
}

std::shared_ptr<KzSceneController> scenes() {
    return KzSession::get<KzSceneController>(KzSceneController::MEMBER);
}

class BrotherRoad : public ::testing::Test {
protected:
    void SetUp() override {
        kztest::WorldSeed seed(servers.gameData());
        own_ = seed.role("wukong", "悟空", 1, TOWN, 24, 10);
        seed.level(own_, 1);
        seed.power(own_, 50);
        seed.gold(own_, 6000);
        seed.bindGold(own_, 100);
        ASSERT_TRUE(servers.start()) << servers.error();
    }

    std::shared_ptr<KzBrotherView> window() {
        auto brothers = kz_brother_controller();
        return brothers ? brothers->view_ : nullptr;
    }

    // The living companions of the battle field (partner kind PARTNER_TYPE_BROTHER).
    std::vector<std::shared_ptr<KzBattleRole>> companions() {
        std::vector<std::shared_ptr<KzBattleRole>> out;
        for (const auto& role : field_shown()->roles_)
            if (role && role->get_partner_type() == PARTNER_TYPE_BROTHER) out.push_back(role);
        return out;
    }
    double monsters_hp() {
        double hp = 0;
        const auto& f = *field_shown();
        for (const auto& role : f.roles_)
            if (role && role->get_team_id() != f.owner_role_->get_team_id()) hp += role->get_model()->get_hp();
        return hp;
    }

    e2e::LocalServers servers;
    e2e::GameClient client;
    int64_t own_ = 0;
};

TEST_F(BrotherRoad, ABoughtCompanionIsShownFromTheStagePopUpAndFightsBesideThePlayer) {
    ASSERT_TRUE(e2e::enterTown(client, servers.webRoot(), "wukong", TOWN));
    ASSERT_TRUE(client.runUntil([] { return !kz_layer_mng()->layer_top_->wait_layer_ && hud(); },
                                "the town's NPC list"));
    // Below level 10 the main quest walks the figure to its NPC, whose dialogue holds every
    // touch: the player closes it.
    if (client.runUntil([&] { return client.find("npc_close") != nullptr; }, "the quest's dialogue", 5))
        ASSERT_TRUE(client.tap("npc_close"));
    client.runFor(1);

    // The HUD's companion button opens the window: nothing owned yet, the dearest first.
    auto button = hud()->bottom_ui_button_->button("figure");
    ASSERT_TRUE(button && button->core());
    client.tapAt(e2e::GameClient::worldCenter(*button->core()), *button->core());
    ASSERT_TRUE(client.runUntil([&] { return window() && window()->cur_brother; }, "the companion window"));
    EXPECT_EQ(window()->cur_brother_id, DEAREST);
    ASSERT_TRUE(client.find("brother_buy_button"));

    // Bought after the question, it is owned at the next list and can be sent to fight.
    ASSERT_TRUE(client.tap("brother_buy_button"));
    ASSERT_TRUE(client.runUntil([&] { return client.findCaption("确定要花费5888元宝购买至尊宝吗？") != nullptr; },
                                "the purchase question"));
    ASSERT_TRUE(client.tapCaption("确定"));
    ASSERT_TRUE(client.runUntil([] { return kz_brother_controller()->has_brother(DEAREST); }, "the new list"));
    ASSERT_TRUE(client.runUntil([&] { return client.findCaption("出战") != nullptr; }, "the fight button"));
    ASSERT_TRUE(client.tap("brother_button"));
    ASSERT_TRUE(client.runUntil([] { return kz_brother_controller()->is_fighting(DEAREST); }, "fighting"));
    ASSERT_TRUE(client.runUntil([&] { return client.findCaption("休息") != nullptr; }, "the rest button"));
    EXPECT_TRUE(window()->brother_tabs.at(DEAREST)->fight_icon->get_is_visible().value_or(false));
    client.runFor(0.5);
    ASSERT_TRUE(client.screenshot("brothers"));
    ASSERT_TRUE(client.tap("brother_close"));
    ASSERT_TRUE(client.runUntil([&] { return !window(); }, "the window closed"));

    // The dungeon entrance, the stage's pop-up and its "伙伴": the companion window again.
    ASSERT_TRUE(client.runUntil([&] { return !KzLayerMap::current()->npcs_.empty(); }, "the town's NPCs"));
    auto entrance = KzLayerMap::current()->get_instance_enter();
    ASSERT_TRUE(entrance);
    ASSERT_TRUE(e2e::walkInto(client, *entrance));
    std::shared_ptr<KzBattleCopyView> chooser;
    ASSERT_TRUE(client.runUntil(
        [&] {
            chooser = std::dynamic_pointer_cast<KzBattleCopyView>(scenes()->normal_copy_view_);
            return chooser && chooser->get_parent() && chooser->enter_stage_button_.count(STAGE);
        },
        "the dungeon chooser", 20));
    client.runFor(0.3);
    ASSERT_TRUE(client.tap("stage_" + std::to_string(STAGE)));
    ASSERT_TRUE(client.runUntil([&] { return chooser->tips_ && chooser->tips_->get_parent(); }, "the pop-up"));
    client.runFor(0.3);
    const auto tips = chooser->tips_;
    ASSERT_TRUE(client.tapCaption("伙伴"));
    ASSERT_TRUE(client.runUntil([&] { return window() && window()->cur_brother; }, "the companion window"));
    EXPECT_TRUE(tips->get_parent()) << "the pop-up stays open under the window";
    EXPECT_EQ(chooser->tips_, tips);
    EXPECT_EQ(client.findCaption("确定邀请"), nullptr) << "not the picker";
    ASSERT_TRUE(
        client.runUntil([&] { return client.findCaption("休息") != nullptr; }, "the fighting companion"));
    EXPECT_TRUE(window()->brother_tabs.at(DEAREST)->fight_icon->get_is_visible().value_or(false));
    client.runFor(0.5);
    ASSERT_TRUE(client.screenshot("stage-tips-brothers"));
    // The window is drawn and touched above the pop-up: a tap where the pop-up's "进入" lies
    // under the window reaches the window, not the pop-up.
    ASSERT_TRUE(client.tapAt(e2e::GameClient::worldCenter(*tips->enter_btn_->core()), *window()));
    client.runFor(0.3);
    EXPECT_TRUE(window()) << "the window took the tap";
    EXPECT_FALSE(field_shown());
    ASSERT_TRUE(client.tap("brother_close"));
    ASSERT_TRUE(client.runUntil([&] { return !window(); }, "the window closed"));
    // Back at the stage's pop-up, whose "进入" enters.
    ASSERT_TRUE(chooser->get_parent());
    ASSERT_TRUE(tips->get_parent()) << "the pop-up again";
    client.runFor(0.3);
    ASSERT_TRUE(client.screenshot("stage-tips-after-brothers"));
    ASSERT_TRUE(client.tap("copy_tips_enter"));

    // The battle: the bundle holds the assist rule alone, and the hired companion stands.
    ASSERT_TRUE(client.runUntil([&] { return field_shown() && field_shown()->owner_role_; }, "the battle", 30));
    const auto& rules = field_shown()->battle_rules_;
    ASSERT_EQ(rules.size(), 1u);
    auto assist = std::dynamic_pointer_cast<KzBattleRuleForAssist>(rules.front());
    ASSERT_TRUE(assist);
    ASSERT_TRUE(client.runUntil([&] { return companions().size() == 1; }, "the companion", 20));
    // Through the opening drama and the count-down; then the player stands still.
    const auto size = client.driver().director().getVisibleSize();
    ASSERT_TRUE(client.runUntil(
        [&] {
            if (field_shown()->is_running_state()) return true;
            if (field_shown()->playing_drama_)
                client.tapScreen(engine::Vec2(size.width / 2, size.height / 2));
            client.runFor(0.5);
            return false;
        },
        "the fight's start", 60));
    EXPECT_EQ(assist->assists_.size(), 1u);
    for (const auto& c : companions()) EXPECT_TRUE(c->get_ai() && c->get_ai()->is_running());
    const double before = monsters_hp();
    bool shot = false;
    ASSERT_TRUE(client.runUntil(
        [&] {
            if (!shot && monsters_hp() < before) shot = client.screenshot("brothers-battle");
            return monsters_hp() < before * 0.8 || !field_shown()->is_running_state();
        },
        "the companions' hits", 60));
    EXPECT_TRUE(shot);
}

}  // namespace
