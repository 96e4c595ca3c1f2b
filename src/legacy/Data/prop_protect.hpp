#pragma once
// The escort reward in silver by player level, for the current envoy 1 to 5.
#include <cstdint>

#include "src/legacy/Data/KzDataTable.hpp"

struct KzPropProtectRow {
    int64_t Lv = 0;
    int64_t Silver_1 = 0, Silver_2 = 0, Silver_3 = 0, Silver_4 = 0, Silver_5 = 0;

    // By envoy 1 to 5.
    int64_t silver(int64_t envoy) const;
};

using KzPropProtect = KzDataTable<KzPropProtectRow>;

const KzPropProtect& propProtect();
