/*
 * Connects the HUD's buttons to the features behind them through one table of named actions. A
 * button holds a plain function pointer; most of these functions just pass their own name to
 * KzUIConfig::call, which finds the row and runs its current action. file_entry swaps the action
 * inside a row, so the next press reaches the new one with no change to the button. The table is
 * built on first use and afterwards gains or loses no rows, which keeps the pointers handed out by
 * find valid.
 */
#include "src/legacy/Hud/KzUIConfig.hpp"

#include <map>

#include "src/legacy/Activity/KzActivityController.hpp"
#include "src/legacy/Assist/KzAssistView.hpp"
#include "src/legacy/Audio/KzAudioMng.hpp"
#include "src/legacy/Brother/KzBrotherController.hpp"
#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/DayReward/KzDayRewardConfig.hpp"
#include "src/legacy/DayReward/KzDayRewardController.hpp"
#include "src/legacy/Destiny/KzDestinyController.hpp"
#include "src/legacy/Figure/KzFigureController.hpp"
#include "src/legacy/Friend/KzFriendController.hpp"
#include "src/legacy/GameChat/KzChatController.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Guild/KzGuildController.hpp"
#include "src/legacy/Hud/KzLayerMap.hpp"
#include "src/legacy/Interaction/KzInteractionController.hpp"
#include "src/legacy/Mail/KzMailController.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Quest/KzQuestController.hpp"
#include "src/legacy/Rank/KzRankController.hpp"
#include "src/legacy/Scene/KzSceneController.hpp"
#include "src/legacy/Skill/KzSkillController.hpp"
#include "src/legacy/Stove/KzStoveController.hpp"
#include "src/legacy/SysSetting/KzSettingView.hpp"
#include "src/legacy/WorldMap/KzWorldMapController.hpp"

