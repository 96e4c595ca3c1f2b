/*
 * Loads the cut-scene names as a set from an object whose members must each be true.
 */
#include "src/legacy/Data/drama/drama_list.hpp"

#include "src/legacy/Data/KzDataModule.hpp"

namespace {

// A set: every name maps to true.
const KzDataModuleRegistrar<KzDramaList> reg("drama/drama_list", {}, [](const KzDataRecord& doc) {
    auto list = std::make_shared<KzDramaList>();
    doc.require_object().for_each_member([&](const std::string& name, const KzDataRecord& flag) {
        // A false flag is refused rather than skipped, so a name in the file is a name in the set.
        if (!flag.json().is_boolean() || !flag.as_bool()) flag.fail("expected true");
        list->names.insert(name);
    });
    return std::shared_ptr<const KzDramaList>(std::move(list));
});

}  // namespace

const KzDramaList& g_drama_list() {
    return KzDataModule::require<KzDramaList>("drama/drama_list");
}
