// The town HUD as a player meets it, against the real local game server: a role logged in
// through the login screens sees its level, experience and combat power as the server keeps
// them, taps every HUD button (each opens its window or reaches the controller that owns it),
// slides the bottom bar away with the portrait; a level-up from the server plays the unlock
// of a new feature: the pop-up, the icon's flight, the new button under a guide that lets
// only a tap on that button through.
#include <gtest/gtest.h>

#include <memory>

#include "src/legacy/Brother/KzBrotherController.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Data/KzIdConst.hpp"
#include "src/legacy/Data/prop_item.hpp"
#include "src/legacy/Destiny/KzDestinyController.hpp"
#include "src/legacy/Destiny/KzDestinyView.hpp"
#include "src/legacy/Figure/KzBagView.hpp"
#include "src/legacy/Figure/KzFigureController.hpp"
#include "src/legacy/Figure/KzFigureView.hpp"
#include "src/legacy/Figure/KzPartnerView.hpp"
#include "src/legacy/Guild/KzGuildController.hpp"
#include "src/legacy/Hud/KzFigureHeadInfo.hpp"
#include "src/legacy/Hud/KzLayerEXPTip.hpp"
#include "src/legacy/Hud/KzLayerMap.hpp"
#include "src/legacy/Hud/KzLayerUI.hpp"
#include "src/legacy/Hud/KzUIConfig.hpp"
#include "src/legacy/Hud/KzUIQuest.hpp"
#include "src/legacy/Hud/KzUISystemBar.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/Layer/KzLayerTips.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzProcessTimer.hpp"
#include "src/legacy/NewGuide/KzGuideLayer.hpp"
#include "src/legacy/NewGuide/KzNewGuideController.hpp"
#include "src/legacy/NewGuide/KzSysOpenView.hpp"
#include "src/legacy/Player/KzPlayer.hpp"
#include "src/legacy/Player/KzPlayerMng.hpp"
#include "src/legacy/Pvp/KzPvpController.hpp"
#include "src/legacy/Quest/KzQuestController.hpp"
#include "src/legacy/Rank/KzRankController.hpp"
#include "src/legacy/Rank/KzRankView.hpp"
#include "src/legacy/Scene/KzSceneConst.hpp"
#include "src/legacy/Scene/KzSceneMng.hpp"
#include "src/legacy/Skill/KzSkillController.hpp"
#include "src/legacy/Tips/KzBagTips.hpp"
#include "src/legacy/Tips/KzPartnerTips.hpp"
#include "src/legacy/WorldMap/KzWorldMapController.hpp"
#include "src/legacy/WorldMap/KzWorldMapView.hpp"
#include "tests/e2e/harness/GameClient.hpp"
#include "tests/e2e/harness/LocalServers.hpp"
#include "tests/e2e/harness/TownRoad.hpp"
#include "tests/tools/WorldSeed.hpp"
#include "tools/gameserver/world/Content.hpp"

namespace {

constexpr int TOWN = 101;

std::shared_ptr<KzLayerUI> hud() {
    auto layers = kz_layer_mng();
    return layers ? std::dynamic_pointer_cast<KzLayerUI>(layers->get_layer(SHOW_LAYER_UI)) : nullptr;
}

std::shared_ptr<KzPlayerMng> players() {
    return KzSession::get<KzPlayerMng>("KzPlayerMng");
}

// The centre of a node on the screen (its world position is that of its anchor point).
engine::Vec2 on_screen(const KzNode& node) {
    const LegacyPoint at = node.convert_to_world_space({0, 0}).value_or(LegacyPoint{});
    const auto size = node.get_content_size().value_or(LegacySize{});
    const auto anchor = node.get_anchor_point().value_or(LegacyPoint{0.5, 0.5});
    return engine::Vec2(at.x + (0.5 - anchor.x) * size.width, at.y + (0.5 - anchor.y) * size.height);
}

class Hud : public ::testing::Test {
protected:
    // A role past its opening battle with a stored level, experience and VIP level.
    void seed(int level, int64_t exp, int vip, int64_t finished) {
        kztest::WorldSeed seed(servers.gameData());
        own_ = seed.role("wukong", "悟空", 1, TOWN, 10, 12);
        // The kit names its items by their constants, which the item table defines.
        ASSERT_FALSE(propItem().rows().empty());
        seed.starter_items(own_);
        seed.level(own_, level);
        seed.values(own_, exp, vip);
        seed.finished(own_, finished);
        ASSERT_TRUE(servers.start()) << servers.error();
    }