namespace {

const utility::Trace log_config("[KzUIConfig]");

// The stages of the two test entries.
constexpr int kTestStage = 10108;
constexpr int kBattlefieldStage = 90001;

// A row's owner and operation are texts for the log line of owner_only; changing them does not
// change what the action does. Names must be unique, because find and file_entry both stop at the
// first match. The rows that run open_worldmap, open_assetview and open_setting rely on those
// functions not going back through call under the same name, or the row would call itself without
// end.
std::vector<KzUIConfig::Entry> make_entries() {
    using KzUIConfig::owner_only;
    // One row per entry function: name, owner, operation, action. A row whose action is
    // owner_only waits for its owner's window.
    std::vector<KzUIConfig::Entry> rows{
        // bottom bar
        {"open_figure", "KzFigureController", "open_figure",
         [] {
             // The controller is fetched at each run and not kept, as the table lives longer than
             // any one call. Without a controller this action, like the similar ones below, ends
             // silently.
             if (auto figure = kz_figure_controller()) figure->open_figure();
         }},
        {"open_brother", "KzBrotherController", "open_brother",
         [] {
             if (auto brothers = kz_brother_controller()) brothers->open_brother();
         }},
        {"open_quest", "KzQuestController", "open_quest_view",
         [] {
             if (auto quests = kz_quest_controller()) quests->open_quest_view();
         }},
        {"open_stove", "KzStoveController", "open_stove",
         [] {
             if (auto stove = kz_stove_controller()) stove->open_stove();
         }},
        {"open_skill", "KzSkillController", "open_view",
         [] {
             if (auto skills = kz_skill_controller()) skills->open_view();
         }},
        {"open_destiny", "KzDestinyController", "open_destiny",
         [] {
             if (auto destiny = kz_destiny_controller()) destiny->open_destiny();
         }},
        {"open_rank", "KzRankController", "open_view",
         [] {
             // Unlike the rows above, a missing controller is reported here: owner_only builds the
             // reporting action and the second pair of brackets runs it at once. The row's own
             // action stays in place, so the next press tries the controller again.
             if (auto ranks = kz_rank_controller())
                 ranks->open_view();
             else
                 KzUIConfig::owner_only("open_rank")();
         }},
        {"open_guild", "KzGuildController", "syn_open_guild",
         [] {
             if (auto guild = kz_guild_controller())
                 guild->syn_open_guild();
             else
                 KzUIConfig::owner_only("open_guild")();
         }},
        // top bar
        {"open_worldmap", "KzWorldMapController", "syn_open_worldmap", [] { open_worldmap(); }},
        {"open_pkview", "KzPvpController", "open_pk_view", owner_only("open_pkview")},
        {"do_day_reward", "KzDayRewardController", "syn_open_dayreward_view",
         [] {
             if (auto rewards = kz_dayreward_controller()) rewards->syn_open_dayreward_view();
         }},
        {"open_normal_activity", "KzActivityController", "syn_open_normalactivity_view",
         [] {
             // This row and the next share one controller and differ in the operation they call,
             // so the owner's name alone does not identify a row.
             if (auto activities = kz_activity_controller()) activities->syn_open_normalactivity_view();
         }},
        {"do_activity", "KzActivityController", "syn_open_activity_view",
         [] {
             if (auto activities = kz_activity_controller()) activities->syn_open_activity_view();
         }},
        // right bar
        {"do_find_nestednpc", "KzLayerMap", "find_nearest_npc",
         [] {
             // Asks the current map layer and not a session controller; with no current map
             // nothing happens.
             if (auto map = KzLayerMap::current()) map->find_nearest_npc();
         }},
        {"open_assetview", "KzAssistView", "show", [] { open_assetview(); }},
        {"open_interaction_view", "KzInteractionController", "open_view",
         [] {
             if (auto social = kz_interaction_controller()) social->open_view();
         }},
        // no button
        {"open_daily_quest", "KzDailyQuestController", "open_daily_view", owner_only("open_daily_quest")},
        {"open_setting", "KzSettingView", "show", [] { open_setting(); }},
        // the heart-demon trial's page of the daily rewards (the experience dialog)
        {"open_xinmo", "KzDayRewardController", "syn_open_dayreward_view",
         [] {
             // The same operation as do_day_reward, but with the index of the page to open, looked
             // up by the entry's name.
             if (auto rewards = kz_dayreward_controller())
                 rewards->syn_open_dayreward_view(kz_dayreward_entry_index("xinmo_button_"));
         }},
        {"open_mail", "KzMailController", "open_mail",
         [] {
             if (auto mail = kz_mail_controller()) mail->open_mail();
         }},
        {"open_friend", "KzFriendController", "open_friend",
         [] {
             if (auto friends = kz_friend_controller()) friends->open_friend();
         }},
        {"open_vip_view", "KzVipController", "open_vip_view", owner_only("open_vip_view")},
        {"do_main_quest", "KzQuestController", "do_main_quest",
         [] {
             if (auto quests = kz_quest_controller()) quests->do_main_quest();
         }},
        {"do_branch_quest", "KzQuestController", "do_branch_quest",
         [] {
             if (auto quests = kz_quest_controller()) quests->do_branch_quest();
         }},
        {"do_athletic_show", "KzAthleticController", "do_athletic_quest", owner_only("do_athletic_show")},
        // the daily quest's cross-server task: the matching screen itself, not the PK hub
        {"open_pvp_view", "KzPvpController", "syn_open_pvp_view", owner_only("open_pvp_view")},
        {"do_stage_enter", "KzSceneController", "send_enter_stage",
         [] {
             if (auto scene = kz_scene_controller()) scene->send_enter_stage(kTestStage, 0);
         }},
        {"bf_enter", "KzSceneController", "send_enter_stage",
         [] {
             // Passes no value as the second argument, where do_stage_enter passes an actual 0.
             if (auto scene = kz_scene_controller()) scene->send_enter_stage(kBattlefieldStage, std::nullopt);
         }},
        {"do_play_audiotest", "KzAudioMng", "play_effect",
         [] {
             // The background music is stopped before the effect starts, and this action does not
             // start it again.
             KzAudioMng::stop_background_music();
             KzAudioMng::play_effect("huangcheng");
         }},
    };
    return rows;
}

// The writable table stays private to this file; other code gets the const view from entries() and
// changes an action through file_entry.
std::vector<KzUIConfig::Entry>& entry_rows() {
    // A local static is built at the first call, so the table is ready even for code that runs
    // during the start-up of other modules.
    static std::vector<KzUIConfig::Entry> rows = make_entries();
    return rows;
}

}  // namespace

namespace KzUIConfig {

const std::vector<Entry>& entries() {
    return entry_rows();
}

// Compares the whole name, case included, row by row. The returned row stays in place, but its
// action may be replaced later through file_entry.
const Entry* find(const std::string& function) {
    for (const auto& e : entry_rows())
        if (e.function == function) return &e;
    return nullptr;
}

// The result says that the name is known, not that something opened: call("open_skill") returns
// true even when there is no skill controller.
bool call(const std::string& function) {
    const Entry* e = find(function);
    if (!e) {
        log_config("call, there is no entry function " + function);
        return false;
    }
    // A copy: the action may file a new action for itself.
    auto action = e->action;
    // file_entry accepts an empty action, and running an empty std::function would throw, so such
    // a row does nothing.
    if (action) action();
    return true;
}

// Replaces the action alone; the row keeps its place, owner and operation. For an unknown name the
// action passed in is dropped and no row is added.
bool file_entry(const std::string& function, std::function<void()> action) {
    for (auto& e : entry_rows()) {
        if (e.function != function) continue;
        e.action = std::move(action);
        return true;
    }
    return false;
}

std::function<void()> owner_only(const std::string& function) {
    // The row is looked up when the action runs, not here: make_entries calls owner_only while the
    // table is still being built, and find at that moment would enter the table's own
    // initialisation again. For the same reason the name is captured by value.
    return [function] {
        const Entry* e = find(function);
        if (!e) return;
        // The owner's presence picks the ending of the line. With the controller in the session,
        // open_pkview logs "open_pkview: KzPvpController:open_pk_view, its window is not built
        // yet".
        const bool present = KzSession::has(e->owner);
        log_config(function + ": " + e->owner + ":" + e->operation +
                   (present ? ", its window is not built yet" : ", the session has no " + e->owner));
    };
}

}  // namespace KzUIConfig

