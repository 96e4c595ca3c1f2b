/*
 * Collects the frames and timing of an animation and checks them before they are stored. The
 * variants that take a name or a file find their picture first and then go through
 * addSpriteFrame(), so frames_ and totalUnits_ change in one place.
 */
#include "platform/engine/animation/Animation.hpp"

#include <cmath>

#include "platform/engine/base/Assert.hpp"
#include "platform/engine/cache/SpriteFrameCache.hpp"
#include "platform/engine/texture/TextureCache.hpp"

namespace engine {

// Starts with a delay per unit of 0, so the duration stays 0 until setDelayPerUnit() is called.
std::shared_ptr<Animation> Animation::create() {
    return std::make_shared<Animation>();
}

std::shared_ptr<Animation> Animation::createWithSpriteFrames(
    const std::vector<std::shared_ptr<SpriteFrame>>& frames, double delayPerUnit, unsigned loops) {
    auto a = create();
    for (const auto& f : frames) a->addSpriteFrame(f);
    a->setDelayPerUnit(delayPerUnit);
    a->setLoops(loops);
    return a;
}

void Animation::addSpriteFrame(std::shared_ptr<SpriteFrame> frame, double delayUnits) {
    // Both checks throw before anything is stored, so a refused frame leaves the list and the
    // total in step.
    korin::kzAssert(frame != nullptr, "Animation: sprite frame is nil");
    korin::kzAssert(std::isfinite(delayUnits) && delayUnits >= 0, "Animation: bad delay units");
    frames_.push_back({std::move(frame), delayUnits});
    totalUnits_ += delayUnits;
}

bool Animation::addSpriteFrameWithName(const std::string& name, double delayUnits) {
    auto frame = SpriteFrameCache::instance().getSpriteFrameByName(name);
    if (!frame) return false;
    addSpriteFrame(std::move(frame), delayUnits);
    return true;
}

bool Animation::addSpriteFrameWithFile(const std::string& file, double delayUnits) {
    auto tex = TextureCache::instance().addImage(file);
    if (!tex) return false;
    addSpriteFrame(SpriteFrame::createWithTexture(std::move(tex)), delayUnits);
    return true;
}

void Animation::setDelayPerUnit(double seconds) {
    korin::kzAssert(std::isfinite(seconds) && seconds >= 0, "Animation: bad delay per unit");
    // With frames of 1, 2 and 1 units, 0.1 here makes one loop last 0.4 seconds.
    delayPerUnit_ = seconds;
}

void Animation::setLoops(unsigned loops) {
    korin::kzAssert(loops >= 1, "Animation: loops must be at least 1");
    loops_ = loops;
}

}  // namespace engine
