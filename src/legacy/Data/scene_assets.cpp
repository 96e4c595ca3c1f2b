/*
 * Parses the scene index into entries and passes each scene's sheet paths to the asset manager.
 * Loading the module through the registry does both steps, while read() only parses, so a caller
 * that wants just the ids registers nothing.
 */
#include "src/legacy/Data/scene_assets.hpp"

#include <memory>
#include <set>

#include "src/legacy/Core/KzAssetMng.hpp"
#include "src/legacy/Data/KzDataModule.hpp"
#include "src/legacy/LegacyCompat.hpp"

namespace KzSceneAssets {

KzSceneAssetIndex read() {
    return parse(KzDataRecord(KzDataModule::file_of("scene_assets"), KzDataModule::read("scene_assets")));
}

KzSceneAssetIndex parse(const KzDataRecord& doc) {
    doc.require_object();
    KzSceneAssetIndex index;
    std::set<int64_t> seen;
    doc.field("scenes").require_array().for_each([&](const KzDataRecord& e) {
        KzSceneAssetEntry entry;
        entry.id = e.require_int("id");
        // insert() reports false for an id already in the set, so of two entries with id 7 the
        // second one fails.
        if (!seen.insert(entry.id).second) e.field("id").fail("scene id listed twice");
        entry.sheets = e.require_string_list("sheets");
        if (entry.sheets.empty()) e.field("sheets").fail("a scene needs at least one sheet");
        index.push_back(std::move(entry));
    });
    return index;
}

void register_all(const KzSceneAssetIndex& index, const std::string& resources_path) {
    for (const KzSceneAssetEntry& e : index) {
        std::vector<std::string> paths;
        paths.reserve(e.sheets.size());
        // Root and sheet are joined with no separator added, so the root has to end in one: "res/"
        // and "a.plist" give "res/a.plist".
        for (const std::string& sheet : e.sheets) paths.push_back(resources_path + sheet);
        KzAssetMng::add_scene_asset(static_cast<int>(e.id), std::move(paths));
    }
}

}  // namespace KzSceneAssets

namespace {

// Registration happens only once the whole file has been read and checked, so a broken
// index registers nothing.
const KzDataModuleRegistrar<KzSceneAssetIndex> reg("scene_assets", {}, [](const KzDataRecord& doc) {
    auto index = std::make_shared<const KzSceneAssetIndex>(KzSceneAssets::parse(doc));
    KzSceneAssets::register_all(*index, platform().resources_path);
    return index;
});

}  // namespace
