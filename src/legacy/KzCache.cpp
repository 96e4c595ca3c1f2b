/*
 * Collects paths and loader assets during play and removes their sprite frames and textures from
 * the engine's caches, either in one sweep or for a single asset. All functions work on one shared
 * State.
 */
#include "src/legacy/KzCache.hpp"

#include "platform/engine/cache/SpriteFrameCache.hpp"
#include "platform/engine/texture/TextureCache.hpp"
#include "src/legacy/Core/KzAssetDescriptor.hpp"
#include "src/legacy/ModuleRegistry.hpp"

namespace KzCache {
namespace {

struct State {
    std::set<std::string> release;
    std::map<std::string, std::shared_ptr<KzAssetDescriptor>> assets;
};

State initial_state() {
    State s;
    s.release = {
        "res/images/login/login.plist",
        "res/images/login/login.png",
        "res/images/login/login2.plist",
        "res/images/login/login2.jpg",
        "res/images/loading/loading_yaohou.plist",
        "res/images/loading/loading_yaohou.jpg",
    };
    return s;
}

// Built on first use, so a call made during another unit's static initialisation already finds the
// starting set.
State& state() {
    static State s = initial_state();
    return s;
}

// An asset without an image loses only its sprite frames.
void release_asset(const KzAssetDescriptor& asset) {
    engine::SpriteFrameCache::instance().removeSpriteFramesFromFile(asset.get_path());
    if (asset.get_image()) engine::TextureCache::instance().removeTextureForKey(*asset.get_image());
}

}  // namespace

// Replaces both collections without removing anything from the engine's caches.
void init_module() {
    state() = initial_state();
}

void add_cache(const std::optional<std::string>& path) {
    if (path) state().release.insert(*path);
}

void remove_all_unusecache() {
    State& s = state();
    // Take both collections first: what a removal sets off must not change the sweep.
    std::set<std::string> release = std::move(s.release);
    std::map<std::string, std::shared_ptr<KzAssetDescriptor>> assets = std::move(s.assets);
    // A moved-from container has no guaranteed content, so both are cleared explicitly. The
    // starting paths do not come back after a sweep; only init_module restores them.
    s.release.clear();
    s.assets.clear();
    for (const auto& path : release) {
        if (path.find(".plist") != std::string::npos)
            engine::SpriteFrameCache::instance().removeSpriteFramesFromFile(path);
        else
            engine::TextureCache::instance().removeTextureForKey(path);
    }
    for (const auto& [path, asset] : assets)
        if (asset) release_asset(*asset);
}

void add_asset(const std::shared_ptr<KzAssetDescriptor>& asset) {
    if (asset) state().assets[asset->get_path()] = asset;
}

void remove_asset(const std::string& path) {
    State& s = state();
    auto it = s.assets.find(path);
    if (it == s.assets.end()) return;
    // This copy keeps the asset alive past the erase, and the entry is gone before the release
    // starts.
    std::shared_ptr<KzAssetDescriptor> asset = it->second;
    s.assets.erase(it);
    if (asset) release_asset(*asset);
}

const std::set<std::string>& release_set() {
    return state().release;
}
const std::map<std::string, std::shared_ptr<KzAssetDescriptor>>& loader_assets() {
    return state().assets;
}

}  // namespace KzCache

static KzModuleRegistrar registrar("legacy.KzCache", [] {
    KzCache::init_module();
    return std::any{};
});
