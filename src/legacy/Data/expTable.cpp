/*
 * Loads the level table; a row is only checked to be an object, and nothing inside it is read.
 */
#include "src/legacy/Data/expTable.hpp"

#include "src/legacy/Data/KzDataModule.hpp"

namespace {

const KzDataModuleRegistrar<KzExpTable> reg("expTable", {}, [](const KzDataRecord& doc) {
    return KzExpTable::parse(doc, [](const KzDataRecord& r, int64_t) {
        r.require_object();
        return KzExpTableRow{};
    });
});

}  // namespace

const KzExpTable& expTable() {
    return KzDataModule::require<KzExpTable>("expTable");
}
