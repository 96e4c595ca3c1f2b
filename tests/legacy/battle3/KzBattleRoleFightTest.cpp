// Hits, damage, knock-down, death and MP of battle roles: attacks play their real clips,
// whose key frames run the hit test through the collision manager; damage comes back as
// update_hp commands on the timeline.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/engine/core/Node.hpp"
#include "src/legacy/Battle/KzBattlePlayer.hpp"
#include "src/legacy/Battle/KzBattleRoleState.hpp"
#include "src/legacy/Battle/KzBattleSkillType.hpp"
#include "src/legacy/Battle/KzBattleStatePanel.hpp"
#include "src/legacy/Battle/KzBattleUtil.hpp"
#include "src/legacy/Layout/UILabelTTF.hpp"
#include "src/legacy/Layout/UILayer.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "tests/legacy/battle3/RoleFixture.hpp"

using namespace KzBattleRoleState;

namespace {

// Every role in these tests is of this kind, so attacker and victim have the same clips and skill
// ids; the attacker's 210 serves as the hitting skill throughout.
constexpr int HERO = 2;

// Attacker (team 1) at x 300 facing right, victim (team -1) 100 px ahead facing it.
struct Duel {
    // The object ids 1 and 2 given here matter later: id 2 makes the twin model's random draws
    // match the victim's, and it is the id expected in the ended and removed lists.
    Duel() {
        attacker = battle.add(1, HERO, 1, 300, 200);
        victim = battle.add(2, HERO, -1, 400, 200);
        victim->set_face(-1);
    }
    // Declared before the roles: members are destroyed in reverse order, so the duel gives up its
    // references to the roles while the battle still exists.
    RoleBattle battle;
    std::shared_ptr<KzBattleRole> attacker, victim;
};

}  // namespace

TEST(KzBattleRoleFight, NormalHitLandsThroughTheHitTestWithTheFormula) {
    Duel d;
    // The victim's own model computes the damage from its generator: a twin model with the
    // same object id draws the same number.
    KzAttackerModel twin(&d.battle, nullptr);
    // The id has to be in place before create_random, because the numbers drawn depend on it. The
    // twin then makes a single draw, which corresponds to the victim's first hit only.
    twin.set_oid(2);
    twin.melee_def_ = d.victim->get_model()->melee_def_;
    twin.create_random();
    const int64_t expected =
        twin.calculate_melee_hurt(210, *d.attacker->get_model(), KzBattleSkillType::NORMAL).first;
    // With an expected damage of 0 the later check of 1000 - expected would hold even if no hp had
    // been taken.
    ASSERT_GT(expected, 0);

    d.battle.command(*d.attacker, "normal_attack");
    // Stops in the frame of the first hit, before its update_hp command has run. The limit of 10
    // frames turns a miss into a failed size check instead of an endless loop.
    for (int i = 0; i < 10 && d.battle.shown.empty(); ++i) d.battle.step();
    ASSERT_EQ(d.battle.shown.size(), 1u);
    EXPECT_EQ(d.battle.shown[0], expected);
    EXPECT_EQ(d.victim->get_state(), UNDER_ATTACK);
    EXPECT_DOUBLE_EQ(d.victim->get_model()->get_hp(), 1000);  // only the command changes hp
    d.battle.step();
    EXPECT_DOUBLE_EQ(d.victim->get_model()->get_hp(), 1000 - expected);
    // After the second key frame's hit, the stun (clip 109: 3 frames at 19 fps) ends and
    // the victim rests again.
    d.battle.step(30);
    // The stun is 3 / 19 s, about 0.16 s or 8 frames of 20 ms, so 30 more frames leave room for
    // the second hit and its own stun.
    EXPECT_EQ(d.victim->get_state(), IDLE);
}

TEST(KzBattleRoleFight, EnemyOutOfDepthRangeOrTeammateIsNotHit) {
    Duel d;
    d.victim->set_position(400, 260);  // 60 px deep: beyond the 50 px range of 210
    // The mate stands exactly where the duel's victim is hit in the test above, so only its team
    // can keep the attack from landing.
    auto mate = d.battle.add(3, HERO, 1, 400, 200);
    d.battle.command(*d.attacker, "normal_attack");
    // Half a second, well past the 10 frames within which the same attack lands on an enemy in
    // range.
    d.battle.step(25);
    EXPECT_TRUE(d.battle.shown.empty());
    EXPECT_EQ(mate->get_state(), IDLE);
}

