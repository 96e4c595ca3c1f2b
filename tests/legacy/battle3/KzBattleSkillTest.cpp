// Skills driven by their clip configuration, the skill factory and its class registry, and
// repeat skills. Configurations are edited into a scratch copy of a hero model file.
#include <gtest/gtest.h>

#include "platform/engine/base/Log.hpp"
#include "src/legacy/Battle/KzBattleAnimationMng.hpp"
#include "src/legacy/Battle/KzBattleRepeatSkill.hpp"
#include "src/legacy/Battle/KzBattleRoleState.hpp"
#include "src/legacy/Battle/KzBattleSkillMng.hpp"
#include "src/legacy/Data/actions/KzSkillClassRegistry.hpp"
#include "tests/legacy/battle3/RoleFixture.hpp"

using namespace KzBattleRoleState;
using nlohmann::json;

namespace {

// Runs real fighters through 20 ms frames and checks how skills are built, launched, stopped and
// released. Commands put on the timeline take effect in the next step, so an expectation about a
// command follows at least one step. Model edits go through a scratch file that must exist before
// the fighter is added, because adding a fighter builds its skills. The class registry and the
// held skill count outlive a single battle, so tests that register a class unregister it, and
// counts are compared with a baseline.
constexpr int HERO = 2;
constexpr int SCRATCH = 990777;

// Builds one entry that starts at once with no delay: distances in pixels, durations in seconds.
// The vertical arguments default to no movement.
json attacker_move(int xz, double dis, double dur, int y = 0, double dis_y = 0, double dur_y = 0) {
    return json{{"timestamp", 0},  {"rotation", 0},        {"displacementXZ", xz}, {"disXZ", dis},
                {"disXZDelay", 0}, {"disXZDuration", dur}, {"displacementY", y},   {"disY", dis_y},
                {"disYDelay", 0},  {"disYDuration", dur_y}};
}

// The hero model with the 331 part firing three copies at 0, 0.5 s and at its parent's end.
json scratch_doc() {
    json doc = ScratchModel::packaged(HERO);
    auto& repeats = doc["331"]["config"]["repeats"];
    // A copy, not a reference: the array it comes from is replaced on the next line, and the copy
    // serves as the template for the three new entries.
    json first = repeats[0];
    repeats = json::array();
    // A timestamp of -1 marks the entry that waits for the parent's end instead of a time.
    for (double ts : {0.0, 0.5, -1.0}) {
        first["timestamp"] = ts;
        repeats.push_back(first);
    }
    return doc;
}

}  // namespace

TEST(KzBattleSkillMng, ClassComesFromRegistryUnlessGivenAndMissingClipsAreSkipped) {
    RoleBattle battle;
    auto role = battle.add(1, HERO, 1, 300, 200);
    // Only 310 and 331 are fetched, so 999 below has no clip to build from.
    const auto set = KzBattleAnimationMng::get(HERO, nullptr, {310, 331});
    KzBattleSkillMng::register_class(HERO, 331, KzSkillClassRegistry::REPEAT_SKILL);

    engine::LogCapture log;
    auto made = KzBattleSkillMng::create(role.get(), {310, 331, 999}, set);
    EXPECT_TRUE(log.contains("No skill animation for '999'."));
    // The skipped symbol leaves no entry in the map, not even an empty one.
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(dynamic_cast<KzBattleRepeatSkill*>(made.at(310).get()), nullptr);
    EXPECT_NE(dynamic_cast<KzBattleRepeatSkill*>(made.at(331).get()), nullptr);

    // The registration of 331 is still in force here, so a plain result shows that a class given
    // by the caller wins over the registry.
    auto forced =
        KzBattleSkillMng::create(role.get(), {310, 331}, set, std::string(KzSkillClassRegistry::PLAIN_SKILL));
    EXPECT_EQ(dynamic_cast<KzBattleRepeatSkill*>(forced.at(331).get()), nullptr);

    KzBattleSkillMng::unregister_class(HERO, 331);
    auto plain = KzBattleSkillMng::create(role.get(), {331}, set);
    EXPECT_EQ(dynamic_cast<KzBattleRepeatSkill*>(plain.at(331).get()), nullptr);

    for (auto* m : {&made, &forced, &plain})
        for (auto& [s, skill] : *m) skill->destroy();
    // Read after the destroy loop, so the difference below measures free alone.
    const size_t before = KzBattleSkillMng::held_count();
    KzBattleSkillMng::free({&made, &forced});
    KzBattleSkillMng::free({&made});  // twice is harmless
    // Two skills in made and two in forced give 4; passing made a second time takes off nothing
    // more, and plain is still held.
    EXPECT_EQ(KzBattleSkillMng::held_count(), before - 4);
    KzBattleSkillMng::free({&plain});
    KzBattleAnimationMng::free(set);
}

