#pragma once
// The sprite-sheet index of the models, module "legacy.Data.action_assets"
// ("legacy/Data/action_assets.json"): a pool of sheet lists and, per model id, a map from
// action symbol to one list of the pool. Loading it validates the whole file first, then
// hands one entry per model id (ascending) to KzAssetMng::add_action_asset, every path
// prefixed with the host's resource root (platform().resources_path, "res/").
#include <map>
#include <string>
#include <vector>

#include "src/legacy/Core/KzAssetMng.hpp"

namespace KzActionAssets {

struct Index {
    std::vector<std::vector<std::string>> lists;   // relative sheet paths
    std::map<int, std::map<int, size_t>> entries;  // model id -> symbol -> list in the pool
};

// Reads and validates the index; throws KzDataError naming the file and the field.
Index read();
// Registers every entry with KzAssetMng under `resources_path`; answers the ids registered.
std::vector<int> register_all(const Index& index, const std::string& resources_path);

}  // namespace KzActionAssets
