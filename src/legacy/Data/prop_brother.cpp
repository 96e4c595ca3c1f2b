/*
 * Registers and serves the companion table. The row's key becomes its ID, while its AI level and
 * combatant are read as ids that depend on the constants of the two modules named at registration.
 */
#include "src/legacy/Data/prop_brother.hpp"

#include "src/legacy/Data/KzDataModule.hpp"

namespace {

KzPropBrotherRow parse(const KzDataRecord& r, int64_t key) {
    KzPropBrotherRow row;
    row.ID = key;
    // Called for its check alone; the value is dropped because the key already supplies the ID.
    r.require_id("ID");
    row.Name = r.require_string("Name");
    row.Param = r.require_number("Param");
    row.AiLevel = r.require_id("AiLevel");
    row.AiName = r.require_string("AiName");
    row.CostGold = r.require_int("CostGold");
    row.Icon = r.require_string("Icon");
    row.MonPartner = r.require_id("MonPartner");
    row.AiAttackRate = r.require_int("AiAttackRate");
    return row;
}

// define_ai belongs to the battle engine's AI tables; AiLevel resolves once it is there.
const KzDataModuleRegistrar<KzPropBrother> reg("prop_brother", {"?define_ai", "define_mon_partner"},
                                               [](const KzDataRecord& d) {
                                                   return KzPropBrother::parse(d, parse);
                                               });

}  // namespace

const KzPropBrother& propBrother() {
    return KzDataModule::require<KzPropBrother>("prop_brother");
}
