#pragma once
// propStoneCost: the price of a gem of each level (1 to 20) in a hole, keyed by gem level.
#include <array>
#include <cstdint>
#include <optional>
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

// The price of getting gem `gem_id` into a hole (by inlay or by upgrade): the row of the gem's
// level, in silver when its Silver is above 0, else in gold.
struct KzStonePrice {
    bool silver = true;
    int64_t amount = 0;
};
// Nothing for a level without a row (the level above the highest gem).
std::optional<KzStonePrice> stone_price(const KzPropStoneCost& table, int64_t gem_id);
