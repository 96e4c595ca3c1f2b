// States, movement and the normal-attack chain of a battle role, driven through timeline
// commands on a real floor.
#include <gtest/gtest.h>

#include "src/legacy/Battle/KzBattleRoleState.hpp"
#include "src/legacy/Data/KzSceneRecord.hpp"
#include "tests/legacy/battle3/RoleFixture.hpp"

using namespace KzBattleRoleState;

namespace {

constexpr int HERO = 2;  // a hero model: three normal attacks, skills, jump clips

// One row of the table: a fresh role runs the commands of before, one in each frame, then the
// command under test, and its state is read after that single frame.
struct Transition {
    const char* name;
    std::vector<std::vector<std::string>> before;  // commands run (one per frame) to reach the start
    std::vector<std::string> command;              // the command under test
    int expected;
};

}  // namespace

TEST(KzBattleRoleState, CommandTransitions) {
    // Some rows need a closer look: turn_face with 1 ends the cast although the role already faces
    // right, so the command itself ends it and not the turn. 5000 damage on 1000 hp kills just as
    // an exact amount does.
    const std::vector<Transition> table = {
        {"idle walks", {}, {"move_start", "1", "-1"}, WALK},
        {"walk stops", {{"move_start", "1", "-1"}}, {"move_end"}, IDLE},
        {"idle jumps", {}, {"jump"}, JUMP},
        {"idle attacks", {}, {"normal_attack"}, ATTACKING},
        {"walk attacks", {{"move_start", "5", "-1"}}, {"normal_attack"}, ATTACKING},
        {"jump attacks in the air", {{"jump"}}, {"normal_attack"}, JUMP_ATTACK},
        {"idle casts", {}, {"launch_skill", "310", ""}, MAGIC_ATTACKING},
        {"jump casts", {{"jump"}}, {"launch_skill", "310", ""}, JUMP},  // 310 is ground-only
        {"turn_face ends an attack", {{"normal_attack"}}, {"turn_face", "-1"}, IDLE},
        {"turn_face ends a cast", {{"launch_skill", "310", ""}}, {"turn_face", "1"}, IDLE},
        {"garbage direction ignored", {}, {"move_start", "x", "-1"}, IDLE},
        {"dead stays dead", {{"update_hp", "5000"}}, {"move_start", "1", "-1"}, DEAD},
        {"attack queued while attacking", {{"normal_attack"}}, {"normal_attack"}, ATTACKING},
    };
    for (const auto& row : table) {
        // A new battle for each row, so that no queued command, cooldown or position reaches the
        // next one.
        RoleBattle battle;
        auto role = battle.add(1, HERO, 1, 300, 200);
        for (const auto& c : row.before) {
            battle.command(*role, c[0], {c.begin() + 1, c.end()});
            battle.step();
        }
        battle.command(*role, row.command[0], {row.command.begin() + 1, row.command.end()});
        battle.step();
        EXPECT_EQ(role->get_state(), row.expected) << row.name;
    }
}

TEST(KzBattleRoleState, InterruptCallbackRunsOnceAndNewestStateWins) {
    RoleBattle battle;
    auto role = battle.add(1, HERO, 1, 300, 200);
    std::vector<int> seen;
    role->interrupt_callback_ = [&](int next) {
        seen.push_back(next);
        role->set_state(LAY_DOWN);  // the callback may itself change state
    };
    // Trace: the callback gets WALK and is dropped before it runs, so its own set_state(LAY_DOWN)
    // does not call it again; the outer call then writes WALK over LAY_DOWN.
    role->set_state(WALK);
    EXPECT_EQ(seen, std::vector<int>{WALK});
    EXPECT_EQ(role->get_state(), WALK);
    role->set_state(IDLE);
    EXPECT_EQ(seen.size(), 1u);
}

