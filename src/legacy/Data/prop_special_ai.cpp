/*
 * Registers both the constants module "define_special_ai" and the boss behaviour table that lists
 * it. Each row gathers its conditions and actions from nested lists, whose entries are checked for
 * length before they are unpacked by position.
 */
#include "src/legacy/Data/prop_special_ai.hpp"

#include "src/legacy/Data/KzDefineModule.hpp"

namespace {

// Objects at this level are initialised in order of definition, so this registration runs before
// that of the table.
const KzDefineModuleRegistrar define_reg("define_special_ai");

KzPropSpecialAiRow parse_row(const KzDataRecord& r, int64_t key) {
    KzPropSpecialAiRow a;
    a.ID = r.field("ID").as_key();
    if (a.ID != key) r.field("ID").fail("differs from the row's key");
    a.NumberID = r.require_int("NumberID");
    r.field("Condition").require_array().for_each([&](const KzDataRecord& e) {
        // A condition is a kind followed by two numbers, in that order.
        e.require_array(3);
        a.Condition.push_back({e.at(0).as_string(), e.at(1).as_number(), e.at(2).as_number()});
    });
    r.field("Action").require_array().for_each([&](const KzDataRecord& e) {
        // An action is a pair: its kind, then one nested list holding the numbers.
        e.require_array(2);
        a.Action.push_back({e.at(0).as_string(), e.at(1).as_number_list()});
    });
    a.Cnt = r.require_number("Cnt");
    a.Interval = r.require_number("Interval");
    return a;
}

const KzDataModuleRegistrar<KzPropSpecialAi> reg("prop_special_ai", {"define_special_ai"},
                                                 [](const KzDataRecord& doc) {
                                                     return KzPropSpecialAi::parse(doc, parse_row);
                                                 });

}  // namespace

const KzPropSpecialAi& propSpecialAi() {
    return KzDataModule::require<KzPropSpecialAi>("prop_special_ai");
}