    void enter_town() {
        ASSERT_TRUE(e2e::enterTown(client, servers.webRoot(), "wukong", TOWN));
        ASSERT_TRUE(client.runUntil(
            [&] {
                auto mng = kz_scene_mng();
                auto s = mng ? mng->get_current_scene() : nullptr;
                auto main = players() ? players()->get_main_partner_model() : nullptr;
                return s && s->scene_index_ == SCENE_GAME_CITY && !s->aoi_lock_ && hud() && main &&
                       KzLayerMap::current() && KzLayerMap::current()->player_owner_;
            },
            "the town with its HUD", 20));
        client.runFor(1);
    }

    // Taps a HUD button where it stands on the screen.
    void tap_button(const KzButton& button) { client.tapOn(button); }

    // The character sheet from the HUD: the key "figure" holds the companions' button, and the
    // sheet's button stands one slot to its left. Waits for the bag's items.
    void open_sheet() {
        auto partners = hud()->bottom_ui_button_->button("figure");
        ASSERT_TRUE(partners);
        tap_button(*partners);
        EXPECT_TRUE(client.runUntil([] { return kz_brother_controller() && kz_brother_controller()->view_; },
                                    "the companion window (the key holds the later row's button)"));
        ASSERT_TRUE(client.tap("brother_close"));
        ASSERT_TRUE(client.runUntil([] { return !kz_brother_controller()->view_; }, "the window closed"));
        const engine::Vec2 partner_at = on_screen(*partners);
        client.tapAt(engine::Vec2(partner_at.x - KzUISystemBar::SLOT_STEP, partner_at.y),
                     *hud()->bottom_ui_button_);  // "人物背包", beside it
        ASSERT_TRUE(client.runUntil(
            [&] {
                auto figure = kz_figure_controller();
                return figure && figure->figure_view_ && figure->figure_view_->bag_layer_ &&
                       figure->figure_view_->bag_layer_->is_laid_out() &&
                       !figure->figure_view_->bag_layer_->icons_.empty();
            },
            "the bag with its items", 20));
    }

    // The tip in the tip layer's first slot, of that class.
    template <class Tips>
    std::shared_ptr<Tips> shown_tips() {
        auto layer = kz_layer_mng()->layer_tips_;
        return layer ? std::dynamic_pointer_cast<Tips>(layer->current_tips_) : nullptr;
    }

    // The bag cell holding an item of that id; 0 for none.
    static int cell_of(const char* item) {
        for (const auto& [cell, vo] : kz_figure_controller()->get_bag_item_list())
            if (vo && vo->id_ == KzIdConst::resolve(item).value_or(-1)) return cell;
        return 0;
    }

