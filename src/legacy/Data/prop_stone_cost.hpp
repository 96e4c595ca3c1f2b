#pragma once
// propStoneCost: the price of a gem of each level (1 to 20) in a hole, keyed by gem level.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "src/legacy/Data/KzDataForms.hpp"
#include "src/legacy/Data/KzDataTable.hpp"

struct KzPropStoneCostRow {
    int64_t LV = 0;
    int64_t Silver = 0;
    int64_t Gold = 0;
};

using KzPropStoneCost = KzDataTable<KzPropStoneCostRow>;
const KzPropStoneCost& propStoneCost();
