/*
 * Drives whole AIs over simulated time and checks the heartbeat, waits that span it, target and
 * skill choice, and the command streams of complete trees. A frame moves the battle clock and then
 * the scheduler; a heartbeat on that scheduler starts or resumes a pass through the tree, and
 * commands reach the recording sender. The fake role does not act on commands, so the tree tests
 * read new texts after each frame and write the outcome into role and blackboard. Clock and random
 * generator are process-wide, so they are reset and seeded before use.
 */
#include <gtest/gtest.h>

#include "platform/engine/base/Assert.hpp"
#include "platform/engine/base/Log.hpp"
#include "src/legacy/AI/KzAIControlNodes.hpp"
#include "src/legacy/AI/KzAIDecorators.hpp"
#include "src/legacy/AI/KzAITree.hpp"
#include "tests/legacy/ai/AITestSupport.hpp"

using namespace aitest;
using N = KzAIBaseNode;

namespace {

// An AI on the fake role, driven on its own battle scheduler; every frame advances the
// battle clock and the scheduler by the same delta, as the battle field does.
class AIRunner : public ::testing::Test {
protected:
    void SetUp() override {
        KzBattleUtil::reset();
        // A fixed seed keeps draws from the battle generator the same from run to run.
        KzBattleUtil::reset_random(1234);
        role_ = std::make_shared<FakeRole>(7, 1, &sender_);
        ai_ = std::make_unique<KzAI>(role_);
        // The test context answers null for its scheduler, so the AI is given one before it
        // starts.
        ai_->set_scheduler(scheduler_);
    }
    void TearDown() override { KzBattleUtil::reset(); }
    void frame(double dt = 0.02) {
        // The clock moves first, so callbacks fired in this frame read the new time; in the other
        // order they would lag one frame behind.
        KzBattleUtil::update(dt);
        scheduler_->update(dt);
    }
    void frames(int n, double dt = 0.02) {
        for (int i = 0; i < n; ++i) frame(dt);
    }
    std::vector<std::string> sent() const {
        std::vector<std::string> out;
        for (const auto& t : sender_.texts) out.push_back(decode(context_, t));
        return out;
    }

    Context context_;
    RecordingSender sender_{&context_};
    std::shared_ptr<engine::Scheduler> scheduler_ = std::make_shared<engine::Scheduler>();
    std::shared_ptr<FakeRole> role_;
    std::unique_ptr<KzAI> ai_;
};

}  // namespace

TEST_F(AIRunner, StartStopAndTheFirstPass) {
    auto leaf = std::make_shared<Scripted>(std::vector<int>{N::SUCCESS});
    ai_->ai_root_ = leaf;
    ai_->start();
    // The repeated start must change nothing; a second set of timers would show in the count
    // below.
    ai_->start();
    EXPECT_TRUE(ai_->is_running());
    frames(5);  // 0.1 s: the start delay (at most 0.1 s) has fired
    // The start timer has gone by now, and the one timer left is the heartbeat.
    EXPECT_EQ(scheduler_->timerCount(), 1u);
    EXPECT_EQ(leaf->runs, 0u);
    frames(5);  // a heartbeat period after installation at the latest
    EXPECT_EQ(leaf->runs, 1u);
    frames(5);
    EXPECT_EQ(leaf->runs, 2u);
    ai_->stop();
    ai_->stop();
    EXPECT_EQ(scheduler_->timerCount(), 0u);
    // These 0.4 s cover about four heartbeat periods, long enough for a surviving heartbeat to
    // raise the run count.
    frames(20);
    EXPECT_EQ(leaf->runs, 2u);
}

TEST_F(AIRunner, StopDuringTheStartDelayInstallsNoHeartbeat) {
    ai_->start();
    ai_->stop();
    // This runs well past the longest start delay of 0.1 s, so a start timer that survived stop
    // would have installed its heartbeat by now.
    frames(20);
    EXPECT_EQ(scheduler_->timerCount(), 0u);
    EXPECT_FALSE(ai_->is_running());
}

TEST_F(AIRunner, SetSchedulerMovesARunningAIAndOnlySwapsAStoppedOne) {
    ai_->start();
    frames(10);
    auto other = std::make_shared<engine::Scheduler>();
    ai_->set_scheduler(other);
    EXPECT_TRUE(ai_->is_running());
    EXPECT_EQ(scheduler_->timerCount(), 0u);
    // The old scheduler stands still here, so the heartbeat counted below must have been set up on
    // the new one.
    for (int i = 0; i < 10; ++i) other->update(0.02);
    EXPECT_EQ(other->timerCount(), 1u);
    ai_->stop();
    ai_->set_scheduler(scheduler_);
    EXPECT_FALSE(ai_->is_running());
    EXPECT_EQ(ai_->get_scheduler(), scheduler_);
}

