// The town HUD and the tutorial: the open test, the bars' unlock rule, the header, the quest
// tracker's texts, an unlock kept outside a town for the next one, the new-feature pop-up's
// life, and the guide layer's touch filter.
#include <gtest/gtest.h>

#include "platform/engine/base/Log.hpp"
#include "src/legacy/Common/KzAttrCode.hpp"
#include "src/legacy/Data/KzIdConst.hpp"
#include "src/legacy/Data/prop_open.hpp"
#include "src/legacy/Hud/KzFigureHeadInfo.hpp"
#include "src/legacy/Hud/KzLayerEXPTip.hpp"
#include "src/legacy/Hud/KzUIConfig.hpp"
#include "src/legacy/Hud/KzUIQuest.hpp"
#include "src/legacy/Hud/KzUISystemBar.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzProcessTimer.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/NewGuide/KzGuideLayer.hpp"
#include "src/legacy/NewGuide/KzOpenController.hpp"
#include "src/legacy/NewGuide/KzSysOpenView.hpp"
#include "src/legacy/NewGuide/prop_system_open.hpp"
#include "src/legacy/Player/KzNpc.hpp"
#include "src/legacy/Quest/KzDailyQuestController.hpp"
#include "src/legacy/Quest/KzQuestController.hpp"
#include "src/legacy/Quest/KzQuestView.hpp"
#include "tests/legacy/hud/HudFixture.hpp"

