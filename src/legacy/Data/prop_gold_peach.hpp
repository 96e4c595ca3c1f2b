#pragma once
// The banquet's silver harvest by player level: for the host (Silver_) and for a guest (Join_)
// at banquet level 1 to 5.
#include <cstdint>

#include "src/legacy/Data/KzDataTable.hpp"

struct KzPropGoldPeachRow {
    int64_t Lv = 0;
    int64_t Silver_1 = 0, Silver_2 = 0, Silver_3 = 0, Silver_4 = 0, Silver_5 = 0;
    int64_t Join_1 = 0, Join_2 = 0, Join_3 = 0, Join_4 = 0, Join_5 = 0;

    // By banquet level 1 to 5.
    int64_t silver(int64_t banquet_level) const;
    int64_t join(int64_t banquet_level) const;
};

using KzPropGoldPeach = KzDataTable<KzPropGoldPeachRow>;

const KzPropGoldPeach& propGoldPeach();
