/*
 * Registers the banquet constants and settings, and serves the settings by name. Parsing turns
 * number-keyed objects into maps and demands a factor for 0 to 4 guests, which the later factor
 * lookup relies on.
 */
#include "src/legacy/Data/prop_banquet.hpp"

#include "platform/engine/base/Assert.hpp"
#include "src/legacy/Data/KzDefineModule.hpp"

namespace {

const KzDefineModuleRegistrar define_reg("define_banquet");

// Lists indexed by number, written as objects {"1": 90, ...}.
template <class V, class Read>
std::map<int64_t, V> indexed(const KzDataRecord& obj, Read read) {
    std::map<int64_t, V> out;
    obj.require_object().for_each_member(
        [&](const std::string& key, const KzDataRecord& v) { out[KzDataRecord::key_of(key, v)] = read(v); });
    return out;
}

KzPropBanquetRow parse_row(const KzDataRecord& r, int64_t) {
    KzPropBanquetRow b;
    b.ID = r.require_id("ID");
    b.NumID = r.require_int("NumID");
    b.RefreshGold = r.require_int("RefreshGold");
    b.OpenGold = r.require_int("OpenGold");
    b.OpenCountDown = r.require_int("OpenCountDown");
    b.ParticipateCooldown = r.require_int("ParticipateCooldown");
    b.RefreshRate =
        indexed<int64_t>(r.field("RefreshRate"), [](const KzDataRecord& v) { return v.as_int(); });
    b.ExtraFactor =
        indexed<double>(r.field("ExtraFactor"), [](const KzDataRecord& v) { return v.as_number(); });
    // Zero guests needs a factor too. Checking here makes a gap surface at load rather than when a
    // banquet is harvested.
    for (int64_t guests = 0; guests <= 4; ++guests)
        if (!b.ExtraFactor.count(guests))
            r.field("ExtraFactor").fail("missing the factor of " + std::to_string(guests) + " guests");
    b.LevelContent = r.require_string_list("LevelContent");
    return b;
}

const KzDataModuleRegistrar<KzPropBanquet> reg("prop_banquet", {"define_banquet"},
                                               [](const KzDataRecord& doc) {
                                                   return KzPropBanquet::parse(doc, parse_row);
                                               });

}  // namespace

const KzPropBanquet& propBanquet() {
    return KzDataModule::require<KzPropBanquet>("prop_banquet");
}

double KzPropBanquetRow::extra_factor(int64_t guests) const {
    auto it = ExtraFactor.find(guests);
    // Parsed rows hold 0 to 4, so this concerns counts outside that range, such as 5, unless the
    // data lists them.
    korin::kzAssert(it != ExtraFactor.end(), "no banquet factor for " + std::to_string(guests) + " guests");
    return it->second;
}