namespace {

// The centre of a button on the screen.
LegacyPoint centre(const KzNode& node) {
    return node.convert_to_world_space({0, 0}).value_or(LegacyPoint{});
}

using Hud = HudFixture;

TEST_F(Hud, CheckOpenByLevelByQuestAndForAnUnknownSystem) {
    auto open = KzSession::get<KzOpenController>(KzOpenController::MEMBER);
    propOpen();                                                        // its load files the SYS_ constants
    const int64_t skill3 = *KzIdConst::resolve("SYS_SKILL3");          // quest 5
    const int64_t practice = *KzIdConst::resolve("SYS_LEAVE_REWARD");  // level 20
    struct Case {
        int64_t sys;
        int level;
        int finished;
        std::optional<bool> open;
    };
    const Case cases[] = {
        {skill3, 99, 4, false},  {skill3, 1, 5, true},    {practice, 19, 99, false},
        {practice, 20, 0, true}, {practice, 21, 0, true}, {987654, 99, 99, std::nullopt},
    };
    for (const auto& c : cases) {
        own->level_ = c.level;
        own->max_finish_main_task_id_ = c.finished;
        engine::LogCapture log;
        EXPECT_EQ(open->check_open(c.sys), c.open) << c.sys << " at level " << c.level;
        EXPECT_EQ(kz_check_open(c.sys), c.open.value_or(false));
        EXPECT_EQ(log.contains("[KzOpenController] check_open, there is not this system, system:987654"),
                  !c.open.has_value());
    }
}

TEST_F(Hud, BarsShowTheUnlockedFeaturesInTheirSlots) {
    own->level_ = 12;
    own->max_finish_main_task_id_ = 5;
    auto ui = enter_town();
    ASSERT_TRUE(ui);
    // Level 12 with quest 5: figure (both rows), quest, stove, skill (an old role); the world
    // map by its quest, the daily rewards by level; not the leaderboards (level 20).
    struct Case {
        KzUISystemBar* bar;
        const char* key;
        bool shown;
    };
    const Case cases[] = {
        {ui->bottom_ui_button_.get(), "figure", true},   {ui->bottom_ui_button_.get(), "stove", true},
        {ui->bottom_ui_button_.get(), "skill", true},    {ui->bottom_ui_button_.get(), "guanxing", false},
        {ui->bottom_ui_button_.get(), "rank", false},    {ui->top_ui_button_.get(), "worldmap", true},
        {ui->top_ui_button_.get(), "dayreward", true},   {ui->top_ui_button_.get(), "activity", false},
        {ui->right_ui_button_.get(), "talktonpc", true}, {ui->right_ui_button_.get(), "interaction", false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.bar->button(c.key) != nullptr, c.shown) << c.key;
    // Slots: 100 apart from the first; "人物背包" and "伙伴" both stand, the map holds "伙伴".
    auto& bottom = *ui->bottom_ui_button_;
    EXPECT_EQ(bottom.button("figure")->get_point_position(), (LegacyPoint{145, 60}));
    EXPECT_EQ(bottom.button("quest")->get_point_position(), (LegacyPoint{245, 60}));
    EXPECT_EQ(bottom.get_next_position(), (LegacyPoint{545, 60}));
    EXPECT_EQ(ui->top_ui_button_->button("worldmap")->get_point_position(), (LegacyPoint{915, 590}));
    EXPECT_EQ(ui->right_ui_button_->button("assetmodul")->get_point_position(), (LegacyPoint{910, 160}));
    // The experience bar at the main partner's percentage, the header's numbers.
    EXPECT_EQ(ui->exp_progress_->exp_value_->get_string(), "250/1000(25%)");
    EXPECT_EQ(ui->header_info_->gs_num_->get_string(), "321");
    EXPECT_EQ(ui->header_info_->level_num_->get_string(), "12级");
    layers->update_ui_gs_value(4567);
    EXPECT_EQ(ui->header_info_->gs_num_->get_string(), "4567");
}

TEST_F(Hud, ANewRoleGetsTheSkillButtonOnlyFromItsUnlock) {
    own->is_new_create_ = true;
    auto ui = enter_town();
    EXPECT_EQ(ui->bottom_ui_button_->button("skill"), nullptr);
    guide->new_create_open_skill();
    EXPECT_TRUE(guide->sysopenview_);
    EXPECT_TRUE(system_open_row("skill")->value.has_value());
    // The mark stays for the run: the next HUD shows the button, and the sequence never repeats.
    guide->sysopenview_.reset();
    layers->add_layers_to_scene();
    EXPECT_NE(hud()->bottom_ui_button_->button("skill"), nullptr);
    guide->new_create_open_skill();
    EXPECT_FALSE(guide->sysopenview_);
    system_open_row("skill")->value.reset();
}

TEST_F(Hud, HeaderLevelAndVipDigits) {
    auto ui = enter_town();
    auto& header = *ui->header_info_;
    struct Case {
        int vip;
        size_t attached;  // pictures attached to the first digit
    };
    for (const auto& c : {Case{0, 0}, Case{9, 0}, Case{10, 1}, Case{12, 1}}) {
        header.set_vip(c.vip);
        EXPECT_EQ(header.vip_level_1_->children().size(), c.attached) << c.vip;
    }
    // Two changes in a row leave one digits node beside the logo.
    header.set_vip(3);
    header.set_vip(4);
    int digits = 0;
    for (const auto& [raw, child] : header.children()) digits += child == header.vip_level_1_;
    EXPECT_EQ(digits, 1);
    EXPECT_EQ(
        header.vip_level_1_->get_point_position(),
        (LegacyPoint{header.viplogo_->get_point_positionX() + 25, header.viplogo_->get_point_positionY()}));
    // A level-up reaches the label through the attribute callbacks.
    own->set_val(KzAttrCode::LV, 31);
    EXPECT_EQ(header.level_num_->get_string(), "31级");
}

TEST_F(Hud, TrackerTextsByQuestKind) {
    auto ui = enter_town();
    auto& tracker = *ui->ui_quest_;
    auto record = [](std::optional<int> type, int state, int id, const char* name, int need) {
        auto r = std::make_shared<KzQuestRecord>();
        r->type_ = type;
        r->state_ = state;
        r->id_ = id;
        r->name_ = name;
        r->need_lev_ = need;
        return r;
    };
    struct Case {
        KzQuestRecordPtr entry;
        const char* name;
        const char* state;
    };
    const Case cases[] = {
        {record(QUEST_TYPE_MAIN, QUEST_STATE_ROLL, 1, "", -1), "初入江湖（1）", "(未完成)"},
        {record(QUEST_TYPE_BRANCH, QUEST_STATE_ACCEPT, 2, "", -1), "初入江湖（2）", "(可接)"},
        {record(QUEST_TYPE_DAY, QUEST_STATE_COMPLETE, 0, "每日任务", -1), "每日任务", "(完成)"},
        {record(QUEST_TYPE_NOT, 0, 0, "暂无任务", 25), "暂无任务", "(25级可接)"},
    };
    for (const auto& c : cases) {
        guide->lock_ui();
        tracker.set_current_quest(c.entry);
        EXPECT_EQ(tracker.main_ttf_->get_string(), c.name);
        EXPECT_EQ(tracker.main_status_ttf_->get_string(), c.state);
        EXPECT_FALSE(guide->get_uilock()) << "a shown record releases the tutorial";
    }
    tracker.set_current_quest(nullptr);
    EXPECT_FALSE(*tracker.main_ttf_->get_is_visible());
    EXPECT_TRUE(guide->get_uilock());

    // A tap inside the doubled box acts on the record: the daily entry opens the daily page.
    KzSession::make_members({KzQuestController::MEMBER, KzDailyQuestController::MEMBER});
    tracker.set_current_quest(record(QUEST_TYPE_DAY, QUEST_STATE_ROLL, 0, "每日任务", -1));
    const LegacyPoint left = centre(*tracker.quest_bg_);
    const double h = tracker.quest_bg_->get_content_size()->height;
    EXPECT_TRUE(tracker.is_in_pos(left.x + 5, left.y + h * 0.9));
    EXPECT_FALSE(tracker.is_in_pos(left.x + 5, left.y + h * 1.1));
    EXPECT_FALSE(tracker.is_in_pos(left.x - 1, left.y));
    tap(left.x + 5, left.y);
    auto quests = kz_quest_controller();
    const int daily = quests && quests->quest_view_ ? 1 : 0;
    EXPECT_EQ(daily, 1);
    quests->close_quest_view();

    // With no quest to follow, the experience dialog opens over the town.
    tracker.set_current_quest(record(QUEST_TYPE_NOT, 0, 0, "任务完成", 0));
    tap(left.x + 5, left.y);
    int dialogs = 0;
    for (const auto& [raw, child] : scene->children())
        dialogs += std::dynamic_pointer_cast<KzLayerEXPTip>(child) != nullptr;
    EXPECT_EQ(dialogs, 1);
}

TEST_F(Hud, AnUnlockOutsideATownWaitsForTheNextTownHud) {
    own->level_ = 20;
    show_scene(SCENE_BATTLE);
    guide->levelup_and_opensys();
    EXPECT_TRUE(guide->is_open_cache("rank"));
    EXPECT_FALSE(guide->sysopenview_);

    auto ui = enter_town();
    EXPECT_FALSE(guide->is_open_cache("rank"));
    ASSERT_TRUE(guide->sysopenview_) << "played when the HUD was built";
    const LegacyPoint slot = ui->bottom_ui_button_->get_next_position();
    EXPECT_EQ(ui->bottom_ui_button_->button("rank"), nullptr) << "the flight brings it";

    // Left alone the pop-up closes after 3 s; the icon lands 1.5 s later in the next slot.
    driver.advance(3.1);
    EXPECT_FALSE(guide->sysopenview_);
    driver.advance(1.6);
    auto rank = ui->bottom_ui_button_->button("rank");
    ASSERT_TRUE(rank);
    EXPECT_EQ(rank->get_point_position(), slot);
    ASSERT_TRUE(guide->guidelayer_) << "a forced guide on the new button";
    EXPECT_EQ(guide->guidelayer_->clipnode_->get_stencil_position(), centre(*rank));
    EXPECT_TRUE(guide->get_uilock());

    // The guide passes only the tap on the button, which closes it and runs the entry.
    engine::LogCapture log;
    tap(centre(*rank).x + 60, centre(*rank).y + 60);
    EXPECT_TRUE(guide->guidelayer_);
    tap(centre(*rank).x, centre(*rank).y);
    EXPECT_FALSE(guide->guidelayer_);
    EXPECT_FALSE(guide->get_uilock());
    EXPECT_TRUE(log.contains("open_rank: KzRankController:open_view"));
}

TEST_F(Hud, APopUpTappedClosesOnceAndItsTimerStaysQuiet) {
    own->level_ = 20;
    auto ui = enter_town();
    guide->levelup_and_opensys();
    auto view = guide->sysopenview_;
    ASSERT_TRUE(view);
    EXPECT_TRUE(guide->is_force_guide());
    const LegacyPoint icon = centre(*view->icon_);
    tap(icon.x + 150, icon.y);  // beside the icon: nothing
    EXPECT_TRUE(guide->sysopenview_);
    driver.advance(1);
    tap(icon.x, icon.y);
    EXPECT_FALSE(guide->sysopenview_);
    EXPECT_TRUE(view->closed_);
    // During the flight the dim layer swallows taps on the HUD.
    engine::LogCapture log;
    tap(centre(*ui->bottom_ui_button_->button("figure")).x,
        centre(*ui->bottom_ui_button_->button("figure")).y);
    EXPECT_FALSE(log.contains("open_brother:"));
    driver.advance(3);
    EXPECT_NE(ui->bottom_ui_button_->button("rank"), nullptr);
    EXPECT_FALSE(view->close_timer_);
}

TEST_F(Hud, TheGuideLayerPassesOnlyTouchesNearItsTarget) {
    enter_town();
    guide->create_guide_layer({300, 200});
    auto layer = guide->guidelayer_;
    ASSERT_TRUE(layer);
    struct Case {
        double dx, dy;
        bool swallowed;
    };
    for (const auto& c : {Case{0, 0, false}, Case{40, 0, false}, Case{0, -40, false}, Case{41, 0, true},
                          Case{29, 29, true}, Case{200, 0, true}})
        EXPECT_EQ(layer->on_touch_begin(300 + c.dx, 200 + c.dy), c.swallowed) << c.dx << "," << c.dy;
    guide->update_guide_layer({600, 400});
    EXPECT_TRUE(layer->on_touch_begin(300, 200));
    EXPECT_FALSE(layer->on_touch_begin(600, 400));
    // The force-guide lock removes it and keeps new ones away; closing clears both locks.
    guide->lock_force_guide();
    EXPECT_FALSE(guide->guidelayer_);
    guide->create_guide_layer({300, 200});
    EXPECT_FALSE(guide->guidelayer_);
    guide->close_guide_layer();
    EXPECT_FALSE(guide->get_force_guide());
    EXPECT_FALSE(guide->get_uilock());
}

TEST_F(Hud, NotesHideWhileTheUiLockIsSetAndFollowToTheNextTown) {
    auto ui = enter_town();
    auto button = ui->bottom_ui_button_->button("figure");
    guide->create_note_layer("figure", centre(*button));
    auto note = guide->note_layer_array_.at("figure");
    driver.step();
    EXPECT_TRUE(*note->get_is_visible());
    guide->lock_ui();
    driver.step();
    EXPECT_FALSE(*note->get_is_visible());
    guide->unlock_ui();
    driver.step();
    EXPECT_TRUE(*note->get_is_visible());
    // The next town's HUD rebuilds it on the same key's button.
    layers->add_layers_to_scene();
    auto again = guide->note_layer_array_.at("figure");
    EXPECT_NE(again, note);
    EXPECT_EQ(again->note_pos_, centre(*hud()->bottom_ui_button_->button("figure")));
    guide->remove_note_layer("figure");
    EXPECT_TRUE(guide->note_layer_array_.empty());
}

TEST_F(Hud, EveryEntryFunctionNamesItsOwner) {
    engine::LogCapture log;
    for (const auto& row : g_bottom_ui_systems()) ASSERT_TRUE(row.func) << row.name;
    EXPECT_TRUE(KzUIConfig::call("open_guild"));
    EXPECT_TRUE(
        log.contains("open_guild: KzGuildController:syn_open_guild, the session has no KzGuildController"));
    EXPECT_FALSE(KzUIConfig::call("open_nothing"));
    // An owner's window replaces the action; the button reaches it unchanged.
    int opened = 0;
    auto kept = KzUIConfig::find("open_guild")->action;
    ASSERT_TRUE(KzUIConfig::file_entry("open_guild", [&] { ++opened; }));
    open_guild();
    EXPECT_EQ(opened, 1);
    KzUIConfig::file_entry("open_guild", kept);
}

}  // namespace
