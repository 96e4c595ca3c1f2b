/*
 * Copies each gaze stage's costs, rates and six goods lists into a row, and registers the parser
 * under the name the accessor looks up. The row is keyed by the table key.
 */
#include "src/legacy/Data/prop_destiny_prac.hpp"

#include "src/legacy/Data/KzDataModule.hpp"

namespace {

KzPropDestinyPracRow parse(const KzDataRecord& r, [[maybe_unused]] int64_t key) {
    KzPropDestinyPracRow row;
    row.ID = key;
    // Read for its check alone; the value is not kept.
    r.require_int("ID");
    row.RefreshSilver = r.require_int("RefreshSilver");
    row.RefreshGold = r.require_int("RefreshGold");
    row.UpRate = r.require_int("UpRate");
    row.BackOneRate = r.require_int("BackOneRate");
    row.BackTwoRate = r.require_int("BackTwoRate");
    row.BackThreeRate = r.require_int("BackThreeRate");
    row.BackFourRate = r.require_int("BackFourRate");
    row.AutoRate = r.require_int("AutoRate");
    // The column names are built from the index, so goods[i] and rate[i] stay a pair: i = 2 reads
    // goods2 and rate2.
    for (size_t i = 0; i < 6; ++i) {
        row.goods[i] = r.require_id_list("goods" + std::to_string(i));
        row.rate[i] = r.require_int("rate" + std::to_string(i));
    }
    return row;
}

const KzDataModuleRegistrar<KzPropDestinyPrac> reg("prop_destiny_prac", {"define_item"},
                                                   [](const KzDataRecord& d) {
                                                       return KzPropDestinyPrac::parse(d, parse);
                                                   });

}  // namespace

const KzPropDestinyPrac& propDestinyPrac() {
    return KzDataModule::require<KzPropDestinyPrac>("prop_destiny_prac");
}