TEST(KzBattleRoleFight, HitImmunityLastsEightyMilliseconds) {
    Duel d;
    auto& skill = *d.attacker->get_skills().at(210);
    // Calling under_attack directly starts the immunity at a known moment, between two frames, so
    // the steps below count from 0 ms: 3 x 20 = 60, then 80.
    d.victim->under_attack(skill, UNDER_ATTACK);
    EXPECT_FALSE(d.victim->is_can_be_attacked());
    d.battle.step(3);  // 60 ms
    EXPECT_FALSE(d.victim->is_can_be_attacked());
    d.battle.step(1);  // 80 ms
    // The limit is inclusive: at 80 ms the role can be hit again, not one frame later.
    EXPECT_TRUE(d.victim->is_can_be_attacked());
}

TEST(KzBattleRoleFight, CasterTakesDamageButKeepsCasting) {
    Duel d;
    d.battle.command(*d.victim, "launch_skill", {"310", ""});
    d.battle.step();
    ASSERT_EQ(d.victim->get_state(), MAGIC_ATTACKING);
    // The hit asks for UNDER_ATTACK, but a casting role refuses the state change; the one number
    // shown proves that the damage was still worked out.
    d.victim->under_attack(*d.attacker->get_skills().at(210), UNDER_ATTACK);
    EXPECT_EQ(d.victim->get_state(), MAGIC_ATTACKING);
    EXPECT_EQ(d.battle.shown.size(), 1u);
}

TEST(KzBattleRoleFight, FourLaunchesKnockDownButOneLaunchCountsOnce) {
    Duel d;
    // Ten hits follow, and a death among them would put DEAD in place of the states checked here.
    d.victim->get_model()->set_hp(1e9);
    auto& skill = *d.attacker->get_skills().at(210);
    for (int launch = 0; launch < 3; ++launch) {
        // Knock-down points are counted per attack id, so the nine hits of this loop make three
        // points. No frame passes between them, which also shows that the 80 ms immunity does not
        // stop a direct under_attack call.
        skill.attack_id_ = 100 + launch;
        for (int key = 0; key < 3; ++key) d.victim->under_attack(skill, UNDER_ATTACK);  // three key frames
    }
    EXPECT_EQ(d.victim->accumulated_attacks_, 3);
    EXPECT_EQ(d.victim->get_state(), UNDER_ATTACK);
    // A fourth id brings the fourth point: the hit becomes HIT_FLY although UNDER_ATTACK was asked
    // for, the points go back to 0 and protection begins.
    skill.attack_id_ = 200;
    d.victim->under_attack(skill, UNDER_ATTACK);
    EXPECT_EQ(d.victim->get_state(), HIT_FLY);
    EXPECT_TRUE(d.victim->is_protected());
    EXPECT_EQ(d.victim->accumulated_attacks_, 0);
    EXPECT_EQ(d.victim->vel_y_, 900);
    EXPECT_EQ(d.victim->vel_x_, 300);  // the attacker faces right

    // Flight, landing, lying, getting up.
    int lay_frames = 0;
    for (int i = 0; i < 300 && d.victim->get_state() != IDLE; ++i) {
        d.battle.step();
        if (d.victim->get_state() == LAY_DOWN) {
            ++lay_frames;
            EXPECT_FALSE(d.victim->is_can_be_attacked());
        }
    }
    EXPECT_EQ(d.victim->get_state(), IDLE);
    // Without at least one lying frame the immunity check inside the loop would never have run.
    EXPECT_GT(lay_frames, 0);
    EXPECT_FALSE(d.victim->is_protected());
}

TEST(KzBattleRoleFight, KnockDownPointsDecayAfterFiveSeconds) {
    Duel d;
    auto& skill = *d.attacker->get_skills().at(210);
    for (int launch = 0; launch < 3; ++launch) {
        skill.attack_id_ = 300 + launch;
        d.victim->under_attack(skill, UNDER_ATTACK);
    }
    d.battle.step(251);  // 5.02 s
    EXPECT_EQ(d.victim->accumulated_attacks_, 0);
    // If the three earlier points still counted, this new id would be the fourth and give HIT_FLY;
    // a plain hit reaction proves that they are gone.
    skill.attack_id_ = 400;
    d.victim->under_attack(skill, UNDER_ATTACK);
    EXPECT_EQ(d.victim->get_state(), UNDER_ATTACK);
}

