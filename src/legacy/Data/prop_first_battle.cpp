/*
 * Reads the opening battle's combatants, one row of fixed fighting values per id, and registers
 * the table under the name the accessor requests. The values are stored as read, with no scaling
 * or range check here.
 */
#include "src/legacy/Data/prop_first_battle.hpp"

#include "src/legacy/Data/KzDataModule.hpp"

namespace {

KzPropFirstBattleRow parse(const KzDataRecord& r, int64_t key) {
    KzPropFirstBattleRow row;
    row.ID = key;
    // The column is read but its result dropped; row.ID is the table key, so lookups and the
    // stored ID agree.
    r.require_id("ID");
    row.Name = r.require_string("Name");
    row.Hp = r.require_int("Hp");
    row.MELEE_ATK = r.require_int("MELEE_ATK");
    row.MELEE_DEF = r.require_int("MELEE_DEF");
    row.MAGIC_ATK = r.require_int("MAGIC_ATK");
    row.MAGIC_DEF = r.require_int("MAGIC_DEF");
    row.CRITICAL = r.require_int("CRITICAL");
    row.CRITICAL_DEF = r.require_int("CRITICAL_DEF");
    row.CRITICAL_ATK = r.require_int("CRITICAL_ATK");
    row.SUNDER_ARMOR = r.require_int("SUNDER_ARMOR");
    row.AVOID_INJURY = r.require_int("AVOID_INJURY");
    return row;
}

// This static registers the parser during static initialization; its table name must match the one
// in propFirstBattle().
const KzDataModuleRegistrar<KzPropFirstBattle> reg("prop_first_battle", {"define_mon_partner"},
                                                   [](const KzDataRecord& d) {
                                                       return KzPropFirstBattle::parse(d, parse);
                                                   });

}  // namespace

const KzPropFirstBattle& propFirstBattle() {
    return KzDataModule::require<KzPropFirstBattle>("prop_first_battle");
}
