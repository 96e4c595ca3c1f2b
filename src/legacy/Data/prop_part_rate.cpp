/*
 * Loads a table of decimal factors, one row per key, and returns it by module name. Parsing is a
 * plain column-by-column copy.
 */
#include "src/legacy/Data/prop_part_rate.hpp"

#include "src/legacy/Data/KzDataModule.hpp"

namespace {

KzPropPartRateRow parse(const KzDataRecord& r, [[maybe_unused]] int64_t key) {
    KzPropPartRateRow row;
    row.ID = key;
    // The column has to be present, but its value is dropped: the table key supplies row.ID.
    r.require_id("ID");
    // The factors are read as numbers rather than integers, so a fraction such as 0.5 is kept.
    row.MAX_HP = r.require_number("MAX_HP");
    row.MELEE_ATK = r.require_number("MELEE_ATK");
    row.MELEE_DEF = r.require_number("MELEE_DEF");
    row.MAGIC_ATK = r.require_number("MAGIC_ATK");
    row.MAGIC_DEF = r.require_number("MAGIC_DEF");
    row.PARRY_LEVEL = r.require_number("PARRY_LEVEL");
    row.CRITICAL_LEVEL = r.require_number("CRITICAL_LEVEL");
    row.BLOCK_LEVEL = r.require_number("BLOCK_LEVEL");
    row.HIT_LEVEL = r.require_number("HIT_LEVEL");
    row.IGNORE_LEVEL = r.require_number("IGNORE_LEVEL");
    return row;
}

const KzDataModuleRegistrar<KzPropPartRate> reg("prop_part_rate", {"define_ik"}, [](const KzDataRecord& d) {
    return KzPropPartRate::parse(d, parse);
});

}  // namespace

const KzPropPartRate& propPartRate() {
    return KzDataModule::require<KzPropPartRate>("prop_part_rate");
}