TEST(KzBattleRoleFight, DeathAtExactlyZeroThenRemovalTwoSecondsAfterLanding) {
    Duel d;
    // The argument is the amount to take away, so 1000 from 1000 leaves exactly 0, which already
    // counts as dead.
    d.battle.command(*d.victim, "update_hp", {"1000"});
    d.battle.step();
    EXPECT_EQ(d.victim->get_state(), DEAD);
    EXPECT_TRUE(d.victim->is_dead());
    EXPECT_EQ(d.battle.ended, std::vector<int64_t>{2});
    EXPECT_DOUBLE_EQ(d.victim->get_model()->get_hp(), 0);
    // Further damage must not report the death a second time, and a walk command must not bring
    // the role out of DEAD.
    d.battle.command(*d.victim, "update_hp", {"50"});
    d.battle.command(*d.victim, "move_start", {"1", "-1"});
    d.battle.step();
    EXPECT_EQ(d.battle.ended.size(), 1u);
    EXPECT_EQ(d.victim->get_state(), DEAD);

    int landed_at = -1;
    for (int i = 0; i < 400 && d.battle.removed.empty(); ++i) {
        d.battle.step();
        // Keeps only the first frame on the ground, since the two seconds before the removal are
        // counted from the landing and not from the death.
        if (landed_at < 0 && d.victim->is_on_ground()) landed_at = d.battle.frame_no;
    }
    ASSERT_GE(landed_at, 0);
    EXPECT_EQ(d.battle.dead_effects, std::vector<int64_t>{2});
    EXPECT_EQ(d.battle.removed, std::vector<int64_t>{2});
    EXPECT_NEAR(d.battle.frame_no - landed_at, 100, 1);  // 2 s of 20 ms frames
    EXPECT_EQ(d.victim->get_state(), DEAD);
}

TEST(KzBattleRoleFight, MpIsSpentRefusedAndRegenerated) {
    RoleBattle battle;
    auto role = battle.add(1, HERO, 1, 300, 200);
    auto* model = role->get_model();
    // Switches on the MP cost; the next test leaves this flag alone and its MP stays at 200.
    model->skill_cost_enabled_ = true;
    model->is_player_ = true;
    model->skill_list_[310] = KzAttackerSkill{1, 120, 4, 0};
    // The cost is read when the skill is made.
    auto& skill = *role->get_skills().at(310);
    // The role built its skills before the list entry above existed, so the cost has to be put
    // into the finished skill by hand.
    skill.cost_mp_ = 120;

    battle.command(*role, "launch_skill", {"310", ""});
    battle.step();
    EXPECT_EQ(role->get_state(), MAGIC_ATTACKING);
    // The full 200 less the cost of 120.
    EXPECT_EQ(role->current_mp_, 80);
    EXPECT_DOUBLE_EQ(model->skill_list_[310].cooldown_end_, 4);
    // The second launch has to meet an idle role: a request made during the cast would not test
    // the refusal for lack of MP.
    for (int i = 0; i < 100 && role->get_state() != IDLE; ++i) battle.step();

    // 100 is below the cost of 120, so the launch is refused with one message and nothing is
    // deducted.
    role->current_mp_ = 100;
    battle.command(*role, "launch_skill", {"310", ""});
    battle.step();
    EXPECT_EQ(role->get_state(), IDLE);
    EXPECT_EQ(role->current_mp_, 100);
    EXPECT_EQ(battle.messages, std::vector<std::string>{"斗气不足"});

    role->current_mp_ = 150;
    role->mp_time_count_ = 0;
    // Of the 1.3 s, 1.2 s are turned into 2 points and the remaining 0.1 s stays in mp_time_count_
    // for the next call, so uneven frame times lose nothing.
    role->update_mp(1.3);
    EXPECT_EQ(role->current_mp_, 152);
    EXPECT_NEAR(role->mp_time_count_, 0.1, 1e-12);
    role->current_mp_ = 199;
    // The 0.1 s carried over and these 1.2 s would again be worth 2 points; from 199 that makes
    // 201, which is cut to the maximum of 200.
    role->update_mp(1.2);
    EXPECT_EQ(role->current_mp_, 200);
}

TEST(KzBattleRoleFight, WithoutSkillCostMpStaysFull) {
    RoleBattle battle;
    auto role = battle.add(1, HERO, 1, 300, 200);
    role->get_model()->skill_list_[310] = KzAttackerSkill{1, 120, 4, 0};
    battle.command(*role, "launch_skill", {"310", ""});
    battle.step(60);
    EXPECT_EQ(role->current_mp_, 200);
}

