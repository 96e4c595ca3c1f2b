#pragma once
// Offline-practice experience per whole minute, by player level.
#include <cstdint>

#include "src/legacy/Data/KzDataTable.hpp"

struct KzPropPracticeRow {
    int64_t LV = 0;
    int64_t PracticeMinExp = 0;
};

using KzPropPractice = KzDataTable<KzPropPracticeRow>;

const KzPropPractice& propPractice();
