// What a clip's skill configuration makes of a hit: which victim entry a key frame uses, which
// hit is the last shot, the last shot's knock-up, damping, and where a free skill starts.
#include <gtest/gtest.h>

#include "platform/engine/core/CompositeActions.hpp"
#include "src/legacy/Battle/KzBattleKeyFrameScript.hpp"
#include "src/legacy/Battle/KzBattleRoleState.hpp"
#include "src/legacy/Battle/KzBattleSkill.hpp"
#include "tests/legacy/battle3/RoleFixture.hpp"

using namespace KzBattleRoleState;

namespace {

constexpr int HERO = 2;

TEST(KzSkillConfigVictims, KeyFramesCycleThroughTheVictimEntries) {
    struct Case {
        size_t entries;
        std::vector<int> key_frames;
        std::vector<double> used;  // offsetXZ of the entry used, which is its position
    };
    const Case cases[] = {{2, {1, 2, 3, 4, 5}, {1, 2, 1, 2, 1}},
                          {3, {1, 2}, {1, 2}},
                          {3, {1, 2, 3, 4}, {1, 2, 3, 1}},
                          {1, {0, 1, 7}, {1, 1, 1}}};
    for (const Case& c : cases) {
        KzSkillConfig config;
        for (size_t i = 1; i <= c.entries; ++i) {
            KzActionVictim v;
            v.offsetXZ = static_cast<double>(i);
            config.victims.push_back(v);
        }
        std::vector<double> used;
        for (int k : c.key_frames) used.push_back(config.victim_for(k).offsetXZ);
        EXPECT_EQ(used, c.used) << c.entries << " entries";
    }
}

// The last shot is the clip's last key frame (of the last pass under END_COUNT); under an end by
// time, landing or the ground no hit is ever a last shot.
TEST(KzSkillConfigLastShot, TheEndConditionDecidesWhichHitIsTheLastShot) {
    RoleBattle battle;
    auto role = battle.add(1, HERO, 1, 300, 200);
    auto& skill = *role->get_skills().at(210);
    KzActionFrame last;
    last.key = KzActionKeyFrame{};
    last.key->keyFrameIndex = 2;
    last.key->lastFrame = true;
    KzActionFrame middle = last;
    middle.key->keyFrameIndex = 1;
    middle.key->lastFrame = false;
    struct Case {
        int end_condition;
        int end_count;
        std::vector<bool> last_shot;  // after the middle and the last key frame of pass 1, then of pass 2
    };
    using S = KzBattleSkill;
    const Case cases[] = {{S::END_NATURE, 0, {false, true, false, true}},
                          {S::END_COUNT, 2, {false, false, false, true}},
                          {S::END_TIME, 0, {false, false, false, false}},
                          {S::END_FLY_DOWN, 0, {false, false, false, false}},
                          {S::END_GROUND, 0, {false, false, false, false}}};
    for (const Case& c : cases) {
        KzSkillConfig config;
        config.endCondition = c.end_condition;
        config.endCount = c.end_count;
        skill.repeat_count_ = 0;
        std::vector<bool> seen;
        for (int pass = 0; pass < 2; ++pass)
            for (const KzActionFrame* f : {&middle, &last}) {
                KzBattleKeyFrameScript::run_key_frame(*f, &config, skill);
                seen.push_back(skill.last_shot_);
            }
        EXPECT_EQ(seen, c.last_shot) << "end condition " << c.end_condition;
    }
}

struct Duel {
    Duel() {
        attacker = battle.add(1, HERO, 1, 300, 200);
        victim = battle.add(2, HERO, -1, 400, 200);
        victim->get_model()->set_hp(1e9);
    }
    RoleBattle battle;
    std::shared_ptr<KzBattleRole> attacker, victim;
};

// hitFly knocks up only a last shot that moves the victim across or up: one that pushes purely
// in depth with no upward speed leaves the plain hit.
TEST(KzSkillConfigLastShot, HitFlyNeedsSpeedAcrossOrUp) {
    struct Case {
        double attacker_vx, attacker_vz, shot_vy;
        int reaction;
    };
    for (const Case& c :
         {Case{0, 300, 0, UNDER_ATTACK}, Case{300, 0, 0, HIT_FLY}, Case{0, 300, 600, HIT_FLY}}) {
        Duel d;
        auto& skill = *d.attacker->get_skills().at(210);
        skill.host_ = d.attacker.get();
        skill.last_shot_ = true;
        skill.config_.lastShot = true;
        skill.config_.hitFly = true;
        skill.config_.lastShotVelXZ = 500;
        skill.config_.lastShotVelY = c.shot_vy;
        d.attacker->vel_x_ = c.attacker_vx;
        d.attacker->vel_z_ = c.attacker_vz;
        skill.attack(d.victim);
        EXPECT_EQ(d.victim->get_state(), c.reaction)
            << c.attacker_vx << " " << c.attacker_vz << " " << c.shot_vy;
    }
}

// Damping: an animation factor slows the clip for its duration; a speed factor of 0 over 0 s (every
// damped clip of the data) leaves the host moving; a second hit neither restarts nor lengthens it.
TEST(KzSkillConfigDamp, OnlyTheClipSlowsAndASecondHitDoesNotRestartIt) {
    Duel d;
    auto& skill = *d.attacker->get_skills().at(210);
    skill.config_.damp = true;
    skill.config_.animationDamp = 0.5;
    skill.config_.animationDampDuration = 0.1;
    skill.config_.velDamp = 0;
    skill.config_.velDampDuration = 0;
    d.battle.command(*d.attacker, "normal_attack");
    d.battle.step();
    ASSERT_TRUE(skill.action_);
    skill.host_ = d.attacker.get();
    d.attacker->vel_x_ = 120;
    skill.attack(d.victim);
    EXPECT_DOUBLE_EQ(skill.action_->getSpeed(), 0.5);
    EXPECT_DOUBLE_EQ(d.attacker->vel_x_, 120) << "velDamp 0 over 0 s leaves the host's speed";
    d.battle.step(3);  // 0.06 s
    skill.attack(d.victim);
    d.battle.step(3);  // 0.12 s after the first hit: its damping is over
    EXPECT_DOUBLE_EQ(skill.action_->getSpeed(), 1) << "the second hit did not lengthen it";
}

// A free skill starts by its launch entry on the side the pad points to, unless it locks the
// fighter's facing at the launch.
TEST(KzSkillConfigFree, AFreeSkillFollowsThePadUnlessItLocksTheFacing) {
    for (const bool locked : {false, true}) {
        RoleBattle battle;
        auto role = battle.add(1, HERO, 1, 300, 200, {210, 330});
        auto main = role->get_skills().at(330);
        ASSERT_FALSE(main->ordered_subskills_.empty());
        auto free_part = main->ordered_subskills_[0];
        ASSERT_FALSE(free_part->get_config().binding);
        free_part->config_.lockOrientation = locked;
        const double entry_x = free_part->launch_config_.x;
        ASSERT_NE(entry_x, 0);
        role->set_face(1);
        role->gamepad_vel_x_ = -400;  // the pad held left while the fighter still faces right
        free_part->start_face_ = 1;
        free_part->launch([] {}, nullptr, nullptr);
        battle.step();
        SCOPED_TRACE(locked ? "locked" : "free");
        EXPECT_EQ(free_part->face_, locked ? 1 : -1);
        EXPECT_NEAR(free_part->get_x(), locked ? 300 + entry_x : 300 - entry_x, 30);
        free_part->cleanup();
    }
}

}  // namespace
