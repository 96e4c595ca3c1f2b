/*
 * Turns a model's clip into a playable frame animation whose key-frame scripts find the skill that
 * plays it through one shared owner slot.
 */
#include "src/legacy/Battle/KzBattleAnimation.hpp"

#include "src/legacy/Battle/KzBattleKeyFrameOwner.hpp"

std::shared_ptr<KzBattleAnimation> KzBattleAnimation::create(const KzActionModelPtr& model,
                                                             const KzActionClip& clip) {
    auto animation = std::make_shared<KzBattleAnimation>();
    animation->model_ = model;
    // Points into the clip, which belongs to the model; holding model_ keeps it valid.
    animation->config_ = clip.config ? &*clip.config : nullptr;
    std::vector<std::shared_ptr<legacy::LegacyFrame>> frames;
    frames.reserve(clip.frames.size());
    for (const KzActionFrame& f : clip.frames) {
        std::function<void()> script;
        if (f.has_script()) script = KzBattleKeyFrameScript(model, &f, animation->config_, animation->owner_);
        frames.push_back(legacy::LegacyFrame::create(f.name, f.x, f.y, f.rotation, std::move(script)));
    }
    animation->setFrames(std::move(frames));
    animation->setFrameRate(clip.frameRate);
    animation->symbol = clip.symbol;
    animation->duration_s_ = clip.duration();
    return animation;
}

// Writes through the slot that the scripts and the clones share, so an owner set after create() or
// clone() still reaches them; the owner field changes on this object alone.
void KzBattleAnimation::set_owner(const std::shared_ptr<KzBattleKeyFrameOwner>& skill) {
    *owner_ = skill;
    owner = skill;
}

engine::ActionPtr KzBattleAnimation::clone() const {
    auto copy = std::make_shared<KzBattleAnimation>();
    copy->setFrames(getFrames());
    copy->setFrameRate(getFrameRate());
    copy->setShaderProgram(getShaderProgram());
    copy->symbol = symbol;
    copy->config = config;
    copy->lastShot = lastShot;
    copy->owner = owner;
    copy->setTag(getTag());
    copy->model_ = model_;
    copy->config_ = config_;
    copy->duration_s_ = duration_s_;
    // Replaces the copy's own new slot; otherwise set_owner on the copy would not reach the shared
    // scripts.
    copy->owner_ = owner_;
    return copy;
}
