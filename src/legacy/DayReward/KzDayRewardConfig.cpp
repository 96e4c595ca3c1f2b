/*
 * Supplies the hub's list of entries and the rules behind them: what pressing an entry does and
 * how many uses remain. The enter actions first test the feature's unlock and show an alert when
 * it is locked; then they enter a stage or send a request through the controller. The
 * remaining-use rules subtract the session's counters from an allowance that depends on the VIP
 * level. Nothing is stored here apart from the entry list, so the rules read the session's members
 * anew on each call.
 */
#include "src/legacy/DayReward/KzDayRewardConfig.hpp"

#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Count/KzCountMng.hpp"
#include "src/legacy/Count/define_count_ctrl.hpp"
#include "src/legacy/Data/KzIdConst.hpp"
#include "src/legacy/Data/prop_buy_gold.hpp"
#include "src/legacy/Data/prop_money_tree.hpp"
#include "src/legacy/Data/prop_open.hpp"
#include "src/legacy/Data/prop_xinmo.hpp"
#include "src/legacy/DayReward/KzDRBanquetDefine.hpp"
#include "src/legacy/DayReward/KzDayRewardController.hpp"
#include "src/legacy/DayReward/KzDayRewardPrice.hpp"
#include "src/legacy/DayReward/KzDayRewardView.hpp"
#include "src/legacy/Misc/KzAlert.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Model/KzPlayerModel.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/NewGuide/KzOpenController.hpp"
#include "src/legacy/Player/KzPlayerMng.hpp"
#include "src/legacy/Scene/KzSceneConst.hpp"
#include "src/legacy/Scene/KzSceneController.hpp"

namespace {

// Counts as 0 when the session has no counter manager, so the full allowance then shows as left.
int64_t count_of(uint32_t id) {
    auto counts = KzSession::get<KzCountMng>("KzCountMng");
    return counts ? counts->get_count(id) : 0;
}

std::shared_ptr<KzPlayerModel> own_model() {
    auto players = KzSession::get<KzPlayerMng>("KzPlayerMng");
    return players ? players->get_player_owner_model() : nullptr;
}

// A locked feature's alert: its unlock level and the text.
bool refuse_locked(const char* sys, const char* text) {
    // Returns true when the feature is locked and the alert is up, so the caller must stop there.
    if (kz_check_open(kz_sys_id(sys))) return false;
    KzAlert::create(std::to_string(kz_open_value(sys)) + text, ALERT_OK);
    return true;
}

// Does nothing when the session has no scene controller.
void enter_stage(int stage) {
    if (auto scenes = KzSession::get<KzSceneController>(KzSceneController::MEMBER)) scenes->send_enter_stage(stage);
}

}  // namespace

int64_t kz_sys_id(const char* sys) {
    propOpen();  // its load files the SYS_ constants
    return KzIdConst::resolve(sys).value_or(-1);
}

int64_t kz_open_value(const char* sys) {
    const auto* row = propOpen().get(kz_sys_id(sys));
    return row ? row->OpenValue : 0;
}

int64_t kz_own_vip() {
    auto own = own_model();
    return own ? own->get_vip().value_or(0) : 0;
}

int64_t kz_own_level() {
    auto own = own_model();
    return own ? own->get_level().value_or(1) : 1;
}

int64_t kz_exchange_silver() {
    return buy_gold_silver(propBuyGold(), kz_own_level());
}

// The list is built on the first call and kept, so the unlock levels in its texts are those the
// feature table gave at that moment. The order is part of the contract, as positions in it are
// used as page numbers. The sign-in entry has empty functions, and calling an empty std::function
// throws, so test them before use.
const std::vector<KzDayRewardEntry>& KzDayRewardConfig() {
    static const std::vector<KzDayRewardEntry> entries = [] {
        const std::string t = std::to_string(kz_open_value("SYS_TREE_REWARD"));
        const std::string x = std::to_string(kz_open_value("SYS_XINMO"));
        const std::string p = std::to_string(kz_open_value("SYS_PEENTO_FEAST"));
        return std::vector<KzDayRewardEntry>{
            {"tree_button_", "摇钱副本", "dayreward_moneytree", "挑战摇钱树成功可获得大量金币。\n\n进入等级：" + t + "级",
             "大量金币", "进入", tree_enter_callback, tree_left_time_callback},
            {"xinmo_button_", "心魔试炼", "dayreward_xinmo",
             "心魔一出，百魅从生。\n战胜心魔，方能成佛。\n\n进入等级：" + x + "级", "丰厚经验", "进入",
             xinmo_enter_callback, xinmo_left_time_callback},
            {"stone_button_", "点石成金", "dayreward_stonemoney", "", "大量金币", "使用", money_stone_enter_callback,
             stonemoney_left_time_callback},
            {"peach_button_", "蟠桃盛宴", "dayreward_pantaosy",
             "召开蟠桃盛宴，最多可以邀请4名参加，人数越多，收益越高。\n\n开启等级：" + p + "级", "大量金币", "进入",
             peach_enter_callback, peach_left_time_callback},
            {"report_button_", "每日签到", "", "", "", "", {}, {}},
        };
    }();
    return entries;
}

