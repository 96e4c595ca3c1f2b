#pragma once
// propOpen: the level or finished main quest at which each feature unlocks, keyed by SYS_ id.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "src/legacy/Data/KzDataForms.hpp"
#include "src/legacy/Data/KzDataTable.hpp"

struct KzPropOpenRow {
    int64_t ID = 0;
    int64_t NumID = 0;
    std::string OpenType;  // "level" or "quest"
    int64_t OpenValue = 0;

    // Open at `level` with main quests up to `finished_quest` finished.
    bool is_open(int64_t level, int64_t finished_quest) const {
        return OpenType == "quest" ? OpenValue <= finished_quest : OpenValue <= level;
    }
};

using KzPropOpen = KzDataTable<KzPropOpenRow>;
const KzPropOpen& propOpen();
