/*
 * Builds the table of unlock conditions and serves it under the module name that the registrar and
 * the accessor share.
 */
#include "src/legacy/Data/prop_open.hpp"

#include "src/legacy/Data/KzDataModule.hpp"

namespace {

KzPropOpenRow parse(const KzDataRecord& r, [[maybe_unused]] int64_t key) {
    KzPropOpenRow row;
    row.ID = key;
    r.require_id("ID");
    row.NumID = r.require_int("NumID");
    row.OpenType = r.require_string("OpenType");
    // is_open() takes whatever is not "quest" as a level, so a misspelt type let through here
    // would quietly become a level gate.
    if (row.OpenType != "level" && row.OpenType != "quest")
        r.field("OpenType").fail("must be \"level\" or \"quest\"");
    row.OpenValue = r.require_int("OpenValue");
    return row;
}

const KzDataModuleRegistrar<KzPropOpen> reg("prop_open", {"define_open"}, [](const KzDataRecord& d) {
    return KzPropOpen::parse(d, parse);
});

}  // namespace

const KzPropOpen& propOpen() {
    return KzDataModule::require<KzPropOpen>("prop_open");
}
