/*
 * Carries out what an animation frame asks for when it is shown. A frame without a key frame just
 * plays its sound, while a key frame needs a living skill from the shared owner slot before
 * run_key_frame() acts on it. The marks are written into the skill before the collision manager is
 * called, so push() receives the skill with this frame's marks set.
 */
#include "src/legacy/Battle/KzBattleKeyFrameScript.hpp"

#include "src/legacy/Audio/KzAudioMng.hpp"
#include "src/legacy/Battle/KzBattleCollisionMng.hpp"
#include "src/legacy/Battle/KzBattleKeyFrameOwner.hpp"
#include "src/legacy/Battle/KzBattleRoleRef.hpp"

namespace {

// End conditions of a skill configuration that decide the last shot.
constexpr int END_NATURE = 0;
constexpr int END_COUNT = 3;

}  // namespace

KzBattleKeyFrameScript::KzBattleKeyFrameScript(KzActionModelPtr model, const KzActionFrame* frame,
                                               const KzSkillConfig* config, KzBattleOwnerSlot owner)
    : model_(std::move(model)), frame_(frame), config_(config), owner_(std::move(owner)) {}

void KzBattleKeyFrameScript::operator()() const {
    if (!frame_->key) {
        if (frame_->audio) KzAudioMng::play_effect(*frame_->audio);
        return;
    }
    // Locking also keeps the skill alive until the frame is done.
    std::shared_ptr<KzBattleKeyFrameOwner> skill = owner_ ? owner_->lock() : nullptr;
    if (!skill || skill->get_owner().is_dead()) return;
    run_key_frame(*frame_, config_, *skill);
}

void KzBattleKeyFrameScript::run_key_frame(const KzActionFrame& frame, const KzSkillConfig* config,
                                           KzBattleKeyFrameOwner& skill) {
    const KzActionKeyFrame& key = *frame.key;
    if (frame.audio && (!frame.audioOnce || !skill.sounds_.count(*frame.audio))) {
        // Ordinary sounds are recorded too, so a play-once frame stays silent if another frame
        // already played the same sound.
        skill.sounds_.insert(*frame.audio);
        KzAudioMng::play_effect(*frame.audio);
    }
    skill.key_frame_index_ = key.keyFrameIndex;
    if (key.lastFrame) ++skill.repeat_count_;
    skill.first_shot_ = key.firstFrame && skill.repeat_count_ == 1;
    skill.last_frame_ = key.lastFrame;
    const int end_condition = config ? config->endCondition : END_NATURE;
    // The pass is already counted above: with an endCount of 3, the third last frame brings
    // repeat_count_ to 3 and is the last shot. Without a configuration, the last frame of each
    // pass is one.
    if (end_condition == END_COUNT)
        skill.last_shot_ = key.lastFrame && config && skill.repeat_count_ == config->endCount;
    else if (end_condition == END_NATURE)
        skill.last_shot_ = key.lastFrame;
    else
        skill.last_shot_ = false;
    if (KzBattleCollisionMng* collision = skill.get_collision_manager())
        collision->push(skill, key.attackPoints, key.attackBounds);
}
