#pragma once
// What a key-frame script needs of the skill that plays its animation: the hit-sequence
// marks it writes, the sounds already played in this launch, and the battle field's
// collision manager that tests the frame's attack quad. The battle skill implements it
// and resets repeat_count_, key_frame_index_ and sounds_ at each launch.
#include <set>
#include <string>

#include "src/legacy/Battle/KzBattleSkillRef.hpp"

class KzBattleCollisionMng;

class KzBattleKeyFrameOwner : public KzBattleSkillRef {
public:
    // Nothing outside a battle field.
    virtual KzBattleCollisionMng* get_collision_manager() const = 0;

    int key_frame_index_ = 0;  // index of the last key frame shown (1, 2 ... in the clip)
    int repeat_count_ = 0;     // passes through the clip's last key frame
    bool first_shot_ = false;
    bool last_shot_ = false;
    bool last_frame_ = false;
    std::set<std::string> sounds_;  // sounds played since the launch (for play-once sounds)
};
