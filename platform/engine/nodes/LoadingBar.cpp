/*
 * Holds a percentage clamped to 0..100 and turns it into the rectangle of the picture to show,
 * measured from the end the bar keeps to.
 */
#include "platform/engine/nodes/LoadingBar.hpp"

#include <algorithm>

#include "platform/engine/cache/SpriteFrameCache.hpp"

namespace engine {

std::shared_ptr<LoadingBar> LoadingBar::create(std::shared_ptr<SpriteFrame> frame, double percent) {
    if (!frame) return nullptr;
    auto b = std::make_shared<LoadingBar>();
    b->setSpriteFrame(std::move(frame));
    b->setPercent(percent);
    return b;
}

std::shared_ptr<LoadingBar> LoadingBar::createWithSpriteFrameName(const std::string& name, double percent) {
    return create(SpriteFrameCache::instance().getSpriteFrameByName(name), percent);
}

void LoadingBar::setPercent(double percent) { percent_ = std::clamp(percent, 0.0, 100.0); }

Rect LoadingBar::getShownRect() const {
    const Size& s = getContentSize();
    double w = s.width * percent_ / 100.0;
    // At width 200 and 25 percent, w is 50: LEFT shows x 0 to 50, RIGHT shows x 150 to 200.
    return direction_ == Direction::LEFT ? Rect(0, 0, w, s.height) : Rect(s.width - w, 0, w, s.height);
}

}  // namespace engine
