#pragma once
// The scene asset index (data module "Data/scene_assets"): for each scene id, the sprite-sheet
// files to load before the scene is shown. A town lists the idle sheets of its NPC models
// first and its area sheet last; a stage lists its area sheet. The placeholder scene 100 has
// no entry.
//
// The file holds the paths relative to the resource root; loading the module puts the host's
// resource root (platform().resources_path, "res/") in front and registers each list with
// KzAssetMng::add_scene_asset, where KzAssetMng::get_scene_asset answers it.
#include <cstdint>
#include <string>
#include <vector>

#include "src/legacy/Data/KzDataRecord.hpp"

struct KzSceneAssetEntry {
    int64_t id = 0;
    std::vector<std::string> sheets;  // relative to the resource root, in load order
};

// Entries in the file's order (ascending scene id).
using KzSceneAssetIndex = std::vector<KzSceneAssetEntry>;

namespace KzSceneAssets {

// Reads the packaged (or patched) index; a missing file or any missing or mistyped field
// raises KzDataError naming "legacy/Data/scene_assets.json" and the field.
KzSceneAssetIndex read();
// Checks and reads an index document: {"scenes": [{"id", "sheets": [text ...]} ...]}. An id
// listed twice or an empty sheet list is refused.
KzSceneAssetIndex parse(const KzDataRecord& doc);
// Registers every entry with KzAssetMng, each path behind `resources_path`.
void register_all(const KzSceneAssetIndex& index, const std::string& resources_path);

}  // namespace KzSceneAssets
