/*
 * Collects the member names of one JSON object into a set of paths, shared as read-only data.
 */
#include "src/legacy/Data/prop_resource.hpp"

#include "src/legacy/Data/KzDataModule.hpp"

namespace {

// A set: every path maps to true.
const KzDataModuleRegistrar<KzPicList> reg("prop_resource", {}, [](const KzDataRecord& doc) {
    auto list = std::make_shared<KzPicList>();
    doc.require_object().for_each_member([&](const std::string& path, const KzDataRecord& flag) {
        // The type is tested before as_bool() is called. A false flag is rejected rather than read
        // as "not in the set".
        if (!flag.json().is_boolean() || !flag.as_bool()) flag.fail("expected true");
        list->paths.insert(path);
    });
    return std::shared_ptr<const KzPicList>(std::move(list));
});

}  // namespace

const KzPicList& prop_pic_list() {
    return KzDataModule::require<KzPicList>("prop_resource");
}