TEST(KzBattleSkillMng, DestroyingAFighterReleasesEverySkillPartAndCopy) {
    ScratchModel scratch(SCRATCH, scratch_doc());
    KzBattleSkillMng::register_class(SCRATCH, 331, KzSkillClassRegistry::REPEAT_SKILL);
    const size_t before = KzBattleSkillMng::held_count();
    {
        // The inner block ends the battle before the class is unregistered and the scratch model
        // is removed.
        RoleBattle battle;
        auto role = battle.add(1, SCRATCH, 1, 300, 200, {210, 330});
        // 210, 330, 107, the 331 part and its three copies.
        EXPECT_EQ(KzBattleSkillMng::held_count(), before + 7);
        // The fixture destroys its roles again when the battle ends, so destroy has to bear a
        // second call.
        role->destroy();
        EXPECT_EQ(KzBattleSkillMng::held_count(), before);
    }
    KzBattleSkillMng::unregister_class(SCRATCH, 331);
}

TEST(KzBattleRepeatSkill, CopiesFireByTheirEntriesAndReportNothing) {
    ScratchModel scratch(SCRATCH, scratch_doc());
    KzBattleSkillMng::register_class(SCRATCH, 331, KzSkillClassRegistry::REPEAT_SKILL);
    {
        RoleBattle battle;
        auto role = battle.add(1, SCRATCH, 1, 300, 200, {210, 330});
        auto main = role->get_skills().at(330);
        ASSERT_EQ(main->ordered_subskills_.size(), 1u);
        auto* repeat = dynamic_cast<KzBattleRepeatSkill*>(main->ordered_subskills_[0].get());
        ASSERT_NE(repeat, nullptr);
        ASSERT_EQ(repeat->ordered_subskills_.size(), 3u);
        const auto& copies = repeat->ordered_subskills_;

        battle.command(*role, "launch_skill", {"330", ""});
        // The command runs first and the 20 ms follow in the same step, so the entry at 0 has
        // already fired after one frame.
        battle.step();
        EXPECT_EQ(role->get_state(), MAGIC_ATTACKING);
        EXPECT_TRUE(copies[0]->is_running());
        EXPECT_FALSE(copies[1]->is_running());
        EXPECT_FALSE(copies[2]->is_running());
        // Placed by its entry 80 px ahead of the fighter, then one frame of its 300 px/s flight.
        EXPECT_GT(copies[0]->get_x(), 380);
        EXPECT_LE(copies[0]->get_x(), 380 + 300 * 0.02);
        // 26 frames in all, just past the second entry's 0.5 s.
        battle.step(25);  // 0.52 s
        EXPECT_TRUE(copies[1]->is_running());
        EXPECT_FALSE(copies[2]->is_running());
        // Five frames at 8 fps last 0.625 s: frame 31 (0.62 s) is still short of that, frame 32
        // (0.64 s) is past it.
        battle.step(6);  // 0.64 s: 330 (5 frames at 8 fps) has ended
        EXPECT_TRUE(copies[2]->is_running());
        EXPECT_EQ(role->get_state(), IDLE);
        battle.step(100);  // the copies end on their own; the fighter hears nothing of them
        for (const auto& c : copies) EXPECT_FALSE(c->is_running());
        EXPECT_EQ(role->get_state(), IDLE);
    }
    KzBattleSkillMng::unregister_class(SCRATCH, 331);
}

