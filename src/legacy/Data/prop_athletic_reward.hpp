#pragma once
// The arena's rewards by rank 1 to 20 (keys RANK_1 to RANK_20, module define_athletic_reward).
// Part of the data set; the rank reward reaches the client from the server.
#include <cstdint>

#include "src/legacy/Data/KzDataTable.hpp"

struct KzPropAthleticRewardRow {
    int64_t ID = 0;
    int64_t NumID = 0;  // the rank
    int64_t RewardSilver = 0;
    int64_t RewardXiuwei = 0;
    int64_t SilverRate = 0;
    int64_t XiuweiRate = 0;
};

using KzPropAthleticReward = KzDataTable<KzPropAthleticRewardRow>;

const KzPropAthleticReward& propAthleticReward();
