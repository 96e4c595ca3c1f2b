#include "src/legacy/Data/prop_stove_engrave.hpp"

#include "src/legacy/Data/KzDataModule.hpp"

namespace {

KzPropStoveEngraveRow parse(const KzDataRecord& r, [[maybe_unused]] int64_t key) {
    KzPropStoveEngraveRow row;
    row.Lv = key;
    r.require_int("Lv");
    row.Effect = r.require_number("Effect");
    row.Exp = r.require_int("Exp");
    row.Stone = r.require_int("Stone");
    return row;
}

const KzDataModuleRegistrar<KzPropStoveEngrave> reg("prop_stove_engrave", {}, [](const KzDataRecord& d) {
    return KzPropStoveEngrave::parse(d, parse);
});

}  // namespace

const KzPropStoveEngrave& propStoveEngrave() {
    return KzDataModule::require<KzPropStoveEngrave>("prop_stove_engrave");
}