TEST(KzBattleRoleFight, SkillQueuedDuringNormalHitStartsAfterIt) {
    RoleBattle battle;
    auto role = battle.add(1, HERO, 1, 300, 200);
    battle.command(*role, "normal_attack");
    battle.step();
    battle.command(*role, "launch_skill", {"310", ""});
    battle.step();
    // A running normal hit is not broken off: the request waits in next_skill_ until the clip is
    // over.
    EXPECT_EQ(role->next_skill_, 310);
    for (int i = 0; i < 50 && role->get_state() == ATTACKING; ++i) battle.step();
    // The loop ends in the first frame outside ATTACKING, so the skill follows the hit with no
    // idle frame between them. The chain is back at 0.
    EXPECT_EQ(role->get_state(), MAGIC_ATTACKING);
    EXPECT_EQ(role->current_attack_, 0);
}

TEST(KzBattleRoleFight, SkillRequestedDuringHitReactionIsDropped) {
    Duel d;
    d.victim->under_attack(*d.attacker->get_skills().at(210), UNDER_ATTACK);
    d.battle.command(*d.victim, "launch_skill", {"310", ""});
    // 0.4 s outlasts the stun of about 0.16 s, so a request that had been kept would have started
    // by now.
    d.battle.step(20);
    EXPECT_EQ(d.victim->get_state(), IDLE);
    EXPECT_FALSE(d.victim->next_skill_.has_value());
}

TEST(KzBattleRoleFight, SameCommandStreamGivesBitIdenticalBattles) {
    // One role's state after one frame. Positions are compared by their bytes, which is stricter
    // than ==: 0.0 and -0.0 count as different.
    struct Sample {
        double x, z, y;
        double hp;
        int state;
        bool operator==(const Sample& o) const {
            return std::memcmp(&x, &o.x, sizeof x) == 0 && std::memcmp(&z, &o.z, sizeof z) == 0 &&
                   std::memcmp(&y, &o.y, sizeof y) == 0 && hp == o.hp && state == o.state;
        }
    };
    // Each run builds its own duel with the same ids, so both begin with the same random numbers
    // and share no battle state.
    auto run = [] {
        Duel d;
        std::vector<Sample> samples;
        struct Cmd {
            int frame;
            int who;
            std::vector<std::string> c;
        };
        const std::vector<Cmd> script = {
            {0, 1, {"move_start", "2", "-1"}},
            {5, 1, {"move_change", "1", "33.5"}},
            {9, 1, {"move_end"}},
            {10, 1, {"normal_attack"}},
            {12, 1, {"normal_attack"}},
            {14, 2, {"move_by", "-30", "12"}},
            {40, 1, {"launch_skill", "310", "2"}},
            {60, 2, {"jump"}},
            {64, 2, {"normal_attack"}},
            {90, 1, {"move_to", "250", "180"}},
            {120, 1, {"normal_attack"}},
            {122, 1, {"normal_attack"}},
            {124, 1, {"normal_attack"}},
        };
        for (int f = 0; f < 200; ++f) {
            // Commands due in frame f are queued in table order before the step that runs them;
            // both runs need the same order to stay identical.
            for (const auto& c : script)
                if (c.frame == f)
                    d.battle.command(c.who == 1 ? *d.attacker : *d.victim, c.c[0],
                                     {c.c.begin() + 1, c.c.end()});
            d.battle.step();
            // Two samples a frame, attacker first, make 400 in all: sample 37 is the victim in
            // frame 18, and the last sample is the victim's final state.
            for (auto* r : {d.attacker.get(), d.victim.get()})
                samples.push_back(
                    {r->get_x(), r->get_z(), r->get_y(), r->get_model()->get_hp(), r->get_state()});
        }
        return samples;
    };
    const auto first = run();
    const auto second = run();
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) ASSERT_TRUE(first[i] == second[i]) << "sample " << i;
    // The script did fight: the victim lost hit points.
    EXPECT_LT(first.back().hp, 1000);
}

TEST(KzBattleRoleFight, OneJumpAttackPerJump) {
    RoleBattle battle;
    auto role = battle.add(1, HERO, 1, 300, 200);
    battle.command(*role, "jump");
    battle.step();
    battle.command(*role, "normal_attack");
    battle.step();
    ASSERT_EQ(role->get_state(), JUMP_ATTACK);
    // A launch gives the skill a new attack id, so an unchanged id after the second command proves
    // that 107 was not launched again in the same jump.
    const int64_t launch = role->get_skills().at(107)->get_attack_id();
    battle.command(*role, "normal_attack");
    battle.step();
    EXPECT_EQ(role->get_skills().at(107)->get_attack_id(), launch);
    for (int i = 0; i < 200 && role->get_state() != IDLE; ++i) battle.step();
    EXPECT_EQ(role->get_state(), IDLE);
    EXPECT_TRUE(role->is_on_ground());
}

