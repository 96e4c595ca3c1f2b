/*
 * Parses the row and answers entries by VIP level; the length checked in parse() is what makes
 * each level a valid index.
 */
#include "src/legacy/Data/KzDailyModeRow.hpp"

#include <string>

#include "platform/engine/base/Assert.hpp"
#include "src/legacy/GlobalDefine.hpp"

int64_t KzDailyModeRow::enter_times(int64_t vip_level) const {
    korin::kzAssert(vip_level >= 0 && vip_level < static_cast<int64_t>(EnterTimes.size()),
                    "VIP level " + std::to_string(vip_level) + " out of range");
    return EnterTimes[static_cast<size_t>(vip_level)];
}

KzDailyModeRow KzDailyModeRow::parse(const KzDataRecord& r) {
    KzDailyModeRow row;
    row.ID = r.require_int("ID");
    row.CoolDownTime = r.require_int_list("CoolDownTime");
    // Requires MAX_VIP_LV + 1 entries because level 0 has one too.
    r.field("EnterTimes").require_array(MAX_VIP_LV + 1);
    row.EnterTimes = r.require_int_list("EnterTimes");
    return row;
}
