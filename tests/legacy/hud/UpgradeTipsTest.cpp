// The upgrade shortcut dialogs: which shortcuts show at which level and main quest, the list's
// scroll length, what a tap, a drag and a tap outside do, and the combat-power dialog greeting
// the first town after a lost battle.
#include <gtest/gtest.h>

#include "src/legacy/Battle/KzBattleController.hpp"
#include "src/legacy/Hud/KzLayerEXPTip.hpp"
#include "src/legacy/Hud/KzLayerGSTip.hpp"
#include "src/legacy/Hud/KzUIConfig.hpp"
#include "src/legacy/Hud/KzUIQuest.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLayerMask.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Network/KzNetwork.hpp"
#include "src/legacy/Scene/KzSceneController.hpp"
#include "tests/legacy/hud/HudFixture.hpp"

namespace {

class UpgradeTips : public HudFixture {
protected:
    ~UpgradeTips() override {
        KzUIConfig::file_entry("open_skill", KzUIConfig::owner_only("open_skill"));
    }

    static std::vector<std::string> names(const KzUpgradeTipTable& table) {
        std::vector<std::string> out;
        for (const auto* e : KzLayerUpgradeTips::shown_entries(table)) out.push_back(e->name);
        return out;
    }
    // The screen centre of the k-th entry button.
    static LegacyPoint entry_centre(const KzLayerUpgradeTips& dialog, size_t k) {
        const auto& b = *dialog.icon_btn_list_.at(k);
        const auto at = b.convert_to_world_space({0, 0}).value();
        const auto size = b.get_content_size().value_or(LegacySize{});
        const auto anchor = b.get_anchor_point().value_or(LegacyPoint{0.5, 0.5});
        return {at.x + (0.5 - anchor.x) * size.width, at.y + (0.5 - anchor.y) * size.height};
    }
    void drag(const LegacyPoint& from, const LegacyPoint& to) {
        driver.touchBegan(from.x, from.y);
        driver.step();
        driver.touchMoved(to.x, to.y);
        driver.step();
        driver.touchEnded(to.x, to.y);
        // The list springs back into range.
        for (int i = 0; i < 20; ++i) driver.step(0.016);
    }
};

TEST_F(UpgradeTips, ShortcutsByLevelAndMainQuest) {
    using V = std::vector<std::string>;
    struct Case {
        int level, finished;
        V exp, gs;
    };
    const Case cases[] = {
        {19, 0, V{"副本挂机"}, V{"技能升级", "伙伴助战"}},
        {32, 3, V{"修炼经验", "副本挂机", "心魔试炼", "精英魔王"}, V{"技能升级", "伙伴助战"}},
        {32, 4, V{"修炼经验", "副本挂机", "心魔试炼", "精英魔王"}, V{"神兵强化", "技能升级", "伙伴助战"}},
        {50, 4, V{"修炼经验", "日常任务", "副本挂机", "心魔试炼", "精英魔王"},
         V{"神兵强化", "技能升级", "星魂吞噬", "伙伴助战"}},
    };
    for (const auto& c : cases) {
        own->level_ = c.level;
        own->max_finish_main_task_id_ = c.finished;
        EXPECT_EQ(names(prop_exp_tip()), c.exp) << c.level << "/" << c.finished;
        EXPECT_EQ(names(prop_gs_tip()), c.gs) << c.level << "/" << c.finished;
    }
    // Rows of two from the list's top-left.
    own->level_ = 50;
    enter_town();
    KzLayerGSTip dialog;
    ASSERT_EQ(dialog.icon_btn_list_.size(), 4u);
    const auto first = entry_centre(dialog, 0), fourth = entry_centre(dialog, 3);
    EXPECT_DOUBLE_EQ(fourth.x - first.x, KzLayerUpgradeTips::COLUMN_STEP);
    EXPECT_DOUBLE_EQ(first.y - fourth.y, KzLayerUpgradeTips::ROW_STEP);
}

TEST_F(UpgradeTips, TheListScrollsOnlyBeyondTwoRows) {
    for (auto [n, h] : {std::pair{1, 100.0}, {2, 100.0}, {3, 180.0}, {4, 180.0}, {5, 260.0}})
        EXPECT_DOUBLE_EQ(KzLayerUpgradeTips::content_height(n), h) << n;
    own->level_ = 50;
    enter_town();
    KzLayerEXPTip dialog;
    EXPECT_DOUBLE_EQ(dialog.mask_->length_height_, 260);
}

TEST_F(UpgradeTips, ATapRunsItsEntryAndClosesADragOrATapOutsideDoesNot) {
    own->level_ = 19;
    enter_town();
    int runs = 0;
    KzUIConfig::file_entry("open_skill", [&] { ++runs; });
    auto dialog = std::make_shared<KzLayerGSTip>();
    dialog->show();
    driver.step();
    ASSERT_TRUE(dialog->get_parent());
    EXPECT_TRUE(guide->get_uilock());
    const auto skill = entry_centre(*dialog, 0);  // "技能升级"

    drag(skill, {skill.x, skill.y + 12});   // 10 points or more: a scroll
    drag({skill.x + 100, skill.y}, skill);  // begun between the entries
    tap(100, 600);                          // outside the dialog
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(dialog->get_parent());

    tap(skill.x, skill.y);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(dialog->get_parent()) << "the entry closes the dialog";
    EXPECT_FALSE(guide->get_uilock());

    // The close button alone closes it too.
    auto again = std::make_shared<KzLayerGSTip>();
    again->show();
    driver.step();
    const auto at = again->close_button_->convert_to_world_space({0, 0}).value();
    tap(at.x, at.y);
    EXPECT_FALSE(again->get_parent());
    EXPECT_EQ(runs, 1);
}

TEST_F(UpgradeTips, TheCombatPowerDialogGreetsTheFirstTownAfterALostBattleOnce) {
    // The host for the town scene, and the battle controller's module, which gives the town its
    // fail flag.
    LegacyCompat::unload();
    ModuleRegistry::instance().register_module(LegacyCompat::BOOT_MODULE, [] { return std::any{}; });
    LegacyCompat::load();
    ModuleRegistry::instance().require(ModuleRegistry::module_name("Battle/KzBattleController"));
    g_socket() = std::make_shared<KzNetwork>();
    KzSession::make_members({"KzSceneController", "KzBattleController"});
    auto mng = kz_scene_mng();
    // A lost battle leaves the flag set.
    kz_battle_controller()->set_fail_flag(true);
    auto dialogs = [&] {
        int n = 0;
        for (const auto& [raw, child] : mng->get_current_scene()->children())
            n += std::dynamic_pointer_cast<KzLayerGSTip>(child) != nullptr;
        return n;
    };
    for (int town : {101, 102}) {
        mng->replay_scene(SCENE_GAME_CITY, {}, STAGE_TYPE_NORMAL, town);
        for (int i = 0; i < 20; ++i) driver.step(0.016);
        EXPECT_EQ(dialogs(), town == 101 ? 1 : 0) << town;
        EXPECT_FALSE(kz_battle_controller()->get_fail_flag().value_or(false));
    }
    g_socket().reset();
    LegacyCompat::unload();
}

}  // namespace
