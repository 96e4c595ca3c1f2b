#include "platform/engine/legacy/LegacyFrame.hpp"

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
    auto frame = engine::SpriteFrameCache::instance().getSpriteFrameByName(frameName_);
    if (!frame && !reportedMissing_) {
        reportedMissing_ = true;
        engine::log("[ERR] [LegacyFrame] no sprite frame \"" + frameName_ + "\"");
    }
    return frame;
}

}  // namespace legacy
