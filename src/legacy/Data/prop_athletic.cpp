/*
 * Registers the arena constants and the settings row that uses them, serves the table by name, and
 * derives the reward text and the two gold prices from a parsed row.
 */
#include "src/legacy/Data/prop_athletic.hpp"

#include <cstdio>

#include "src/legacy/Data/KzDefineModule.hpp"

namespace {

const KzDefineModuleRegistrar define_reg("define_athletic");

KzPropAthleticRow parse_row(const KzDataRecord& r, int64_t) {
    KzPropAthleticRow a;
    a.ID = r.require_id("ID");
    a.NumID = r.require_int("NumID");
    a.EnterLevel = r.require_int("EnterLevel");
    a.RankToStep = KzThresholdList::parse(r.field("RankToStep"));
    a.RecordNum = r.require_int("RecordNum");
    a.RankRewardDay = r.require_int("RankRewardDay");
    a.RewardHour = r.require_int("RewardHour");
    // Hours count from 0, so midnight is 0 and 24 is refused.
    if (a.RewardHour < 0 || a.RewardHour > 23) r.field("RewardHour").fail("expected an hour 0 to 23");
    a.ClearCdCostMoney = r.require_int("ClearCdCostMoney");
    a.AddTimeCostBaseMoney = r.require_int("AddTimeCostBaseMoney");
    a.BroadcastRank = r.require_int("BroadcastRank");
    a.BroadcastInterval = r.require_int("BroadcastInterval");
    return a;
}

const KzDataModuleRegistrar<KzPropAthletic> reg("prop_athletic", {"define_athletic"},
                                                [](const KzDataRecord& doc) {
                                                    return KzPropAthletic::parse(doc, parse_row);
                                                });

}  // namespace

const KzPropAthletic& propAthletic() {
    return KzDataModule::require<KzPropAthletic>("prop_athletic");
}

std::string KzPropAthleticRow::reward_time_text() const {
    char buf[96];
    // The casts match %d, which takes an int. %2d pads with a space, so hour 9 prints as "
    // 9:00:00".
    std::snprintf(buf, sizeof buf, "领取时间： 每%d天%2d:00:00", static_cast<int>(RankRewardDay),
                  static_cast<int>(RewardHour));
    return buf;
}

// Adding 59 before the integer division rounds up: 61 seconds give 120 / 60 = 2 minutes, 60 give
// 1. Zero or negative time costs nothing.
int64_t KzPropAthleticRow::clear_cd_price(int64_t remaining_seconds) const {
    if (remaining_seconds <= 0) return 0;
    return (remaining_seconds + 59) / 60 * ClearCdCostMoney;
}

// The price grows linearly: with an initial count of 5, 5 left costs one base price and 3 left
// costs three.
int64_t KzPropAthleticRow::add_time_price(int64_t initial_count, int64_t purchases_left) const {
    return (initial_count - purchases_left + 1) * AddTimeCostBaseMoney;
}
