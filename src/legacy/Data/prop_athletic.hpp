#pragma once
// The offline arena's settings, the single row ATHLETIC_ID_1 (module define_athletic).
#include <cstdint>
#include <string>

#include "src/legacy/Data/KzDataTable.hpp"
#include "src/legacy/Data/KzThresholdList.hpp"

struct KzPropAthleticRow {
    int64_t ID = 0;
    int64_t NumID = 0;
    int64_t EnterLevel = 0;
    KzThresholdList RankToStep;  // {rank limit, step}
    int64_t RecordNum = 0;
    int64_t RankRewardDay = 0;         // the rank reward every this many days
    int64_t RewardHour = 0;            // at this hour
    int64_t ClearCdCostMoney = 0;      // gold per started minute of the remaining cool-down
    int64_t AddTimeCostBaseMoney = 0;  // gold base price of one more challenge
    int64_t BroadcastRank = 0;
    int64_t BroadcastInterval = 0;

    // "领取时间： 每%d天%2d:00:00" with RankRewardDay and RewardHour.
    std::string reward_time_text() const;
    // Gold to clear a remaining cool-down: its started minutes times the price per minute.
    int64_t clear_cd_price(int64_t remaining_seconds) const;
    // Gold of the next challenge bought: (initial count - purchases left + 1) x base price.
    int64_t add_time_price(int64_t initial_count, int64_t purchases_left) const;
};

using KzPropAthletic = KzDataTable<KzPropAthleticRow>;

const KzPropAthletic& propAthletic();