TEST(KzBattleRoleState, PadDirectionsClampAndUseExactAngles) {
    double vx = 0, vz = 0;
    // An angle of -1 means that the direction code decides. Code 0 is raised to 1, straight right,
    // at the full 400.
    KzBattleRole::pad_velocity(0, -1, 400, 0.8, vx, vz);
    EXPECT_EQ(vx, 400);
    EXPECT_EQ(vz, 0);
    KzBattleRole::pad_velocity(9, -1, 400, 0.8, vx, vz);  // as 8: right-near
    EXPECT_GT(vx, 0);
    EXPECT_LT(vz, 0);
    // Only the depth part is multiplied by the z scale of 0.8; dividing it out again gives the
    // equal halves of a diagonal.
    EXPECT_DOUBLE_EQ(vx, -vz / 0.8);
    KzBattleRole::pad_velocity(1, 90, 400, 0.5, vx, vz);  // the angle wins over the code
    // An angle in degrees goes through the cosine, which need not give exactly 0 at 90, hence the
    // tolerance; the depth speed is 400 x 0.5 = 200.
    EXPECT_NEAR(vx, 0, 1e-12);
    EXPECT_DOUBLE_EQ(vz, 200);
}

TEST(KzBattleRoleState, ScriptedWalkCoversZScaledDepthInItsDuration) {
    RoleBattle battle;
    auto role = battle.add(1, HERO, 1, 300, 200);
    role->set_default_speed(400);
    // Both scales are set so that the walk uses 0.8 whichever of them it reads.
    role->z_scale_ = role->default_z_scale_ = 0.8;
    // The duration comes from the unscaled distance: 100 / 400 = 0.25 s. The role moves 400 x 0.8
    // = 320 units/s in depth, so it covers 80 units, from 200 to 280.
    battle.command(*role, "move_by", {"0", "100"});
    battle.step();  // the command runs, then 20 ms pass
    EXPECT_EQ(role->get_state(), WALK);
    battle.step(12);  // 0.26 s in all: the 0.25 s walk has ended
    EXPECT_EQ(role->get_state(), IDLE);
    // 0.8 × 100 in depth; the end can only come at a frame boundary, so at most one
    // 20 ms frame (6.4 units at 320 units/s) more.
    EXPECT_GE(role->get_z(), 280 - 1e-6);
    EXPECT_LE(role->get_z(), 280 + 6.4 + 1e-6);
    const double z = role->get_z();
    EXPECT_NEAR(role->get_x(), 300, 1e-9);

    // A walk of no length has to end in its own frame without shifting the role by even a rounding
    // error.
    battle.command(*role, "move_by", {"0", "0"});
    battle.step();
    EXPECT_EQ(role->get_state(), IDLE);
    EXPECT_EQ(role->get_z(), z);
}

TEST(KzBattleRoleState, DoubleJumpOnlyAndCountRestartsAfterLanding) {
    RoleBattle battle;
    auto role = battle.add(1, HERO, 1, 300, 200);
    battle.command(*role, "jump");
    battle.step();
    battle.command(*role, "jump");
    battle.step();
    EXPECT_EQ(role->jump_count_, 2);
    // Taken after the second kick. A third one would raise the speed again, whereas plain flight
    // only lets gravity lower it.
    const double vy = role->vel_y_;
    battle.command(*role, "jump");
    battle.step();
    EXPECT_EQ(role->jump_count_, 2);
    EXPECT_LT(role->vel_y_, vy);  // no third kick
    // Three seconds, enough to come down from the double jump; landing is what sets the count back
    // to 0.
    battle.step(150);
    EXPECT_EQ(role->get_state(), IDLE);
    EXPECT_EQ(role->jump_count_, 0);
    EXPECT_TRUE(role->is_on_ground());
    battle.command(*role, "jump");
    battle.step();
    EXPECT_EQ(role->jump_count_, 1);
}

TEST(KzBattleRoleState, RoleWithoutJumpHasNoJumpAttack) {
    RoleBattle battle;
    // The last argument leaves out jumping, and with it skill 107 and clip 105. With 210 as the
    // only normal attack the chain is one hit long.
    auto role = battle.add(1, HERO, 1, 300, 200, {210}, false);
    EXPECT_EQ(role->get_skills().count(107), 0u);
    EXPECT_EQ(role->animates_.get(105), nullptr);
    EXPECT_EQ(role->max_attack_, 1);
}