TEST_F(AIRunner, AWaitSpansHeartbeatsAndSurvivesStopAndStart) {
    auto before = std::make_shared<Scripted>(std::vector<int>{N::SUCCESS});
    // Three failures keep the wait going with one try per heartbeat; the fourth answer, STOP, ends
    // it.
    auto waited = std::make_shared<Scripted>(std::vector<int>{N::FAILURE, N::FAILURE, N::FAILURE, N::STOP});
    auto after = std::make_shared<Scripted>(std::vector<int>{N::SUCCESS});
    auto root = std::make_shared<KzAISequenceNode>();
    auto until = std::make_shared<KzAIUtilSuccess>();
    until->add_child(waited);
    root->add_child(before);
    root->add_child(until);
    root->add_child(after);
    ai_->ai_root_ = root;
    ai_->start();
    frames(10);  // first pass: before, waited (FAILURE) -> suspended
    ASSERT_EQ(before->runs, 1u);
    ASSERT_EQ(waited->runs, 1u);
    ai_->stop();
    // During this second without heartbeats the suspended pass is kept but not resumed.
    frames(50);
    EXPECT_EQ(waited->runs, 1u);
    ai_->start();
    frames(10);  // continues inside the wait, not at the root
    EXPECT_EQ(before->runs, 1u);
    EXPECT_EQ(waited->runs, 2u);
    frames(10);  // third and fourth tries: STOP after two more heartbeats ends the pass
    EXPECT_EQ(waited->runs, 4u);
    // STOP passes through KzAIUtilSuccess to the sequence, which ends before its third child.
    EXPECT_EQ(after->runs, 0u);
    frames(5);  // the next pass starts at the root
    EXPECT_EQ(before->runs, 2u);
}

TEST_F(AIRunner, AnErrorInAPassEndsTheTaskQuietly) {
    auto root = std::make_shared<KzAINot>();  // no child: asserts when it runs
    ai_->ai_root_ = root;
    ai_->start();
    frames(20);
    // The error ends the task but not the heartbeat, so is_running still answers true, and nothing
    // is thrown out of the scheduler's update.
    EXPECT_TRUE(ai_->is_task_ended());
    EXPECT_TRUE(ai_->is_running());
    frames(20);  // heartbeats keep firing and do nothing
}

TEST_F(AIRunner, BlackboardAndTagsRefuseUnknownKeys) {
    EXPECT_EQ(ai_->blackboard_int("skill_state"), KzAI::SKILL_STATE_NOT_READY);
    // Reading an unknown key gives an empty answer, while writing one asserts.
    EXPECT_FALSE(ai_->get_blackboard("nope"));
    try {
        ai_->set_blackboard("nope", KzAIValue{true});
        FAIL();
    } catch (const korin::AssertionError& e) {
        EXPECT_STREQ(e.what(), "blackboard info not init!");
    }
    // The normal tree registered its root under TAG_ATK_RM.
    EXPECT_THROW(ai_->save_tag(KzAI::TAG_ATK_RM, nullptr), korin::AssertionError);
    // Looking up a tag that was not saved asserts too, instead of answering null.
    EXPECT_THROW(ai_->get_tag(99), korin::AssertionError);
}

TEST_F(AIRunner, TargetChoiceFollowsItsIntervals) {
    auto far = target_at(20, 600, 0), near = target_at(21, 300, 0);
    role_->enemies_ = {far};
    EXPECT_EQ(ai_->get_target(), nullptr);  // battle clock at 0
    frames(50);                             // 1000 ms: not yet strictly past
    EXPECT_EQ(ai_->get_target(), nullptr);
    // One more frame brings the clock to 1020 ms, past the interval of 1000.
    frame();
    EXPECT_EQ(ai_->get_target(), far);
    role_->enemies_ = {far, near};
    frames(150);  // 3000 ms later: the held target stays
    EXPECT_EQ(ai_->get_target(), far);
    // 51 more frames make it 4020 ms since the choice, and now the AI chooses again: near at 300
    // wins over far at 600.
    frames(51);
    EXPECT_EQ(ai_->get_target(), near);
    near->in_battle_ = false;  // it left the battle: gone from the team list too
    role_->enemies_ = {far};
    EXPECT_EQ(ai_->get_target(), far);  // a target that left is replaced at once
    // An enemy 3000 away is in the list but too far to be picked, so with far gone from the battle
    // the answer is null.
    auto out_of_alert = target_at(22, 3000, 0);
    role_->enemies_ = {out_of_alert};
    far->in_battle_ = false;
    EXPECT_EQ(ai_->get_target(), nullptr);
}