TEST(KzBattleRoleFight, SingleHitChainLocksAfterEveryHit) {
    RoleBattle battle;
    auto role = battle.add(1, HERO, 1, 300, 200, {210}, false);  // a companion: 210 only
    battle.command(*role, "normal_attack");
    battle.step();
    for (int i = 0; i < 100 && role->get_state() == ATTACKING; ++i) battle.step();
    ASSERT_EQ(role->get_state(), IDLE);
    battle.command(*role, "normal_attack");
    battle.step();
    EXPECT_EQ(role->get_state(), IDLE);  // within 0.15 s of the hit's end
    // 8 frames are 0.16 s, just over the lock of 0.15 s. With 210 as the whole chain, its first
    // hit is also its last, so the lock follows each hit.
    battle.step(8);
    battle.command(*role, "normal_attack");
    battle.step();
    EXPECT_EQ(role->get_state(), ATTACKING);
}

TEST(KzBattleRoleFight, SkillAskedWhileLyingStartsOnGettingUp) {
    Duel d;
    d.victim->get_model()->set_hp(1e9);
    // Asking for HIT_FLY knocks the victim down at once, without the four launches otherwise
    // needed.
    d.victim->under_attack(*d.attacker->get_skills().at(210), HIT_FLY);
    for (int i = 0; i < 200 && d.victim->get_state() != LAY_DOWN; ++i) d.battle.step();
    ASSERT_EQ(d.victim->get_state(), LAY_DOWN);
    // Lying keeps a requested skill, unlike the hit reaction, which drops it.
    d.battle.command(*d.victim, "launch_skill", {"310", "1"});
    d.battle.step();
    EXPECT_EQ(d.victim->next_skill_, 310);
    for (int i = 0; i < 200 && d.victim->get_state() == LAY_DOWN; ++i) d.battle.step();
    EXPECT_EQ(d.victim->get_state(), MAGIC_ATTACKING);
}

TEST(KzBattleRoleFight, GroundedVictimTakesDamageButIsNeverMoved) {
    Duel d;
    d.victim->set_always_on_ground(true);
    auto& skill = *d.attacker->get_skills().at(210);
    // No key frame runs here, so what it would leave in the skill is set by hand. The speeds of
    // 500 and 700 would show up in the victim's velocity if it could be moved.
    skill.last_shot_ = true;
    skill.config_.lastShot = true;
    skill.config_.lastShotVelXZ = 500;
    skill.config_.lastShotVelY = 700;
    skill.host_ = d.attacker.get();
    skill.attack(d.victim);
    EXPECT_EQ(d.victim->vel_x_, 0);
    EXPECT_EQ(d.victim->vel_y_, 0);
    EXPECT_EQ(d.battle.shown.size(), 1u);
    EXPECT_EQ(d.victim->get_state(), UNDER_ATTACK);
}

TEST(KzBattleRoleFight, HpPanelShowsValuesAndHidesForFallenEnemy) {
    Duel d;
    auto panel = std::make_shared<KzBattleStatePanel>();
    panel->panel = std::make_shared<UILayer>();  // a panel control of the battle layout
    panel->hp_txt = std::make_shared<UILabelTTF>();
    panel->name = std::make_shared<UILabelTTF>();
    d.victim->set_state_layout(panel);
    d.victim->get_model()->set_level(12);
    d.victim->name_ = "妖";
    d.battle.command(*d.victim, "update_hp", {"250"});
    d.battle.step();
    // The texts are refreshed by this call, which must come after the step that runs the update_hp
    // command: 1000 - 250 gives 750/1000.
    d.victim->update_hp_progress();
    EXPECT_EQ(panel->hp_txt->get_string(), "750/1000");
    EXPECT_EQ(panel->name->get_string(), "妖(12级)");
    EXPECT_TRUE(panel->panel->is_visible());
    d.battle.command(*d.victim, "update_hp", {"750"});
    d.battle.step();
    d.victim->update_hp_progress();
    EXPECT_FALSE(panel->panel->is_visible());
}

TEST(KzBattleRoleFight, OwnCharacterNameLabelFollowsTheFacing) {
    RoleBattle battle;
    // The role is given a bare pointer to this model, so the model is declared first and outlives
    // it. is_player_ has to be set before create, as the label is expected right afterwards.
    auto model = std::make_unique<KzAttackerModel>(&battle, nullptr);
    model->set_oid(5);
    model->kid_ = HERO;
    model->is_player_ = true;
    model->skill_symbols_ = {210};
    auto role = KzBattleRole::create(5, model.get());
    ASSERT_NE(role->name_label_, nullptr);
    role->set_face(-1);
    EXPECT_EQ(role->name_label_->get_scaleX(), -1);
    role->destroy();
}
