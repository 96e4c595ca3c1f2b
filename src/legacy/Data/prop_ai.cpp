/*
 * Registers the define_ai constants and the AI level table that depends on them, then serves the
 * table by name. Each row is checked against its key and its two rates against their range.
 */
#include "src/legacy/Data/prop_ai.hpp"

#include "src/legacy/Data/KzDefineModule.hpp"

namespace {

const KzDefineModuleRegistrar define_reg("define_ai");

// Both ends are allowed: 0 and 100 pass, 101 is reported on the field itself.
int64_t percent(const KzDataRecord& r, const char* key) {
    const int64_t v = r.require_int(key);
    if (v < 0 || v > 100) r.field(key).fail("expected a percentage 0 to 100");
    return v;
}

KzPropAiRow parse_row(const KzDataRecord& r, int64_t key) {
    KzPropAiRow a;
    a.ID = r.field("ID").as_key();
    // Rows are looked up by key, so a differing ID would name another level.
    if (a.ID != key) r.field("ID").fail("differs from the row's key");
    a.NumID = r.require_int("NumID");
    a.UnderattackTime = r.require_int("UnderattackTime");
    a.PreAttackTime = r.require_int("PreAttackTime");
    a.PostAttackTime = r.require_int("PostAttackTime");
    a.AlertDistance = r.require_number("AlertDistance");
    a.BroadwiseRate = percent(r, "BroadwiseRate");
    a.RoundBackRate = percent(r, "RoundBackRate");
    return a;
}

const KzDataModuleRegistrar<KzPropAi> reg("prop_ai", {"define_ai"}, [](const KzDataRecord& doc) {
    return KzPropAi::parse(doc, parse_row);
});

}  // namespace

const KzPropAi& propAi() {
    return KzDataModule::require<KzPropAi>("prop_ai");
}