TEST_F(AIRunner, TargetTypesPreferTheirKind) {
    frames(60);
    auto player_far = target_at(20, 500, 0, false), monster_mid = target_at(21, 300, 0, true),
         monster_near = target_at(22, 100, 0, true);
    role_->enemies_ = {player_far, monster_mid, monster_near};
    auto config = std::make_shared<KzAIConfig>(ai_->get_ai_config());
    // Type 1 settles on the first monster in list order, at 300, although another one stands at
    // 100.
    config->select_target_type_ = 1;
    ai_->set_ai_config(config);
    EXPECT_EQ(ai_->select_target(), monster_mid);  // kept once a monster is chosen
    // The AI holds this same config object, so an edit through the pointer counts without another
    // set_ai_config. Type 2 takes the player even though it is the farthest.
    config->select_target_type_ = 2;
    EXPECT_EQ(ai_->select_target(), player_far);
    // Type 0 ignores the kind and takes the nearest enemy.
    config->select_target_type_ = 0;
    EXPECT_EQ(ai_->select_target(), monster_near);
}

TEST_F(AIRunner, FilterSkillDropsCoolingSkillsShares) {
    role_->model_.skill_cost_enabled_ = true;
    role_->model_.skill_list_[310] = {1, 10, 5, 100};  // cooling down
    role_->model_.skill_list_[320] = {1, 10, 5, 0};
    role_->model_.skill_list_[330] = {1, 10, 5, 0};
    frames(2);
    // The numbers are running limits, so the shares are 50, 15, 15 and 20. Dropping 310 removes
    // its 15 and lowers the limits after it: 80 becomes 65 and 100 becomes 85, the new total. 210
    // has no record here and keeps its share.
    const auto f = ai_->filter_skill({{210, 50}, {310, 65}, {320, 80}, {330, 100}});
    EXPECT_EQ(f.total, 85);
    EXPECT_EQ(f.entries, (std::vector<std::pair<int64_t, int64_t>>{{210, 50}, {320, 65}, {330, 85}}));
}

TEST_F(AIRunner, SkillChoiceFallsBackToTheRolesSymbols) {
    auto target = target_at(20, 100, 0);
    role_->enemies_ = {target};
    // 51 frames are 1020 ms, past the first target interval, so the AI can find its target.
    frames(51);
    ai_->select_skill_list_ = {{200, {{310, 100}}}};
    role_->model_.skill_cost_enabled_ = true;  // 310 has no record: filtered out
    role_->skill_symbols_ = {320};
    engine::LogCapture log;
    // The filter leaves nothing to draw from, so the choice logs the failure and moves on to the
    // role's symbols.
    EXPECT_EQ(ai_->select_skill(), 320);
    EXPECT_TRUE(log.contains("[KzAI] select skill fail 1:"));
    role_->skill_symbols_.clear();
    // With no usable list entry and no symbol, the choice ends at 210.
    EXPECT_EQ(ai_->select_skill(), 210);
}

TEST_F(AIRunner, ApproachAndRandomMovePoints) {
    role_->x_ = 900;
    role_->skills_[310] = {170, 40};
    role_->default_vel_ = 200;  // rx = 170 - 20 = 150
    ai_->skill_ = 310;
    auto target = target_at(20, 1000, 0);
    const KzAIPoint p = ai_->get_destination_pos_by_target(*target);
    EXPECT_EQ(p.x, 900);  // 1000 - 150 + mx is below 900: the role does not step back
    auto config = std::make_shared<KzAIConfig>(ai_->get_ai_config());
    // A rate of 0 keeps x at the role's own 900. z is one of two values, and twenty draws give
    // both a chance to appear.
    config->broadwise_rate_ = 0;
    ai_->set_ai_config(config);
    for (int i = 0; i < 20; ++i) {
        const auto [x, z] = ai_->get_random_move_pos();
        EXPECT_EQ(x, 900);
        EXPECT_TRUE(z == 300 || z == 50) << z;
    }
}

