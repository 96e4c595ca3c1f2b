#pragma once
// The PvP realm ranks (from 1): realm name, points needed and rewards. There is no third
// reward column.
#include <cstdint>
#include <optional>
#include <string>

#include "src/legacy/Data/KzDataTable.hpp"

struct KzPropPkLevelRow {
    int64_t Id = 0;
    std::string Level;  // realm name
    int64_t XinfaNeed = 0;
    int64_t Reward_1 = 0;
    int64_t Reward_2 = 0;
    std::optional<int64_t> Reward_4;  // silver of the realm's daily reward

    // The daily reward's silver; 1 when the row has none.
    int64_t daily_reward_silver() const { return Reward_4.value_or(1); }
};

using KzPropPkLevel = KzDataTable<KzPropPkLevelRow>;

const KzPropPkLevel& propPkLevel();