TEST(KzBattleRepeatSkill, PartWaitingForItsParentNeverStartsWhenTheParentIsStopped) {
    ScratchModel scratch(SCRATCH, scratch_doc());
    KzBattleSkillMng::register_class(SCRATCH, 331, KzSkillClassRegistry::REPEAT_SKILL);
    {
        RoleBattle battle;
        auto role = battle.add(1, SCRATCH, 1, 300, 200, {210, 330});
        auto* repeat = role->get_skills().at(330)->ordered_subskills_[0].get();
        const auto& copies = repeat->ordered_subskills_;
        battle.command(*role, "launch_skill", {"330", ""});
        // At 0.06 s the cast is well short of its 0.625 s, so the turn interrupts it rather than
        // following its end.
        battle.step(3);
        battle.command(*role, "turn_face", {"1"});  // stops the cast
        // Runs to 1.26 s, about twice the length of the uninterrupted cast.
        battle.step(60);
        EXPECT_FALSE(copies[2]->is_running());
        EXPECT_EQ(role->get_state(), IDLE);
    }
    KzBattleSkillMng::unregister_class(SCRATCH, 331);
}

TEST(KzBattleSkill, AttackerDistanceMovesAndStopsLeaveNothingBehind) {
    json doc = ScratchModel::packaged(HERO);
    auto& cfg210 = doc["210"]["config"];
    cfg210["attackers"] = json::array({attacker_move(3, 200, 0.2, 3, 100, 0.5)});
    cfg210["useCustomGravity"] = true;
    // Rising 100 px in 0.5 s against this gravity needs 100 / 0.5 + 3000 * 0.5 / 2 = 200 + 750 =
    // 950 px/s; one frame takes off 60, leaving 890.
    cfg210["customGravity"] = 3000;
    cfg210["protected"] = true;
    // Declared before the battle, so it is destroyed after it and the model file outlasts the
    // fighter.
    ScratchModel scratch(SCRATCH, doc);
    RoleBattle battle;
    auto role = battle.add(1, SCRATCH, 1, 300, 200);
    battle.command(*role, "normal_attack");
    battle.step();
    EXPECT_DOUBLE_EQ(role->vel_x_, 1000);  // 200 px in 0.2 s, along the facing
    EXPECT_TRUE(role->is_protected());
    // The vertical 100 px in 0.5 s under 3000 px/s² starts at 950 px/s; one frame of
    // gravity has already been taken off.
    EXPECT_NEAR(role->vel_y_, 950 - 3000 * 0.02, 1e-9);
    // Now at 0.22 s: the 0.2 s horizontal move is over while the 0.5 s vertical one is still under
    // way.
    battle.step(10);
    EXPECT_EQ(role->vel_x_, 0);
    // 300 + 200 = 500, with one frame of travel (20 px) allowed for where the move's end falls
    // between frames.
    EXPECT_NEAR(role->get_x(), 500, 1000 * 0.02 + 1e-9);

    battle.command(*role, "turn_face", {"-1"});  // stop halfway
    battle.step();
    EXPECT_FALSE(role->is_protected());
    // Gravity and scale belong to the fighter, not the skill, so an interrupted skill must hand
    // them back or they would carry over into later actions.
    EXPECT_EQ(role->gravity_, role->default_gravity_);
    EXPECT_EQ(role->z_scale_, role->default_z_scale_);
    EXPECT_FALSE(role->get_skills().at(210)->is_running());
}