// The world boss's scripted steps against a role that obeys its commands.
TEST_F(AIRunner, ScriptedTreeSendsItsStepsOverFrames) {
    // This replaces the tree the constructor built, and has to happen before the first heartbeat
    // runs a pass.
    ai_->ai_root_ = KzAITree::require("prop_world_boss_ai_tree1").create(*ai_);
    role_->x_ = 1850;
    role_->z_ = 200;
    ai_->start();
    size_t seen = 0;
    // The loop ends at nine commands; the bound of 1500 frames, 30 s, makes a stuck tree fail the
    // comparison below instead of looping on.
    for (int i = 0; i < 1500 && sender_.texts.size() < 9; ++i) {
        frame();
        // seen counts the texts already answered, so a command is not answered twice.
        for (; seen < sender_.texts.size(); ++seen) {
            const std::string cmd = decode(context_, sender_.texts[seen]);
            if (cmd.rfind("move_to", 0) == 0) {
                // Obeying a move means standing at the destination with has_move set; without this
                // the tree would go on waiting for the role to arrive.
                role_->x_ = *ai_->destination_x_;
                ai_->set_blackboard("has_move", KzAIValue{true});
            } else if (cmd == "normal_attack") {
                ai_->set_blackboard("skill_state", KzAIValue{KzAI::SKILL_STATE_USE_FINISH});
            }
        }
    }
    // 1920 is the right-hand limit, so the first two moves both send it, and 1520 is 400 to its
    // left. turn_face gets no reply from the loop, and the tree goes on without one.
    EXPECT_EQ(sent(), (std::vector<std::string>{"move_to 1920 200", "normal_attack", "move_to 1920 200",
                                                "normal_attack", "normal_attack", "turn_face -1",
                                                "normal_attack", "move_to 1520 200", "normal_attack"}));
}

namespace {

// Ten seconds of the normal tree against two enemies; the role obeys at once.
std::vector<std::string> normal_tree_stream() {
    // Clock and generator are both put back, because the second call runs in the same process and
    // must begin from the same state.
    KzBattleUtil::reset();
    KzBattleUtil::reset_random(99);
    Context context;
    RecordingSender sender(&context);
    auto role = std::make_shared<FakeRole>(7, 1, &sender);
    role->x_ = 400;
    role->z_ = 200;
    role->skill_symbols_ = {107, 210, 220, 230, 310, 320, 330, 340};  // PI_1's skills
    for (int64_t s : role->skill_symbols_) role->skills_[s] = {120, 40};
    role->enemies_ = {target_at(30, 900, 150), target_at(31, 1300, 260)};
    auto scheduler = std::make_shared<engine::Scheduler>();
    KzAI ai(role);
    ai.set_scheduler(scheduler);
    ai.start();
    size_t seen = 0;
    for (int i = 0; i < 500; ++i) {
        KzBattleUtil::update(0.02);
        scheduler->update(0.02);
        for (; seen < sender.texts.size(); ++seen) {
            const std::string cmd = decode(context, sender.texts[seen]);
            if (cmd.rfind("move_to", 0) == 0) {
                role->x_ = *ai.destination_x_;
                role->z_ = *ai.destination_z_;
                ai.set_blackboard("has_move", KzAIValue{true});
            } else {
                // A command other than move_to, turn_face included, counts as a skill that
                // finished in this frame, stamped with the battle time in milliseconds.
                ai.set_blackboard("skill_state", KzAIValue{KzAI::SKILL_STATE_USE_FINISH});
                ai.set_blackboard("last_run_skill_time", KzAIValue{KzBattleUtil::millisecond()});
            }
        }
    }
    std::vector<std::string> out;
    for (const auto& t : sender.texts) out.push_back(decode(context, t));
    return out;
}

}  // namespace

TEST(AIDeterminism, TwoRunsGiveTheSameCommandStream) {
    const auto first = normal_tree_stream();
    const auto second = normal_tree_stream();
    EXPECT_EQ(first, second);
    // Two empty streams would be equal as well, so the test also demands at least one move and one
    // attack.
    bool moved = false, attacked = false;
    for (const auto& c : first) {
        moved |= c.rfind("move_to", 0) == 0;
        attacked |= c == "normal_attack" || c.rfind("launch_skill", 0) == 0;
    }
    EXPECT_TRUE(moved);
    EXPECT_TRUE(attacked);
}
