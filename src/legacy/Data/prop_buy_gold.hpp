#pragma once
// The silver one gold-to-silver exchange gives, by player level 1 to 200.
#include <cstdint>

#include "src/legacy/Data/KzDataTable.hpp"

struct KzPropBuyGoldRow {
    int64_t Lv = 0;
    int64_t Silver = 0;
};

using KzPropBuyGold = KzDataTable<KzPropBuyGoldRow>;

const KzPropBuyGold& propBuyGold();

// The exchange's silver at a level; a level without a row is offered the level-20 amount.
int64_t buy_gold_silver(const KzPropBuyGold& table, int64_t level);
