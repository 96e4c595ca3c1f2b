#pragma once
// propDailyTask: daily-quest rewards per player level (from 50); entry n is the n-th quest of the day.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "src/legacy/Data/KzDataForms.hpp"
#include "src/legacy/Data/KzDataTable.hpp"

struct KzPropDailyTaskRow {
    int64_t Level = 0;
    std::array<int64_t, 10> Experience{};
    std::array<int64_t, 10> Silver{};
};

using KzPropDailyTask = KzDataTable<KzPropDailyTaskRow>;
const KzPropDailyTask& propDailyTask();
