#pragma once
// The town HUD's configuration: the four button tables its bars are filled from, and the
// feature entry functions, one global function without arguments per feature, each asking
// the session member that owns the feature to open its window or start its action.
//
// Every entry function runs the action filed under its name in one table (KzUIConfig::
// entries). A feature whose window is not built yet has an action that names its owner and
// logs one line; the owner's module replaces it with file_entry("open_figure", ...) when its
// window exists, so the buttons, the tutorial and the upgrade dialogs reach it unchanged.
#include <functional>
#include <string>
#include <vector>

// One button of a HUD bar.
struct KzUIButtonRow {
    std::string name;          // the feature's display name (not drawn on the button)
    std::string res;           // sprite frame, or a picture file under RESOURCE_PATH when png is set
    void (*func)() = nullptr;  // the entry function the button calls
    std::string open_data;     // the feature key (propSystemOpen, button_array_)
    bool png = false;
};

using KzUIButtonTable = std::vector<KzUIButtonRow>;

const KzUIButtonTable& g_left_ui_systems();
const KzUIButtonTable& g_right_ui_systems();
const KzUIButtonTable& g_top_ui_systems();
const KzUIButtonTable& g_bottom_ui_systems();

namespace KzUIConfig {

// One entry function: its name, the session member that owns the feature and the operation
// asked of it, and the action the function runs.
struct Entry {
    std::string function;
    std::string owner;
    std::string operation;
    std::function<void()> action;
};

// Every entry function in table order.
const std::vector<Entry>& entries();
// The entry of that function name; nullptr for an unknown name.
const Entry* find(const std::string& function);
// Runs the entry function of that name; false (and one log line) for an unknown name.
bool call(const std::string& function);
// Replaces the action behind an entry function; false for an unknown name.
bool file_entry(const std::string& function, std::function<void()> action);
// The action that only reports its owner: "<function>: <owner>:<operation>" and whether the
// owner is in the session, one log line a call.
std::function<void()> owner_only(const std::string& function);

}  // namespace KzUIConfig

// The entry functions (bars, upgrade dialogs, the assist panel and other screens).
void open_figure();
void open_brother();
void open_quest();
void open_stove();
void open_skill();
void open_destiny();
void open_rank();
void open_guild();
void open_pkview();
void do_day_reward();
void open_normal_activity();
void do_activity();
void do_find_nestednpc();
void open_interaction_view();
void open_daily_quest();
void open_mail();
void open_friend();
void open_vip_view();
void do_main_quest();
void do_branch_quest();
void do_athletic_show();
void do_stage_enter();
void bf_enter();
void do_play_audiotest();
// open_assetview (KzAssistView.hpp), open_setting (KzSettingView.hpp) and open_worldmap
// (KzWorldMapController.hpp) are their screens' own; the table runs them under their names.
