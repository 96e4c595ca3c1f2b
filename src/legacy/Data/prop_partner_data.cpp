/*
 * Reads the battle settings of each combatant into a row and publishes the table through
 * propPartnerData(). Columns are copied as they stand, apart from the spawn animation number,
 * which is range-checked while loading so that users of the table can rely on it.
 */
#include "src/legacy/Data/prop_partner_data.hpp"

#include "src/legacy/Data/KzDataModule.hpp"

namespace {

KzPropPartnerDataRow parse(const KzDataRecord& r, int64_t key) {
    KzPropPartnerDataRow row;
    row.ID = key;
    r.require_id("ID");
    row.Level = r.require_int("Level");
    row.NumID = r.require_int("NumID");
    row.Name = r.require_string("Name");
    row.ProtectedTime = r.require_number("ProtectedTime");
    // The record yields 64-bit integers while the row holds this code, like the other casts below,
    // as an int, so table values must fit in an int.
    row.SelectTargetType = static_cast<int>(r.require_int("SelectTargetType"));
    row.AITreeId = static_cast<int>(r.require_int("AITreeId"));
    row.CanUseSkill = r.require_bool("CanUseSkill");
    row.BossAIInterval = r.require_number("BossAIInterval");
    row.BossAIHp = r.require_number("BossAIHp");
    row.BornType = static_cast<int>(r.require_int("BornType"));
    row.BornResource = static_cast<int>(r.require_int("BornResource"));
    // Both ends are allowed: 1 and 3 pass, 0 and 4 are rejected. The test does not look at
    // BornType, so a row that shows no spawn effect still needs a valid number.
    if (row.BornResource < 1 || row.BornResource > 3)
        r.field("BornResource").fail("spawn animation must be 1 to 3");
    row.AttackedLimit = r.require_int("AttackedLimit");
    row.OutStage = r.require_int("OutStage");
    row.SpeekWord = r.require_string("SpeekWord");
    row.SkillLevel = r.require_int("SkillLevel");
    row.XieAttack = r.require_bool("XieAttack");
    row.SkillCostEnabled = r.require_bool("SkillCostEnabled");
    row.CanMove = r.require_bool("CanMove");
    row.SpeedChange = r.require_int("SpeedChange");
    return row;
}

const KzDataModuleRegistrar<KzPropPartnerData> reg("prop_partner_data", {"define_mon_partner"},
                                                   [](const KzDataRecord& d) {
                                                       return KzPropPartnerData::parse(d, parse);
                                                   });

}  // namespace

const KzPropPartnerData& propPartnerData() {
    return KzDataModule::require<KzPropPartnerData>("prop_partner_data");
}
