#pragma once
// propDestiny: the fate orbs, keyed by the orb's item id.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "src/legacy/Data/KzDataForms.hpp"
#include "src/legacy/Data/KzDataTable.hpp"

struct KzPropDestinyRow {
    int64_t ID = 0;
    std::string Name;
    int64_t Color = 0;               // grade; 0 an experience orb
    std::vector<KzBonus> DestParam;  // entry L - 1 is the bonus at orb level L (ten entries)
    int64_t UpExp = 0;               // experience of level L to L + 1: 2^(L - 1) * UpExp
    int64_t SelfExp = 0;
    int64_t ResID = 0;
};

using KzPropDestiny = KzDataTable<KzPropDestinyRow>;
const KzPropDestiny& propDestiny();