TEST(KzBattleRoleState, PadChangeDuringAttackIsRememberedAndResumesTheWalk) {
    RoleBattle battle;
    auto role = battle.add(1, HERO, 1, 300, 200);
    battle.command(*role, "normal_attack");
    battle.step();
    // Direction 5 is left. The running attack ignores it for now, but the role keeps it and walks
    // that way once the attack is over.
    battle.command(*role, "move_change", {"5", "-1"});
    battle.step();
    EXPECT_EQ(role->get_state(), ATTACKING);
    const double x = role->get_x();
    battle.step(5);
    EXPECT_NEAR(role->get_x(), x, 1e-9);  // the attack holds the fighter
    battle.step(40);                      // 210 ends, then 0.1 s later the walk resumes
    EXPECT_EQ(role->get_state(), WALK);
    EXPECT_LT(role->get_x(), x);
    EXPECT_EQ(role->get_face(), -1);
}

TEST(KzBattleRoleState, TurnFaceZeroKeepsFacingButStopsWalk) {
    RoleBattle battle;
    auto role = battle.add(1, HERO, 1, 300, 200);
    battle.command(*role, "move_start", {"5", "-1"});
    battle.step(3);
    battle.command(*role, "turn_face", {"0"});
    battle.step();
    // Read after the frame that ran turn_face, so any later difference would mean that the walk
    // had gone on.
    const double x = role->get_x();
    battle.step(5);
    EXPECT_EQ(role->get_state(), IDLE);
    EXPECT_EQ(role->get_face(), -1);
    EXPECT_EQ(role->get_x(), x);
}

TEST(KzBattleRoleState, DiagonalWalkIntoWallSlidesAlongIt) {
    RoleBattle battle;
    auto role = battle.add(1, HERO, 1, 100, 100);
    KzSceneRecord scene;
    // Ten by ten tiles of 40 units make a floor of 400 x 400. Index 4 is blocked in every row, so
    // the wall spans the whole depth and cannot be walked round.
    scene.grid_width = scene.grid_height = 40;
    scene.tile_height = 10;
    scene.tile.assign(10, std::vector<int64_t>(10, 0));
    for (auto& row : scene.tile) row[4] = 1;  // column 5 (x 160..200) is a wall
    role->set_prop_scene(&scene);
    battle.command(*role, "move_start", {"2", "-1"});  // right and away
    battle.step(60);
    EXPECT_LE(role->get_x(), 160);
    EXPECT_GT(role->get_z(), 200);  // the free axis kept moving
    // The scene is declared after the role and so is destroyed before it; the role must let go of
    // its pointer first.
    role->set_prop_scene(nullptr);
}

TEST(KzBattleRoleState, NormalChainPlaysThreeHitsThenLocksBriefly) {
    RoleBattle battle;
    auto role = battle.add(1, HERO, 1, 300, 200);
    std::vector<int> launched;
    // The first command starts 210 and the second queues 220; the third finds the queue taken and
    // does not bring 230.
    for (int i = 0; i < 3; ++i) {
        battle.command(*role, "normal_attack");
        battle.step();
    }
    // 210 runs with 220 queued; 230 is queued only after 220 starts.
    for (int i = 0; i < 200 && role->current_attack_ != 3; ++i) {
        // Asks for the third hit once, while the second is running and nothing is queued yet.
        if (role->current_attack_ == 2 && !role->next_attack_) {
            battle.command(*role, "normal_attack");
        }
        battle.step();
    }
    ASSERT_EQ(role->current_attack_, 3);
    for (int i = 0; i < 100 && role->get_state() == ATTACKING; ++i) battle.step();
    EXPECT_EQ(role->get_state(), IDLE);
    EXPECT_EQ(role->current_attack_, 3);  // locked for 0.15 s
    // Still inside the 0.15 s lock: the command is refused and not kept for later, as the count of
    // 0 after the wait shows.
    battle.command(*role, "normal_attack");
    battle.step();
    EXPECT_EQ(role->get_state(), IDLE);
    // 8 frames, 0.16 s, take the role past the lock; only then does the chain go back to 0 and can
    // begin again with 210.
    battle.step(8);
    EXPECT_EQ(role->current_attack_, 0);
    battle.command(*role, "normal_attack");
    battle.step();
    EXPECT_EQ(role->get_state(), ATTACKING);
    EXPECT_EQ(role->current_attack_, 1);  // 210 again
}
