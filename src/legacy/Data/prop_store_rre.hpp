#pragma once
// propStoreRre: the shop schedule, keyed 1 to 5 (loaded, read by nothing).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "src/legacy/Data/KzDataForms.hpp"
#include "src/legacy/Data/KzDataTable.hpp"

struct KzPropStoreRreRow {
    int64_t ID = 0;
    int64_t Type = 0;
    std::vector<std::array<int64_t, 2>> Time;  // {hour, minute}
    int64_t Amount = 0;
};

using KzPropStoreRre = KzDataTable<KzPropStoreRreRow>;
const KzPropStoreRre& propStoreRre();
