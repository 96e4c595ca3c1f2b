#pragma once
// propStoveEngrave: the engrave levels 1 to 50, keyed by level.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "src/legacy/Data/KzDataForms.hpp"
#include "src/legacy/Data/KzDataTable.hpp"

struct KzPropStoveEngraveRow {
    int64_t Lv = 0;
    double Effect = 0;  // per mille of bonus; may be fractional (62.5)
    int64_t Exp = 0;    // experience that completes the level
    int64_t Stone = 0;
};

using KzPropStoveEngrave = KzDataTable<KzPropStoveEngraveRow>;
const KzPropStoveEngrave& propStoveEngrave();
