/*
 * Collects paths in a set and a list, queues them with the engine's asynchronous loaders and
 * counts the callbacks. A path goes to the sprite-frame cache if it contains ".plist", otherwise
 * to the texture cache. The callbacks ignore the load result, so each one counts as a finished
 * file.
 */
#include "src/korin/app/AssetLoader.hpp"

#include "platform/engine/cache/SpriteFrameCache.hpp"
#include "platform/engine/texture/TextureCache.hpp"
#include "src/korin/Util.hpp"

namespace korin {

void AssetLoader::addPath(const std::string& path) {
    if (map.insert(path).second) list.push_back(path);
}

void AssetLoader::addPaths(const std::vector<std::string>& paths) {
    for (auto& p : paths) addPath(p);
}

void AssetLoader::addPaths(const std::set<std::string>& paths) {
    for (auto& p : paths) addPath(p);
}

void AssetLoader::start() {
    if (list.empty()) {
        dispatchEvent(Event::COMPLETE);
        return;
    }
    static const util::Tracer trace = util::trace("[AssetLoader]");
    // The weak pointer lets late callbacks do nothing once a shared loader is gone. A loader
    // without a shared owner must outlive its callbacks.
    std::weak_ptr<Object> weak = weak_from_this();
    bool shared = !weak.expired();
    auto done = [this, weak, shared] {
        if (shared && weak.expired()) return;
        finished();
    };
    for (auto& path : list) {
        trace("load " + path);
        if (path.find(".plist") != std::string::npos)
            engine::SpriteFrameCache::instance().addSpriteFramesWithFileAsync(path, [done](bool) { done(); });
        else
            engine::TextureCache::instance().addImageAsync(path, [done](std::shared_ptr<engine::Texture>) { done(); });
    }
}

void AssetLoader::finished() {
    ++current;
    // With four paths, the second callback reports 50 and list[1].
    double percent = 100.0 * static_cast<double>(current) / static_cast<double>(list.size());
    std::string path = current >= 1 && current <= list.size() ? list[current - 1] : std::string();
    dispatchEvent(Event::PROGRESS, percent, path);
    if (current == list.size()) dispatchEvent(Event::COMPLETE);
}

}  // namespace korin
