/*
 * Builds clip frames and turns their names into sprite frames on demand, keeping the answer, found
 * or not, until the cache's generation number changes.
 */
#include "platform/engine/legacy/LegacyFrame.hpp"

#include <string>
#include <unordered_set>

#include "platform/engine/base/Log.hpp"
#include "platform/engine/cache/SpriteFrameCache.hpp"

namespace legacy {

std::shared_ptr<LegacyFrame> LegacyFrame::create(const std::string& frameName, double x, double y,
                                                 double rotation, std::function<void()> callback) {
    auto f = std::make_shared<LegacyFrame>();
    f->frameName_ = frameName;
    f->offset_ = engine::Vec2(x, y);
    f->rotation_ = rotation;
    f->callback_ = std::move(callback);
    return f;
}

std::shared_ptr<engine::SpriteFrame> LegacyFrame::findSpriteFrame() const {
    const auto& cache = engine::SpriteFrameCache::instance();
    // looked_ is tested too, since foundGeneration_ starts at 0 and a match alone would not prove
    // that a lookup has happened.
    if (looked_ && foundGeneration_ == cache.generation()) return found_;
    looked_ = true;
    foundGeneration_ = cache.generation();
    found_ = cache.getSpriteFrameByName(frameName_);
    if (!found_) {
        // One set shared by all frames; insert gives true only for a name it did not hold.
        static std::unordered_set<std::string> reported;
        if (reported.insert(frameName_).second)
            engine::log("[ERR] [LegacyFrame] no sprite frame \"" + frameName_ + "\"");
    }
    return found_;
}

}  // namespace legacy
