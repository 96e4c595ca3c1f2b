#pragma once
// propDestinyPrac: the six gaze stages of the star chart (loaded, read by nothing).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "src/legacy/Data/KzDataForms.hpp"
#include "src/legacy/Data/KzDataTable.hpp"

struct KzPropDestinyPracRow {
    int64_t ID = 0;
    int64_t RefreshSilver = 0, RefreshGold = 0;
    int64_t UpRate = 0, BackOneRate = 0, BackTwoRate = 0, BackThreeRate = 0, BackFourRate = 0, AutoRate = 0;
    std::array<std::vector<int64_t>, 6> goods;  // goods0 to goods5
    std::array<int64_t, 6> rate{};              // rate0 to rate5, ten-thousandths
};

using KzPropDestinyPrac = KzDataTable<KzPropDestinyPracRow>;
const KzPropDestinyPrac& propDestinyPrac();
