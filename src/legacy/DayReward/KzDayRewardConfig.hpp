#pragma once
// The daily-rewards hub's five entries in the order the window shows them (money-tree stage,
// heart-demon trial, gold-to-silver exchange, peach banquet, daily sign-in), each with its page
// texts, its enter action and its rule for today's remaining uses. The texts name the unlock
// levels of the feature table and are composed once, when the list is first asked for.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class KzDayRewardView;

struct KzDayRewardEntry {
    std::string Id;
    std::string Name;
    std::string Logobg;
    std::string descMsg;
    std::string RewStr;
    std::string ButtonName;
    std::function<void(KzDayRewardView*)> EnterCallback;
    std::function<int64_t()> LeftTimeFunc;
};

const std::vector<KzDayRewardEntry>& KzDayRewardConfig();
// The entry's position in the list (from 1), by its Id; nothing for an unknown Id.
std::optional<int> kz_dayreward_entry_index(const std::string& id);

// A feature's SYS_ id, -1 for an unknown name.
int64_t kz_sys_id(const char* sys);
// The unlock level of a feature (its OpenValue), 0 without a row.
int64_t kz_open_value(const char* sys);

// The enter actions and remaining-use rules of the entries.
void tree_enter_callback(KzDayRewardView* view);
void xinmo_enter_callback(KzDayRewardView* view);
void money_stone_enter_callback(KzDayRewardView* view);
void peach_enter_callback(KzDayRewardView* view);
int64_t tree_left_time_callback();
int64_t xinmo_left_time_callback();
int64_t stonemoney_left_time_callback();
int64_t peach_left_time_callback();

// The own character's VIP level and level (0 and 1 without a character).
int64_t kz_own_vip();
int64_t kz_own_level();
// The silver one exchange gives at the own level.
int64_t kz_exchange_silver();
