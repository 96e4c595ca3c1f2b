// The character's skills as a player meets them, against the real local game server: a role
// in town opens the skill window from the HUD's skill button, picks a skill, upgrades it (the
// server takes the silver and the cultivation and keeps the new level), and the window shows
// the new level.
#include <gtest/gtest.h>

#include <memory>

#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Hud/KzLayerMap.hpp"
#include "src/legacy/Hud/KzLayerUI.hpp"
#include "src/legacy/Hud/KzUISystemBar.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Player/KzPlayerMng.hpp"
#include "src/legacy/Scene/KzSceneConst.hpp"
#include "src/legacy/Scene/KzSceneMng.hpp"
#include "src/legacy/Skill/KzSkillController.hpp"
#include "src/legacy/Skill/KzSkillView.hpp"
#include "tests/e2e/harness/GameClient.hpp"
#include "tests/e2e/harness/LocalServers.hpp"
#include "tests/e2e/harness/TownRoad.hpp"
#include "tests/tools/WorldSeed.hpp"

namespace {

constexpr int TOWN = 101;

std::shared_ptr<KzLayerUI> hud() {
    auto layers = kz_layer_mng();
    return layers ? std::dynamic_pointer_cast<KzLayerUI>(layers->get_layer(SHOW_LAYER_UI)) : nullptr;
}

std::string text_of(const std::shared_ptr<KzLabelTTF>& label) {
    return label ? label->get_string().value_or("") : "";
}

// The centre of a node on the screen (its world position is that of its anchor point).
engine::Vec2 on_screen(const KzNode& node) {
    const LegacyPoint at = node.convert_to_world_space({0, 0}).value_or(LegacyPoint{});
    const auto size = node.get_content_size().value_or(LegacySize{});
    const auto anchor = node.get_anchor_point().value_or(LegacyPoint{0.5, 0.5});
    return engine::Vec2(at.x + (0.5 - anchor.x) * size.width, at.y + (0.5 - anchor.y) * size.height);
}

class Skills : public ::testing::Test {
protected:
    void SetUp() override {
        kztest::WorldSeed seed(servers.gameData());
        own_ = seed.role("wukong", "悟空", 1, TOWN, 10, 12);
        seed.starter_items(own_);
        seed.level(own_, 29);
        seed.finished(own_, 23);
        seed.money(own_, 50000, 3000);
        ASSERT_TRUE(servers.start()) << servers.error();
        ASSERT_TRUE(e2e::enterTown(client, servers.webRoot(), "wukong", TOWN));
        ASSERT_TRUE(client.runUntil(
            [&] {
                auto mng = kz_scene_mng();
                auto s = mng ? mng->get_current_scene() : nullptr;
                return s && s->scene_index_ == SCENE_GAME_CITY && !s->aoi_lock_ && hud() &&
                       KzLayerMap::current() && KzLayerMap::current()->player_owner_;
            },
            "the town with its HUD", 20));
        client.runFor(1);
    }

    kztest::WorldSeed stored() { return kztest::WorldSeed(servers.gameData()); }

    e2e::LocalServers servers;
    e2e::GameClient client;
    int64_t own_ = 0;
};

TEST_F(Skills, TheHudOpensTheWindowAndAnUpgradeIsKeptByTheServer) {
    auto ui = hud();
    ASSERT_TRUE(ui && ui->bottom_ui_button_);
    auto button = ui->bottom_ui_button_->button("skill");
    ASSERT_TRUE(button) << "the skill button of the bottom bar";
    client.tapOn(*button);
    auto skills = kz_skill_controller();
    ASSERT_TRUE(skills);
    ASSERT_TRUE(client.runUntil(
        [&] { return skills->view_ && skills->get_model().get_skill_num() == 5 && skills->view_->cur_id_; },
        "the skill window with the list"));
    auto view = skills->view_;
    EXPECT_EQ(text_of(view->skill_level_ttf_), "1阶0级") << "210 starts at level 0";
    client.runFor(0.5);
    ASSERT_TRUE(client.screenshot("skills"));
    // The amounts' and the costs' icons are drawn large enough for their glyphs to read.
    EXPECT_EQ(client.picturesLowerThan({"frameui_silver", "frameui_xiuwei"}, 20), "");

    // The second entry is skill 310, at level 1: its upgrade costs 600 silver and 180 cultivation.
    ASSERT_TRUE(client.tap("skill_btn_2"));
    ASSERT_TRUE(client.runUntil([&] { return view->cur_id_ == 310; }, "skill 310 selected"));
    EXPECT_EQ(text_of(view->name_ttf_), "亢龙有悔");
    EXPECT_EQ(text_of(view->need_gold_ttf_), "600");
    ASSERT_TRUE(client.tap("skill_upgrade_btn"));
    ASSERT_TRUE(client.runUntil([&] { return skills->get_model().get_skill(310)->get_level() == 2; },
                                "the upgrade answered"));
    EXPECT_EQ(text_of(view->skill_level_ttf_), "1阶2级");
    EXPECT_EQ(stored().skillLevel(own_, 310), 2);
    EXPECT_EQ(stored().silver(own_), 50000 - 600);
    EXPECT_EQ(stored().roleValue(own_, "xiuwei"), 3000 - 180);
    auto players = KzSession::get<KzPlayerMng>("KzPlayerMng");
    ASSERT_TRUE(players && players->get_player_owner_model());
    EXPECT_EQ(players->get_player_owner_model()->get_skill_level_list().at(310), 2)
        << "the next battle's own record";
    ASSERT_TRUE(client.runUntil(
        [&] { return players->get_player_owner_model()->get_silver() == 50000 - 600; }, "the new silver"));
    client.runFor(0.5);
    ASSERT_TRUE(client.screenshot("skills-upgraded"));

    ASSERT_TRUE(client.tap("skill_close"));
    ASSERT_TRUE(client.runUntil([&] { return !skills->view_; }, "the window closed"));
}

}  // namespace
