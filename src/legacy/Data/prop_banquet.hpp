#pragma once
// The banquet's settings, the single row BANQUET_ID_1 (module define_banquet).
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "src/legacy/Data/KzDataTable.hpp"

struct KzPropBanquetRow {
    int64_t ID = 0;
    int64_t NumID = 0;
    int64_t RefreshGold = 0;                 // gold change of one refresh (negative: a cost)
    int64_t OpenGold = 0;                    // gold change of opening a banquet
    int64_t OpenCountDown = 0;               // seconds
    int64_t ParticipateCooldown = 0;         // seconds
    std::map<int64_t, int64_t> RefreshRate;  // by banquet level 1 to 4
    std::map<int64_t, double> ExtraFactor;   // harvest factor by number of guests 0 to 4
    std::vector<std::string> LevelContent;   // banquet levels 1 to 5

    // The harvest factor for a number of guests.
    double extra_factor(int64_t guests) const;
};

using KzPropBanquet = KzDataTable<KzPropBanquetRow>;

const KzPropBanquet& propBanquet();
