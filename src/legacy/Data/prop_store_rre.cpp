/*
 * Loads the shop schedule, in which a row joins a shop kind with a list of times and an amount.
 */
#include "src/legacy/Data/prop_store_rre.hpp"

#include "src/legacy/Data/KzDataModule.hpp"

namespace {

KzPropStoreRreRow parse(const KzDataRecord& r, [[maybe_unused]] int64_t key) {
    KzPropStoreRreRow row;
    // The id is the table key; the value read from the ID column below is dropped.
    row.ID = key;
    r.require_int("ID");
    row.Type = r.require_id("Type");
    // A row may list several times. Each must be a pair, so {9, 30} is kept as hour 9, minute 30;
    // an empty list leaves Time empty.
    r.field("Time").for_each([&](const KzDataRecord& t) {
        t.require_array(2);
        row.Time.push_back({t.at(0).as_int(), t.at(1).as_int()});
    });
    row.Amount = r.require_int("Amount");
    return row;
}

const KzDataModuleRegistrar<KzPropStoreRre> reg("prop_store_rre", {"define_store"},
                                                [](const KzDataRecord& d) {
                                                    return KzPropStoreRre::parse(d, parse);
                                                });

}  // namespace

const KzPropStoreRre& propStoreRre() {
    return KzDataModule::require<KzPropStoreRre>("prop_store_rre");
}
