/*
 * Reads each combatant's looks and skill choices into a row and registers the table for the
 * accessor. Skill selection is stored as distance bands, each with its own weighted choices, while
 * LieDownSkill is a single list of choices without a distance.
 */
#include "src/legacy/Data/prop_mon_partner.hpp"

#include "src/legacy/Data/KzDataModule.hpp"

namespace {

KzPropMonPartnerRow parse(const KzDataRecord& r, int64_t key) {
    KzPropMonPartnerRow row;
    row.ID = key;
    r.require_id("ID");
    row.Name = r.require_string("Name");
    row.ResId = r.require_int("ResId");
    row.Type = static_cast<int>(r.require_int("Type"));
    if (row.Type < 0 || row.Type > 2) r.field("Type").fail("role type must be 0, 1 or 2");
    row.Scale = r.require_number("Scale");
    row.Level = r.require_int("Level");
    row.AiId = r.require_id("AiId");
    row.AiAttackRate = r.require_int("AiAttackRate");
    row.Skill = r.require_int_list("Skill");
    // Bands are appended in file order; nothing here sorts them by distance.
    r.field("SelectSkillList").for_each([&](const KzDataRecord& band) {
        // Element 0 of a band is its distance, so the choices are read from index 1.
        row.SelectSkillList.push_back({band.at(0).as_number(), KzDataForms::weighted_choices(band, 1)});
    });
    row.LieDownSkill = KzDataForms::weighted_choices(r.field("LieDownSkill"));
    return row;
}

const KzDataModuleRegistrar<KzPropMonPartner> reg("prop_mon_partner", {"define_mon_partner"},
                                                  [](const KzDataRecord& d) {
                                                      return KzPropMonPartner::parse(d, parse);
                                                  });

}  // namespace

const KzPropMonPartner& propMonPartner() {
    return KzDataModule::require<KzPropMonPartner>("prop_mon_partner");
}