// Positions count from 1, so "tree_button_" gives 1 and "report_button_" gives 5.
std::optional<int> kz_dayreward_entry_index(const std::string& id) {
    const auto& entries = KzDayRewardConfig();
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].Id == id) return static_cast<int>(i + 1);
    return std::nullopt;
}

void tree_enter_callback(KzDayRewardView*) {
    if (refuse_locked("SYS_TREE_REWARD", "级开启摇钱树副本。")) return;
    enter_stage(MONEY_TREE_RES_ID);
}

void xinmo_enter_callback(KzDayRewardView*) {
    if (refuse_locked("SYS_XINMO", "级开启心魔试炼。")) return;
    enter_stage(XINMO_RES_ID);
}

void money_stone_enter_callback(KzDayRewardView* view) {
    if (refuse_locked("SYS_TOUCH_REWARD", "级开启点石成金。")) return;
    // The price of one exchange, given the number already made.
    const int64_t price = get_buy_gold_cost(count_of(CNT_GOLD_TO_SILVER), 1);
    const int64_t silver = kz_exchange_silver();
    // The window the box was asked from may be gone when it is answered.
    std::weak_ptr<KzNode> weak = view ? view->weak_from_this() : std::weak_ptr<KzNode>{};
    // Runs either at once or from the confirmation box. The button is disabled before the request
    // goes out, and the cast back is valid because the weak pointer was taken from a
    // KzDayRewardView.
    auto go_ahead = [weak] {
        if (auto v = std::static_pointer_cast<KzDayRewardView>(weak.lock()); v && v->enter_button_)
            v->enter_button_->set_enable(false);
        if (auto c = kz_dayreward_controller()) c->send_buy_gold(1);
    };
    auto alerts = KzSession::get<KzAlertController>(KzAlertController::MEMBER);
    // An unset flag reads as false, so the box is shown until the player has chosen to skip it.
    if (alerts && alerts->get_noshow_alert("dayreward_buygold").value_or(false)) {
        go_ahead();
        return;
    }
    auto set_flag = [](bool value) {
        if (auto a = KzSession::get<KzAlertController>(KzAlertController::MEMBER))
            a->set_noshow_alert("dayreward_buygold", value);
    };
    // Cancelling also clears the skip flag, so ticking the choice and then cancelling still brings
    // the price question next time.
    KzAlert::create(
        "是否花费 " + std::to_string(price) + " 元宝，换取 " + std::to_string(silver) + " 银币", ALERT_OKCANCEL,
        go_ahead, [set_flag] { set_flag(false); }, std::nullopt, std::nullopt, true, set_flag);
}

void peach_enter_callback(KzDayRewardView*) {
    // Either way in is enough: VIP 1 enters below the unlock level, while VIP 0 there gets the
    // alert.
    if (!kz_check_open(kz_sys_id("SYS_PEENTO_FEAST")) && kz_own_vip() < 1) {
        KzAlert::create(std::to_string(kz_open_value("SYS_PEENTO_FEAST")) + "级开启蟠桃盛宴。", ALERT_OK);
        return;
    }
    if (auto c = kz_dayreward_controller()) {
        // The hub closes before the request; the banquet window opens only when the reply arrives.
        c->close_dayreward_view();
        c->send_banquet_info();
    }
}

// An allowance of 3 with 2 entries made leaves 1. The result is not clamped, so it can fall below
// zero, for instance when row 1 is missing and entries are counted.
int64_t tree_left_time_callback() {
    const auto* row = propMoneyTree().get(1);
    return (row ? row->enter_times(kz_own_vip()) : 0) - count_of(COUNT_CTRL_MONEY_TREE);
}

int64_t xinmo_left_time_callback() {
    const auto* row = propXinmo().get(1);
    return (row ? row->enter_times(kz_own_vip()) : 0) - count_of(COUNT_CTRL_XINMO);
}

int64_t stonemoney_left_time_callback() {
    auto c = kz_dayreward_controller();
    return c ? c->get_buy_gold_lefttime() : 0;
}

// Uses the same two ways in as peach_enter_callback(), with the level compared directly to the
// table's value; a player with neither has 0 left.
int64_t peach_left_time_callback() {
    const int64_t vip = kz_own_vip();
    if (vip < 1 && kz_own_level() < kz_open_value("SYS_PEENTO_FEAST")) return 0;
    return KzDRBanquetDefine::banquet_times(vip) - count_of(COUNT_CTRL_BANQUET);
}

static KzModuleRegistrar registrar("legacy.DayReward.KzDayRewardConfig", [] { return std::any{}; });
