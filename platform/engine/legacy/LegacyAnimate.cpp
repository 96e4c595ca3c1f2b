#include "platform/engine/legacy/LegacyAnimate.hpp"

#include <cmath>

#include "platform/engine/base/Assert.hpp"
#include "platform/engine/legacy/LegacyBattleSprite.hpp"

namespace legacy {

LegacyAnimate::LegacyAnimate() : engine::IntervalAction(0) {}

std::shared_ptr<LegacyAnimate> LegacyAnimate::create() {
    return std::make_shared<LegacyAnimate>();
}

void LegacyAnimate::setFrames(std::vector<std::shared_ptr<LegacyFrame>> frames) {
    for (const auto& f : frames) korin::kzAssert(f != nullptr, "LegacyAnimate: frame is nil");
    frames_ = std::move(frames);
    duration_ = frameRate_ > 0 ? double(frames_.size()) / frameRate_ : 0;
}

void LegacyAnimate::setFrameRate(double framesPerSecond) {
    korin::kzAssert(std::isfinite(framesPerSecond) && framesPerSecond > 0, "LegacyAnimate: bad frame rate");
    frameRate_ = framesPerSecond;
    duration_ = double(frames_.size()) / frameRate_;
}

engine::ActionPtr LegacyAnimate::clone() const {
    auto a = create();
    a->frames_ = frames_;
    a->frameRate_ = frameRate_;
    a->duration_ = duration_;
    a->program_ = program_;
    a->symbol = symbol;
    a->config = config;
    a->lastShot = lastShot;
    a->owner = owner;
    a->setTag(tag_);
    return a;
}

void LegacyAnimate::startWithTarget(engine::Node* target) {
    auto* sprite = dynamic_cast<LegacyBattleSprite*>(target);
    korin::kzAssert(sprite != nullptr, "LegacyAnimate: the target is not a LegacyBattleSprite");
    korin::kzAssert(frameRate_ > 0, "LegacyAnimate: no frame rate");
    engine::IntervalAction::startWithTarget(target);
    sprite_ = sprite;
    // A loop starts the clip again at every round: the player of the last play starts over
    // while the frames and the rate are the same, unless it is delivering frames right now
    // (a frame's function started the clip again; update holds the player then).
    if (!inner_ || inner_.use_count() > 1 || inner_->getFrameCount() != int(frames_.size()) ||
        inner_->getFrameRate() != frameRate_)
        inner_ = korin::BattleAnimate::create(int(frames_.size()), frameRate_,
                                              [this](engine::Node*, int index) { showFrame(index); });
    inner_->startWithTarget(target);
}

void LegacyAnimate::stop() {
    // Stopping the inner player ends a run of frames that a frame's own function cut short
    // (a hit that ends the skill stops its clip).
    if (inner_ && inner_->getTarget()) inner_->stop();
    sprite_ = nullptr;
    engine::IntervalAction::stop();
}

void LegacyAnimate::update(double t) {
    if (!inner_ || !sprite_) return;
    // Held while it delivers: a frame's function may start this animation again.
    const auto inner = inner_;
    inner->update(t);
}

void LegacyAnimate::showFrame(int index) {
    if (!sprite_) return;
    // Hold the frame: its function may drop the animation's last other owner.
    auto frame = frames_[size_t(index)];
    auto picture = frame->findSpriteFrame();
    sprite_->showFrame(picture, frame->getOffset(), frame->getRotation(), program_);
    // A missing frame keeps the picture shown before; with none before, the picture stands
    // in for the missing one (a renderer draws it as a named box).
    if (!picture && sprite_->getPicture()) sprite_->getPicture()->setMissingPicture(frame->getFrameName());
    // The frame held above keeps its function alive while it runs.
    if (const auto& fn = frame->getCallback()) fn();
}

}  // namespace legacy
