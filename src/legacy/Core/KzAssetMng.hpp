#pragma once
// The asset index: which sprite sheets (frame-file paths) a model's actions or a scene
// need. The data modules of the action and scene asset lists fill it at boot; entries
// live for the run (a later add of the same key replaces the entry).
//
// Paths are full paths on the resource root ("res/images/actions/act_1_union_01.plist").
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace KzAssetMng {

// Action symbol (idle 100, walk 101 ...) -> frame files of that action's animation.
using ActionAssets = std::map<int, std::vector<std::string>>;
// A set of paths, each once (the loader's add_all_path takes it as it is).
using AssetSet = std::set<std::string>;
// One request of get_action_assets: a model kind and its symbols, none meaning all.
using ActionRequest = std::pair<int, std::vector<int>>;

void add_action_asset(int kind, ActionAssets assets);
void add_scene_asset(int scene_id, std::vector<std::string> paths);

// The paths of the given symbols of the kind, or of all its symbols when none is given.
// A symbol the kind lacks traces "[KzAssetMng] kid:<kind> symbol:<symbol>" and adds
// nothing; a kind the index does not hold traces an [ERR] line and answers the empty set.
AssetSet get_action_asset(int kind, const std::vector<int>& symbols = {});
template <class... Symbols>
AssetSet get_action_asset(int kind, int symbol, Symbols... more) {
    return get_action_asset(kind, std::vector<int>{symbol, static_cast<int>(more)...});
}
// The union of get_action_asset over the requests.
AssetSet get_action_assets(const std::vector<ActionRequest>& requests);

// The scene's stored list itself; nullptr for a scene without one.
const std::vector<std::string>* get_scene_asset(int scene_id);

// Empties both indexes (tests start from an empty index).
void clear();

}  // namespace KzAssetMng
