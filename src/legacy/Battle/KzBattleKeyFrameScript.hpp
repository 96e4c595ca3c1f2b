#pragma once
// The function a battle animation runs when it shows one of its frames. A frame gets one
// when it has a key frame, a sound or the shake mark (the shake mark alone does nothing).
//
// A key frame acts for the skill that owns the animation, and only while that skill's
// role lives: the sound (once per launch when marked audioOnce), then the hit-sequence
// marks, then the hit test of the frame's attack quad. A key frame of an animation that
// no skill owns does nothing. A frame with a sound and no key frame plays the sound
// whatever the role's state.
#include <memory>

#include "src/legacy/Data/actions/KzActionModelMng.hpp"

class KzBattleKeyFrameOwner;

// The skill that owns an animation, shared by the animation, its clones and its scripts.
using KzBattleOwnerSlot = std::shared_ptr<std::weak_ptr<KzBattleKeyFrameOwner>>;

class KzBattleKeyFrameScript {
public:
    // `frame` and `config` (the clip's, may be null) live in `model`, which the script keeps.
    KzBattleKeyFrameScript(KzActionModelPtr model, const KzActionFrame* frame, const KzSkillConfig* config,
                           KzBattleOwnerSlot owner);

    void operator()() const;

    // The key-frame part for one skill (already known to be alive and owning the frame).
    static void run_key_frame(const KzActionFrame& frame, const KzSkillConfig* config,
                              KzBattleKeyFrameOwner& skill);

private:
    KzActionModelPtr model_;
    const KzActionFrame* frame_;
    const KzSkillConfig* config_;
    KzBattleOwnerSlot owner_;
};