TEST(KzBattleSkill, ControlNoneHoldsTheFighterStill) {
    RoleBattle battle;
    auto role = battle.add(1, HERO, 1, 300, 200);
    // The fighter is given a walk first, so that there is movement for the attack to suppress.
    battle.command(*role, "move_start", {"1", "-1"});
    battle.step(2);
    battle.command(*role, "normal_attack");  // 210: control 0, offset 0
    battle.step();
    // Read after the frame that starts the attack, since the walk may have moved the fighter until
    // then.
    const double x = role->get_x();
    battle.step(15);
    EXPECT_EQ(role->get_x(), x);
}

TEST(KzBattleSkill, CastingVictimIsPushedOnlyFromBehindUnderDirectionOne) {
    RoleBattle battle;
    auto attacker = battle.add(1, HERO, 1, 300, 200);
    auto victim = battle.add(2, HERO, -1, 400, 200);
    auto hit = attacker->get_skills().at(210);
    auto cast = victim->get_skills().at(310);
    // No skill is launched in this test, so the host, the state and the skill being cast are set
    // by hand.
    hit->host_ = attacker.get();
    victim->state_ = MAGIC_ATTACKING;
    victim->releasing_skill_ = cast.get();
    struct Row {
        int direction;
        int victim_face;
        bool pushed;
    };
    // The victim stands to the right of the attacker, at 400 against 300, so face 1 turns its back
    // to the attacker and face -1 looks at it.
    for (const Row& r :
         {Row{KzBattleSkill::DIRECTION_ONE, 1, true}, Row{KzBattleSkill::DIRECTION_ONE, -1, false},
          Row{KzBattleSkill::DIRECTION_BOTH, 1, false}, Row{KzBattleSkill::DIRECTION_BOTH, -1, false}}) {
        cast->config_.direction = r.direction;
        victim->set_face(r.victim_face);
        EXPECT_EQ(hit->full_attack(*victim), r.pushed) << r.direction << " " << r.victim_face;
    }
    // The cast is cleared first, so that it cannot be the reason for the refusal below; only the
    // always-on-ground flag remains.
    victim->state_ = IDLE;
    victim->releasing_skill_ = nullptr;
    victim->set_always_on_ground(true);
    EXPECT_FALSE(hit->full_attack(*victim));
}

TEST(KzBattleSkill, DraggedVictimFollowsUntilTheSkillStops) {
    json doc = ScratchModel::packaged(HERO);
    auto& cfg = doc["210"]["config"];
    cfg["attackers"] = json::array({json{
        {"timestamp", 0}, {"rotation", 0}, {"displacementXZ", 2}, {"velXZ", 200}, {"displacementY", 0}}});
    cfg["victims"] =
        json::array({json{{"timestamp", 1}, {"lock", true}, {"displacementXZ", 4}, {"displacementY", 0}}});
    ScratchModel scratch(SCRATCH, doc);
    RoleBattle battle;
    auto attacker = battle.add(1, SCRATCH, 1, 300, 200);
    auto victim = battle.add(2, SCRATCH, -1, 400, 200);
    // Far more health than the hits take, so that death does not interrupt the drag.
    victim->get_model()->set_hp(1e9);
    battle.command(*attacker, "normal_attack");
    // Stops on the frame of the first hit, with ten frames as the limit, so the gap is measured
    // right as the hold begins.
    for (int i = 0; i < 10 && battle.shown.empty(); ++i) battle.step();
    ASSERT_FALSE(battle.shown.empty());
    EXPECT_TRUE(victim->is_locked());
    const double gap = victim->get_x() - attacker->get_x();
    battle.step(3);
    EXPECT_NEAR(victim->get_x() - attacker->get_x(), gap, 1e-9);  // dragged along
    // An equal gap would also result if neither fighter had moved; this rules that out.
    EXPECT_GT(attacker->get_x(), 300);

    battle.command(*attacker, "turn_face", {"1"});
    battle.step();
    const double x = victim->get_x();
    // Three frames at 300 px/s make 18 px, which a victim still held would show in its own
    // position.
    attacker->vel_x_ = 300;  // the attacker moves on; the victim is no longer held
    battle.step(3);
    EXPECT_EQ(victim->get_x(), x);
}
