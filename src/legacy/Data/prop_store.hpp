#pragma once
// propStore: the goods of the shops, keyed by goods id (the shop manager looks at 1 to 1000).
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "src/legacy/Data/KzDataForms.hpp"
#include "src/legacy/Data/KzDataTable.hpp"

struct KzPropStoreRow {
    int64_t ID = 0;
    int64_t Type = 0;  // shop kind, an S_ constant
    int64_t ItemID = 0;
    int64_t ItemNumber = 0;
    int64_t SilverPrice = 0, GoldPrice = 0, BindGoldPrice = 0;
    std::optional<KzIdCount> Exchange;  // price paid in items; nothing for an empty list
    int64_t TotalLimit = 0;
    std::array<int64_t, 2> Condition{};
    int64_t BuyTimes = 0;  // negative: unlimited
    int64_t Probability = 0;
};

using KzPropStore = KzDataTable<KzPropStoreRow>;
const KzPropStore& propStore();
