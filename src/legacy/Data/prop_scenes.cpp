#include "src/legacy/Data/prop_scenes.hpp"

#include "src/legacy/Data/KzDataModule.hpp"
#include "src/legacy/Data/KzDefineModules.hpp"

std::string KzPropScenes::module_path(int64_t scene_id) {
    return "legacy/Data/scenes/scene_" + std::to_string(scene_id);
}

const KzSceneRecord& KzPropScenes::get(int64_t scene_id) {
    auto kept = records_.find(scene_id);
    if (kept != records_.end()) return *kept->second;

    // Records name monster groups and NPCs by constant: their define modules come first.
    KzDefineModules::require("define_monster");
    KzDefineModules::require("define_npc");
    // Read straight from the file rather than through the module cache: this table is the
    // only holder of a record, so the cache never keeps a second copy.
    const std::string path = module_path(scene_id);
    auto record = std::make_unique<const KzSceneRecord>(
        KzSceneRecord::parse(KzDataRecord(KzDataModule::file_of(path), KzDataModule::read(path))));
    return *records_.emplace(scene_id, std::move(record)).first->second;
}

KzPropScenes& prop_scenes() {
    static KzPropScenes table;
    return table;
}

namespace {

// The boot loads the table by module name like every other; loading it loads no record.
const KzModuleRegistrar reg(KzDataModule::module_name("prop_scenes"),
                            [] { return std::any(&prop_scenes()); });

}  // namespace
