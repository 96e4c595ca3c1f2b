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

// A bonus as shown: Effect / 10 in its shortest decimal form (at most 14 significant digits)
// and " %": 10 -> "1 %", 62.5 -> "6.25 %".
std::string engrave_bonus_text(double effect);
// The row of the next engrave level: level + 1, or the level itself at the top level (whose
// next bonus is its own). Nothing for a level without a row.
const KzPropStoveEngraveRow* engrave_next_row(const KzPropStoveEngrave& table, int64_t level);
