#pragma once
// The single row of a daily battle mode (money tree, heart-demon trial): cool-downs, which are
// the server's, and the entries a day by VIP level 0 to 15.
#include <cstdint>
#include <vector>

#include "src/legacy/Data/KzDataRecord.hpp"

struct KzDailyModeRow {
    int64_t ID = 0;
    std::vector<int64_t> CoolDownTime;  // indexed from 0
    std::vector<int64_t> EnterTimes;    // indexed by VIP level, sixteen entries

    // Entries a day at a VIP level.
    int64_t enter_times(int64_t vip_level) const;

    // Reads a row; EnterTimes must hold one entry per VIP level.
    static KzDailyModeRow parse(const KzDataRecord& r);
};
