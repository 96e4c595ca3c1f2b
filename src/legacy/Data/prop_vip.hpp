#pragma once
// VIP levels 0 to 15: the cumulative gold that reaches each level and its daily allowances.
#include <cstdint>
#include <optional>
#include <string>

#include "src/legacy/Data/KzDataTable.hpp"
#include "src/legacy/GlobalDefine.hpp"  // MAX_VIP_LV

struct KzPropVipRow {
    int64_t VipLevel = 0;
    int64_t NeedYB = 0;           // cumulative gold paid
    int64_t PracticeMaxTime = 0;  // hours
    int64_t GoldTreesTime = 0;
    int64_t BuyGoldTime = 0;
    int64_t BanquetTime = 0;
    int64_t JingyingTime = 0;   // daily cap on bought attempts: elite stages
    int64_t MowangTime = 0;     // demon-king stages
    int64_t TangShengTime = 0;  // defend-Tang-Seng stages
    int64_t QiShiErTime = 0;    // seventy-two-transformations stages
    int64_t SpiritTime = 0;
    int64_t DailyTaskTime = 0;
    std::string DailySignGoods;
};

using KzPropVip = KzDataTable<KzPropVipRow>;

// Loading refuses a table that is not exactly the levels 0 to MAX_VIP_LV.
const KzPropVip& propVip();

// Gold still needed to the next level; 0 at the top level.
int64_t vip_gold_needed(const KzPropVip& vip, int64_t level, int64_t pay_gold);
// Progress from the own level towards the next, in percent; 100 at the top level.
double vip_progress_percent(const KzPropVip& vip, int64_t level, int64_t pay_gold);
// The offline-practice cap in seconds.
int64_t vip_practice_cap_seconds(const KzPropVip& vip, int64_t level);
// The day's cap on bought extra attempts at a stage kind; nothing for kinds without one.
std::optional<int64_t> vip_buy_cap(const KzPropVip& vip, int64_t level, int64_t stage_type);
