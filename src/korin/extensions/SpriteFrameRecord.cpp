/*
 * Passes sprite-frame files to the engine's cache and keeps the paths of the loaded ones in one
 * set shared by its static methods, so exist answers from that set without asking the cache.
 */
#include "src/korin/extensions/SpriteFrameRecord.hpp"

#include "platform/engine/cache/SpriteFrameCache.hpp"

namespace korin {

std::set<std::string>& SpriteFrameRecord::loaded() {
    static std::set<std::string> paths;
    return paths;
}

bool SpriteFrameRecord::addSpriteFrames(const std::string& path) {
    const bool ok = engine::SpriteFrameCache::instance().addSpriteFramesWithFile(path);
    // A failed load leaves the set as it was.
    if (ok) loaded().insert(path);
    return ok;
}

void SpriteFrameRecord::removeSpriteFramesFromFile(const std::string& path) {
    engine::SpriteFrameCache::instance().removeSpriteFramesFromFile(path);
    loaded().erase(path);
}

bool SpriteFrameRecord::exist(const std::string& path) {
    return loaded().count(path) != 0;
}

void SpriteFrameRecord::clear() {
    loaded().clear();
}

}  // namespace korin
