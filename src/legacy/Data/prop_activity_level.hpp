#pragma once
// The activity window's level gifts, in list order (keys 1 to 11).
#include <cstdint>
#include <vector>

#include "src/legacy/Data/KzDataForms.hpp"
#include "src/legacy/Data/KzDataTable.hpp"

struct KzPropActivityLevelRow {
    int64_t ID = 0;
    int64_t Level = 0;  // player level of the gift
    std::vector<KzIdCount> Reward;
};

using KzPropActivityLevel = KzDataTable<KzPropActivityLevelRow>;

const KzPropActivityLevel& propActivityLevel();
