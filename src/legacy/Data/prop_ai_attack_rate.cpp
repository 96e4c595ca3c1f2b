/*
 * Registers and serves the table of attack and random-move switching. Each row's number must equal
 * its key, and both of its rate pairs go through one range check.
 */
#include "src/legacy/Data/prop_ai_attack_rate.hpp"

#include "src/legacy/Data/KzDataModule.hpp"

namespace {

// The priority lists a pair may name (the normal tree has two).
constexpr int64_t kPriorLists = 2;

// Reads a two-element array as list number, then percent: [2, 30] gives index 2 and rate 30, while
// [3, 30] is reported on its first element.
KzAIChangeRate change_rate(const KzDataRecord& r, const char* key) {
    const KzDataRecord pair = r.field(key);
    // The length is checked first because both positions are read next.
    pair.require_array(2);
    KzAIChangeRate c{pair.at(0).as_int(), pair.at(1).as_int()};
    if (c.index < 1 || c.index > kPriorLists) pair.at(0).fail("expected a priority list number 1 or 2");
    if (c.rate < 0 || c.rate > 100) pair.at(1).fail("expected a percentage 0 to 100");
    return c;
}

KzPropAiAttackRateRow parse_row(const KzDataRecord& r, int64_t key) {
    KzPropAiAttackRateRow a;
    a.Id = r.require_int("Id");
    if (a.Id != key) r.field("Id").fail("differs from the row's key");
    a.ChangeRateAfterAttack = change_rate(r, "ChangeRateAfterAttack");
    a.ChangeRateAfterRandomMove = change_rate(r, "ChangeRateAfterRandomMove");
    a.FirstRandomMove = r.require_int("FirstRandomMove");
    return a;
}

const KzDataModuleRegistrar<KzPropAiAttackRate> reg("prop_ai_attack_rate", {}, [](const KzDataRecord& doc) {
    return KzPropAiAttackRate::parse(doc, parse_row);
});

}  // namespace

const KzPropAiAttackRate& propAiAttackRate() {
    return KzDataModule::require<KzPropAiAttackRate>("prop_ai_attack_rate");
}