// An empty table, so it supplies no buttons. Like the three below it returns a reference to one
// lasting object; the HUD finds a bar by its table's identity, so a copy would not match.
const KzUIButtonTable& g_left_ui_systems() {
    static const KzUIButtonTable rows{};
    return rows;
}

const KzUIButtonTable& g_right_ui_systems() {
    static const KzUIButtonTable rows{
        {"寻找最近的NPC", "frameui_nestednpc", do_find_nestednpc, "talktonpc"},
        {"辅助", "frameui_help", open_assetview, "assetmodul"},
        {"交互系统", "frameui_interaction", open_interaction_view, "interaction"},
    };
    return rows;
}

// The map row points at the screen's own open_worldmap, not at a wrapper in this file, while the
// other four go through the entry table.
const KzUIButtonTable& g_top_ui_systems() {
    static const KzUIButtonTable rows{
        {"地图", "frameui_wolrdmap", open_worldmap, "worldmap"},
        {"竞技场、跨服PK", "frameui_pk", open_pkview, "pkmodule"},
        {"每日奖励", "frameui_reward", do_day_reward, "dayreward"},
        {"活动", "frameui_activity", open_normal_activity, "activity"},
        {"运营活动", "frameui_yunying", do_activity, "yyactivity"},
    };
    return rows;
}

const KzUIButtonTable& g_bottom_ui_systems() {
    // The partner row is the one with png set, so its res is a file path under RESOURCE_PATH and
    // the others are sprite frame names. Two rows share the key "figure", so that key alone does
    // not tell which button is meant.
    static const KzUIButtonTable rows{
        {"人物背包", "frameui_figure", open_figure, "figure"},
        {"伙伴", "frameui/partner_btn.png", open_brother, "figure", true},
        {"任务", "frameui_questui", open_quest, "quest"},
        {"神兵", "frameui_godman", open_stove, "stove"},
        {"技能", "frameui_skill", open_skill, "skill"},
        {"星魂", "frameui_starsprite", open_destiny, "guanxing"},
        {"排行榜", "frameui_rank", open_rank, "rank"},
        {"帮派", "frameui_guild", open_guild, "guild"},
    };
    return rows;
}

// These wrappers are plain functions because the button and shortcut tables store bare function
// pointers. The text must equal the row's name exactly; a misspelt one still compiles and shows up
// as a log line when the button is pressed.
void open_figure() {
    KzUIConfig::call("open_figure");
}
void open_brother() {
    KzUIConfig::call("open_brother");
}
void open_quest() {
    KzUIConfig::call("open_quest");
}
void open_stove() {
    KzUIConfig::call("open_stove");
}
void open_skill() {
    KzUIConfig::call("open_skill");
}
void open_destiny() {
    KzUIConfig::call("open_destiny");
}
void open_rank() {
    KzUIConfig::call("open_rank");
}
void open_guild() {
    KzUIConfig::call("open_guild");
}
// Reports its owner in the log until an action is filed for it, as do open_daily_quest,
// open_vip_view and do_athletic_show.
void open_pkview() {
    KzUIConfig::call("open_pkview");
}
void do_day_reward() {
    KzUIConfig::call("do_day_reward");
}
void open_normal_activity() {
    KzUIConfig::call("open_normal_activity");
}
void do_activity() {
    KzUIConfig::call("do_activity");
}
void do_find_nestednpc() {
    KzUIConfig::call("do_find_nestednpc");
}
void open_interaction_view() {
    KzUIConfig::call("open_interaction_view");
}
// The quest tracker does not come through here for a daily quest; it asks the daily quest
// controller directly, so an action filed under this name does not affect it.
void open_daily_quest() {
    KzUIConfig::call("open_daily_quest");
}
void open_mail() {
    KzUIConfig::call("open_mail");
}
void open_friend() {
    KzUIConfig::call("open_friend");
}
void open_vip_view() {
    KzUIConfig::call("open_vip_view");
}
void do_main_quest() {
    KzUIConfig::call("do_main_quest");
}
void do_branch_quest() {
    KzUIConfig::call("do_branch_quest");
}
void do_athletic_show() {
    KzUIConfig::call("do_athletic_show");
}
void do_stage_enter() {
    KzUIConfig::call("do_stage_enter");
}
void bf_enter() {
    KzUIConfig::call("bf_enter");
}
void do_play_audiotest() {
    KzUIConfig::call("do_play_audiotest");
}

static KzModuleRegistrar registrar("legacy.Hud.KzUIConfig", [] {
    // Called for its effect of building the table; the registered value itself is empty.
    KzUIConfig::entries();
    return std::any{};
});
