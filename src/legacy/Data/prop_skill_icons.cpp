/*
 * Loads four icon names per row into a map and serves the table by module name.
 */
#include "src/legacy/Data/prop_skill_icons.hpp"

#include "src/legacy/Data/KzDataModule.hpp"

namespace {

KzSkillIconsRow parse(const KzDataRecord& r, int64_t) {
    KzSkillIconsRow row;
    // The same text is the column name and the map key, so lookups must use the string "310", not
    // a number.
    for (const char* symbol : {"310", "320", "330", "340"}) row.icons[symbol] = r.require_string(symbol);
    return row;
}

const KzDataModuleRegistrar<KzPropSkillIcons> reg("prop_skill_icons", {}, [](const KzDataRecord& d) {
    return KzPropSkillIcons::parse(d, parse);
});

}  // namespace

const KzPropSkillIcons& prop_skill_icons() {
    return KzDataModule::require<KzPropSkillIcons>("prop_skill_icons");
}
