#pragma once
// The activity window's gifts for cumulative gold paid, in list order (keys 1 to 8). The first
// reward of every row gives back the gold paid.
#include <cstdint>
#include <vector>

#include "src/legacy/Data/KzDataForms.hpp"
#include "src/legacy/Data/KzDataTable.hpp"

struct KzPropActivityPayRow {
    int64_t ID = 0;
    int64_t Gold = 0;  // cumulative gold at which the gift is earned
    std::vector<KzIdCount> Reward;
};

using KzPropActivityPay = KzDataTable<KzPropActivityPayRow>;

const KzPropActivityPay& propActivityPay();