    e2e::LocalServers servers;
    e2e::GameClient client;
    int64_t own_ = 0;
};

TEST_F(Hud, ShowsTheRoleAndReachesEveryFeature) {
    seed(29, 1234, 12, 23);
    enter_town();
    auto ui = hud();

    // The header: the level, the VIP digits of 12 and the main partner's combat power as the
    // server sent them; the experience bar with the stored experience.
    auto main = players()->get_main_partner_model();
    ASSERT_TRUE(main->gs_.has_value());
    EXPECT_GT(*main->gs_, 0);
    EXPECT_EQ(ui->header_info_->level_num_->get_string(), "29级");
    EXPECT_EQ(ui->header_info_->gs_num_->get_string(), std::to_string(*main->gs_));
    EXPECT_NE(client.findCaption(std::to_string(*main->gs_)), nullptr);
    EXPECT_NE(client.findCaption("29级"), nullptr);
    EXPECT_NE(client.findCaption("悟空"), nullptr);
    const auto need = tools::world::Content::levelUpExp(29);
    EXPECT_EQ(ui->exp_progress_->exp_value_->get_string(),
              KzExpProcess::exp_text(KzExpModel{1234.0, static_cast<double>(need)}));
    EXPECT_EQ(ui->header_info_->vip_level_1_->children().size(), 1u) << "VIP 12: a tens and a units digit";
    // The skills came with the login, before the skill window asked: the cross-server
    // registration carries them.
    auto skills = kz_skill_controller();
    ASSERT_TRUE(skills && skills->model_);
    EXPECT_EQ(skills->model_->get_skill_num(), 5) << "the normal attack and the four skills";
    EXPECT_FALSE(skills->view_);

    // The bars hold exactly the unlocked features at level 29 with quest 23 finished.
    for (const auto& key : {"figure", "quest", "stove", "skill", "guanxing", "rank", "guild"})
        EXPECT_NE(ui->bottom_ui_button_->button(key), nullptr) << key;
    for (const auto& key : {"worldmap", "pkmodule", "dayreward", "activity", "yyactivity"})
        EXPECT_NE(ui->top_ui_button_->button(key), nullptr) << key;
    for (const auto& key : {"talktonpc", "assetmodul", "interaction"})
        EXPECT_NE(ui->right_ui_button_->button(key), nullptr) << key;
    ASSERT_TRUE(client.screenshot("town-hud"));

    // The PK button opens the PK hub.
    tap_button(*ui->top_ui_button_->button("pkmodule"));
    ASSERT_TRUE(client.runUntil([] { return kz_pvp_controller() && kz_pvp_controller()->pk_view_; }, "the PK hub"));
    // Below the cross-server level its "进入" answers with the gate, floating over the hub.
    client.runFor(0.3);
    ASSERT_TRUE(client.tap("pk_pvp"));
    ASSERT_TRUE(
        client.runUntil([&] { return client.findCaption("40级开启跨服战") != nullptr; }, "the gate", 1));
    ASSERT_TRUE(client.screenshot("pk-hub-below-gate"));
    EXPECT_TRUE(kz_pvp_controller()->pk_view_) << "the hub stays";
    kz_pvp_controller()->close_pk_view();
    // The leaderboards and the guild list open from theirs.
    tap_button(*ui->bottom_ui_button_->button("rank"));
    ASSERT_TRUE(client.runUntil([] { return kz_rank_controller() && kz_rank_controller()->view_; },
                                "the leaderboards"));
    kz_rank_controller()->view_->close();
    tap_button(*ui->bottom_ui_button_->button("guild"));
    ASSERT_TRUE(client.runUntil([] { return kz_guild_controller() && kz_guild_controller()->guild_list_view_; },
                                "the guild list"));
    kz_guild_controller()->end_guild_view();
    // The skill window opens from its button.
    tap_button(*ui->bottom_ui_button_->button("skill"));
    ASSERT_TRUE(client.runUntil([] { return kz_skill_controller() && kz_skill_controller()->view_; },
                                "the skill window"));
    kz_skill_controller()->close_view();
    // So does the star chart.
    tap_button(*ui->bottom_ui_button_->button("guanxing"));
    ASSERT_TRUE(client.runUntil([] { return kz_destiny_controller() && kz_destiny_controller()->destiny_view_; },
                                "the star chart"));
    kz_destiny_controller()->destiny_view_->close();
    // Both rows of the key "figure" stand; the key holds the companions' button.
    int figure_rows = 0;
    for (const auto& row : g_bottom_ui_systems()) figure_rows += row.open_data == "figure";
    EXPECT_EQ(figure_rows, 2);

    // The quest log and the world map open their windows.
    tap_button(*ui->bottom_ui_button_->button("quest"));
    ASSERT_TRUE(
        client.runUntil([&] { return kz_quest_controller()->quest_view_ != nullptr; }, "the quest log"));
    kz_quest_controller()->close_quest_view();
    client.step(2);

    tap_button(*ui->top_ui_button_->button("worldmap"));
    ASSERT_TRUE(client.runUntil(
        [&] {
            auto map = kz_worldmap_controller();
            return map && map->worldmap_view_ && !map->worldmap_view_->is_removed();
        },
        "the world map"));
    kz_worldmap_controller()->close_worldmap();
    client.step(2);

    // The character sheet opens on its bag; a tap on an item shows its tip with the actions
    // of its kind.
    open_sheet();
    auto bag = kz_figure_controller()->figure_view_->bag_layer_;
    auto icon = bag->icons_.begin()->second;
    const LegacyPoint at = icon->convert_to_world_space({0, 0}).value_or(LegacyPoint{});
    client.tapAt(engine::Vec2(at.x, at.y), *icon);
    std::shared_ptr<KzBagTips> tips;
    ASSERT_TRUE(client.runUntil(
        [&] {
            auto layer = kz_layer_mng()->layer_tips_;
            tips = layer ? std::dynamic_pointer_cast<KzBagTips>(layer->current_tips_) : nullptr;
            return tips != nullptr;
        },
        "the bag tip"));
    EXPECT_FALSE(tips->buttons_.empty());
    client.runFor(0.3);
    ASSERT_TRUE(client.screenshot("bag-tips"));
    kz_layer_mng()->remove_tips();
    kz_figure_controller()->figure_view_->close();
    client.step(2);

    // The portrait slides the bottom bar off the bottom edge and back.
    const double y = ui->bottom_ui_button_->get_point_positionY();
    tap_button(*ui->header_info_->portrait_);
    client.step(2);
    EXPECT_EQ(ui->bottom_ui_button_->get_point_positionY(), y - KzLayerUI::BOTTOM_SLIDE);
    tap_button(*ui->header_info_->portrait_);
    client.step(2);
    EXPECT_EQ(ui->bottom_ui_button_->get_point_positionY(), y);
}

TEST_F(Hud, ALevelUpFromTheServerPlaysTheUnlock) {
    seed(19, 0, 0, 23);
    enter_town();
    auto ui = hud();
    const int64_t gs_before = kztest::WorldSeed(servers.gameData()).combatPower(own_);
    ASSERT_EQ(ui->header_info_->gs_num_->get_string(), std::to_string(gs_before));
    ASSERT_EQ(ui->bottom_ui_button_->button("rank"), nullptr) << "the leaderboards open at level 20";
    const LegacyPoint slot = ui->bottom_ui_button_->get_next_position();

    servers.gameControl("{\"levels\": [{\"role\": " + std::to_string(own_) + ", \"level\": 20}]}");
    ASSERT_TRUE(client.runUntil([&] { return client.findCaption(KzSysOpenView::TITLE) != nullptr; },
                                "the new-feature pop-up", 20));
    EXPECT_EQ(ui->header_info_->level_num_->get_string(), "20级");
    // The combat power moves with the level: the header and the sheet's values are those the
    // server works out for level 20.
    const int64_t power = kztest::WorldSeed(servers.gameData()).combatPower(own_);
    ASSERT_NE(power, gs_before);
    ASSERT_TRUE(
        client.runUntil([&] { return ui->header_info_->gs_num_->get_string() == std::to_string(power); },
                        "the combat power of level 20"));
    EXPECT_EQ(players()->get_main_partner_model()->get_gs().value_or(-1), power);
    auto guide = kz_new_guide();
    ASSERT_TRUE(guide);
    EXPECT_TRUE(guide->get_uilock());
    EXPECT_TRUE(guide->is_force_guide());
    client.runFor(0.3);
    ASSERT_TRUE(client.screenshot("sys-open"));

    // A tap beside the icon does nothing; a tap on it closes the pop-up and the icon flies.
    auto view = guide->sysopenview_;
    ASSERT_TRUE(view);
    client.tapAt(engine::Vec2(on_screen(*view->icon_).x + 200, on_screen(*view->icon_).y), *view);
    EXPECT_NE(client.findCaption(KzSysOpenView::TITLE), nullptr);
    tap_button(*view->icon_);
    ASSERT_TRUE(client.runUntil([&] { return client.findCaption(KzSysOpenView::TITLE) == nullptr; },
                                "the pop-up to close"));
    ASSERT_TRUE(client.runUntil([&] { return ui->bottom_ui_button_->button("rank") != nullptr; },
                                "the new button on the bottom bar", 10));
    auto rank = ui->bottom_ui_button_->button("rank");
    EXPECT_EQ(rank->get_point_position(), slot) << "the button lands in the next free slot";
    ASSERT_TRUE(guide->guidelayer_) << "the leaderboards are a forced guide";
    client.runFor(0.5);
    ASSERT_TRUE(client.screenshot("guide"));

    // Under the guide a tap on another button is swallowed; the tap on the new one passes,
    // closes the guide and runs its entry.
    client.tapScreen(on_screen(*ui->bottom_ui_button_->button("quest")));
    client.step(2);
    EXPECT_EQ(kz_quest_controller()->quest_view_, nullptr) << "the guide swallowed the tap";
    tap_button(*rank);
    EXPECT_TRUE(client.runUntil([] { return kz_rank_controller() && kz_rank_controller()->view_; },
                                "the leaderboards", 2));
    EXPECT_FALSE(guide->guidelayer_);
    // The open window holds the tutorial off; closed, the lock is gone.
    kz_rank_controller()->view_->close();
    EXPECT_FALSE(guide->get_uilock());
}

TEST_F(Hud, TheSheetsTipsShowTheItemsAndTheWornPiece) {
    seed(20, 0, 0, 23);
    enter_town();
    open_sheet();

    // A gem's tip: its attribute, where it comes from, and the inlay action.
    const int gem = cell_of("II_YELLOWSTONE01");
    ASSERT_GT(gem, 0);
    ASSERT_TRUE(client.tap("bag_cell_" + std::to_string(gem)));
    ASSERT_TRUE(client.runUntil([&] { return shown_tips<KzBagTips>() != nullptr; }, "the gem's tip"));
    EXPECT_NE(client.find("tips_action_镶嵌"), nullptr);
    EXPECT_NE(client.findCaption("获得途径"), nullptr);
    client.runFor(0.3);
    ASSERT_TRUE(client.screenshot("bag-tips-gem"));

    // A tap outside the tip closes it; then the weapon's tip: its attribute at its strengthen
    // level, its jobs, its empty holes.
    auto gem_tips = shown_tips<KzBagTips>();
    const LegacyPoint tip_at = gem_tips->convert_to_world_space({0, 0}).value_or(LegacyPoint{});
    client.tapScreen(engine::Vec2(tip_at.x + gem_tips->width_ + 150, tip_at.y + 20));
    ASSERT_TRUE(client.runUntil([&] { return !gem_tips->get_parent(); }, "the gem's tip closed"));
    const int weapon = cell_of("II_EQUIP_WEAPON_QINGFENG_06");
    ASSERT_GT(weapon, 0);
    ASSERT_TRUE(client.tap("bag_cell_" + std::to_string(weapon)));
    ASSERT_TRUE(
        client.runUntil([&] { return client.find("tips_action_装备") != nullptr; }, "the weapon's tip"));
    EXPECT_NE(client.findCaption("职业需求: "), nullptr);
    EXPECT_NE(client.findCaption("无镶嵌宝石 "), nullptr);
    client.runFor(0.3);
    ASSERT_TRUE(client.screenshot("bag-tips-equip"));

    // Worn, the weapon's slot on the partner page opens the worn-item tip without buttons.
    auto main = players()->get_main_partner_model();
    ASSERT_TRUE(client.tap("tips_action_装备"));
    constexpr int WEAPON_SLOT = 3;
    ASSERT_TRUE(
        client.runUntil([&] { return main->equip_list_.count(WEAPON_SLOT) != 0; }, "the weapon worn"));
    client.step(2);
    ASSERT_TRUE(client.tap("equip_slot_" + std::to_string(WEAPON_SLOT)));
    ASSERT_TRUE(client.runUntil([&] { return shown_tips<KzPartnerTips>() != nullptr; }, "the worn-item tip"));
    EXPECT_EQ(client.find("tips_action_装备"), nullptr);
    client.runFor(0.3);
    ASSERT_TRUE(client.screenshot("partner-tips"));
}

TEST_F(Hud, TheTrackerWithoutAQuestOffersTheExperienceShortcuts) {
    // Quest 24 wants level 21: nothing to follow at 19.
    seed(19, 0, 0, 23);
    enter_town();
    auto tracker = hud()->ui_quest_;
    ASSERT_TRUE(client.runUntil(
        [&] { return tracker->main_status_ttf_ && tracker->main_status_ttf_->get_string() == "(21级可接)"; },
        "the tracker naming the next quest's level", 10));
    client.tapOn(*tracker->main_ttf_);
    std::shared_ptr<KzLayerEXPTip> dialog;
    ASSERT_TRUE(client.runUntil(
        [&] {
            for (const auto& [raw, child] : kz_scene_mng()->get_current_scene()->children())
                if (auto d = std::dynamic_pointer_cast<KzLayerEXPTip>(child)) dialog = d;
            return dialog != nullptr;
        },
        "the experience dialog"));
    EXPECT_NE(client.findCaption("经验提升"), nullptr);
    EXPECT_EQ(dialog->icon_btn_list_.size(), 1u) << "only the assault stages at level 19";
    client.runFor(0.3);
    ASSERT_TRUE(client.screenshot("exp-tips"));

    // A tap outside the list does nothing; the shortcut leads to the last main quest's stage.
    client.tapScreen(engine::Vec2(40, 40));
    EXPECT_TRUE(dialog->get_parent());
    ASSERT_TRUE(client.tapCaption("副本挂机"));
    ASSERT_TRUE(client.runUntil([&] { return !dialog->get_parent(); }, "the dialog closed"));
    ASSERT_TRUE(client.runUntil(
        [&] {
            auto map = kz_worldmap_controller();
            return map && map->worldmap_view_ && !map->worldmap_view_->is_removed();
        },
        "the way to the stage"));
}

}  // namespace
