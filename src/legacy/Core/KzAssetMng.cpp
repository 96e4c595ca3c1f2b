/*
 * Two maps keyed by number hold the path lists; adding overwrites a key's list, and the lookups
 * use find, so asking for an unknown key never creates an entry. Action lookups build a new set,
 * while scene lookups point into the map.
 */
#include "src/legacy/Core/KzAssetMng.hpp"

#include <any>

#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/ModuleRegistry.hpp"

namespace KzAssetMng {
namespace {

// Built on the first call, so another file's static initializer can already add entries.
std::map<int, ActionAssets>& action_index() {
    static std::map<int, ActionAssets> index;
    return index;
}

std::map<int, std::vector<std::string>>& scene_index() {
    static std::map<int, std::vector<std::string>> index;
    return index;
}

}  // namespace

void add_action_asset(int kind, ActionAssets assets) {
    action_index()[kind] = std::move(assets);
}

void add_scene_asset(int scene_id, std::vector<std::string> paths) {
    scene_index()[scene_id] = std::move(paths);
}

AssetSet get_action_asset(int kind, const std::vector<int>& symbols) {
    AssetSet out;
    const auto entry = action_index().find(kind);
    if (entry == action_index().end()) {
        tracef("[ERR][KzAssetMng] kid:%d has no action assets", kind);
        return out;
    }
    const ActionAssets& assets = entry->second;
    // With 100 -> {a, b} and 101 -> {b}, no symbols gives {a, b}.
    if (symbols.empty()) {
        for (const auto& [symbol, paths] : assets) out.insert(paths.begin(), paths.end());
        return out;
    }
    for (int symbol : symbols) {
        const auto found = assets.find(symbol);
        if (found == assets.end()) {
            tracef("[KzAssetMng] kid:%d symbol:%d", kind, symbol);
            continue;
        }
        out.insert(found->second.begin(), found->second.end());
    }
    return out;
}

AssetSet get_action_assets(const std::vector<ActionRequest>& requests) {
    AssetSet out;
    // merge moves the nodes over; paths already in out stay behind in the temporary.
    for (const auto& [kind, symbols] : requests) out.merge(get_action_asset(kind, symbols));
    return out;
}

const std::vector<std::string>* get_scene_asset(int scene_id) {
    const auto found = scene_index().find(scene_id);
    // Adding other scenes keeps this pointer valid; clear() leaves it dangling.
    return found == scene_index().end() ? nullptr : &found->second;
}

void clear() {
    action_index().clear();
    scene_index().clear();
}

}  // namespace KzAssetMng

static KzModuleRegistrar registrar("legacy.Core.KzAssetMng", [] { return std::any{}; });
