/*
 * Runs single AI nodes by hand, without a scheduler, and checks the result code, how often
 * children ran, what changed in the AI and which commands went out. A test prepares the fake role
 * or the blackboard, makes a node and passes it to run_now, which demands that the node finish at
 * once. Commands land in the fixture's recording sender and are read back through sent. The table
 * tests that change the role call SetUp again per case to get a new role and AI. SetUp and
 * TearDown also reset the process-wide state in KzBattleUtil.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/engine/base/Assert.hpp"
#include "src/legacy/AI/KzAIActions.hpp"
#include "src/legacy/AI/KzAIConditions.hpp"
#include "src/legacy/AI/KzAIControlNodes.hpp"
#include "src/legacy/AI/KzAIDecorators.hpp"
#include "src/legacy/AI/KzAITree.hpp"
#include "tests/legacy/ai/AITestSupport.hpp"

using namespace aitest;
using N = KzAIBaseNode;

namespace {

class AINodes : public ::testing::Test {
protected:
    void SetUp() override {
        KzBattleUtil::reset();
        // The sender is a plain member and outlives a repeated SetUp, so texts of the previous
        // case are dropped by hand.
        sender_.texts.clear();
        role_ = std::make_shared<FakeRole>(7, 1, &sender_);
        ai_ = std::make_unique<KzAI>(role_);
    }
    void TearDown() override { KzBattleUtil::reset(); }
    // Runs a node that must not suspend and answers its result.
    int run_now(KzAIBaseNode& node) {
        KzAITask task = node.run(*ai_, *role_);
        // One resume takes a coroutine node to its end or to its first wait; a task without a
        // handle holds its result already. A node that waits leaves done() false and fails the
        // check below.
        if (task.handle()) task.handle().resume();
        EXPECT_TRUE(task.done());
        return task.await_resume();
    }
    // The temporary node lives until the whole expression ends, which is long enough because
    // run_now finishes the task before it returns.
    int run_kind(const char* kind) { return run_now(*KzAITree::create_node(kind)); }
    std::vector<std::string> sent() const {
        std::vector<std::string> out;
        for (const auto& t : sender_.texts) out.push_back(decode(context_, t));
        return out;
    }
    void advance_clock_ms(int64_t ms) { KzBattleUtil::update(static_cast<double>(ms) / 1000); }

    // Members are destroyed in reverse order, so the AI and the role go before the sender and the
    // context they point to. Keep this order.
    Context context_;
    RecordingSender sender_{&context_};
    std::shared_ptr<FakeRole> role_;
    std::unique_ptr<KzAI> ai_;
};

std::shared_ptr<Scripted> scripted(std::vector<int> r) {
    return std::make_shared<Scripted>(std::move(r));
}

}  // namespace

TEST_F(AINodes, ControlNodesStopAtTheRightChild) {
    struct Case {
        const char* kind;
        // One result script per child. The runs list must have the same length and order, since it
        // is indexed by child.
        std::vector<std::vector<int>> children;
        int expected;
        std::vector<size_t> runs;
    };
    // A select passes over FAILURE and a sequence passes over SUCCESS; other results end the node,
    // so STOP ends both. A select over {FAILURE, STOP, SUCCESS} therefore does not reach its third
    // child, hence runs {1, 1, 0}. Without children both kinds succeed, and a prior select without
    // priorities succeeds without running its child.
    const std::vector<Case> cases = {
        {"KzAISelectNode", {}, N::SUCCESS, {}},
        {"KzAISequenceNode", {}, N::SUCCESS, {}},
        {"KzAISelectNode", {{N::FAILURE}, {N::FAILURE}}, N::FAILURE, {1, 1}},
        {"KzAISelectNode", {{N::FAILURE}, {N::STOP}, {N::SUCCESS}}, N::STOP, {1, 1, 0}},
        {"KzAISelectNode", {{N::FAILURE}, {N::SUCCESS}, {N::SUCCESS}}, N::SUCCESS, {1, 1, 0}},
        {"KzAISequenceNode", {{N::SUCCESS}, {N::STOP}, {N::SUCCESS}}, N::STOP, {1, 1, 0}},
        {"KzAISequenceNode", {{N::SUCCESS}, {N::FAILURE}, {N::SUCCESS}}, N::FAILURE, {1, 1, 0}},
        {"KzAISequenceNode", {{N::SUCCESS}, {N::SUCCESS}}, N::SUCCESS, {1, 1}},
        {"KzAIPriorSelectNode", {{N::SUCCESS}}, N::SUCCESS, {0}},  // priorities never set
    };
    for (const Case& c : cases) {
        auto node = KzAITree::create_node(c.kind);
        std::vector<std::shared_ptr<Scripted>> kids;
        for (const auto& r : c.children) {
            // The test keeps its own shared pointer to each child so that the run counters can be
            // read afterwards.
            kids.push_back(scripted(r));
            node->add_child(kids.back());
        }
        EXPECT_EQ(run_now(*node), c.expected) << c.kind;
        for (size_t i = 0; i < kids.size(); ++i)
            EXPECT_EQ(kids[i]->runs, c.runs[i]) << c.kind << " child " << i;
    }
}

TEST_F(AINodes, RepeatRunsEveryChildCountTimesAndEndsAtTheFirstFailure) {
    KzAIRepeatNode all(4);
    auto a = scripted({N::SUCCESS}), b = scripted({N::SUCCESS});
    all.add_child(a);
    all.add_child(b);
    EXPECT_EQ(run_now(all), N::SUCCESS);
    EXPECT_EQ(a->runs, 4u);
    EXPECT_EQ(b->runs, 4u);

    KzAIRepeatNode failing(4);
    // Here d succeeds in round one and fails in round two, so c and d have both run twice when the
    // node gives up with two of its four rounds left.
    auto c = scripted({N::SUCCESS}), d = scripted({N::SUCCESS, N::FAILURE});
    failing.add_child(c);
    failing.add_child(d);
    EXPECT_EQ(run_now(failing), N::FAILURE);
    EXPECT_EQ(c->runs, 2u);
    EXPECT_EQ(d->runs, 2u);
}

TEST_F(AINodes, PriorSelectRunsInPriorityOrder) {
    KzAIPriorSelectNode node;
    std::vector<std::shared_ptr<Scripted>> kids;
    for (int i = 0; i < 7; ++i) {
        // Children 1 to 5 fail while 6 and 7 succeed, so the order of the last two decides which
        // one ends the pass.
        kids.push_back(scripted({i >= 5 ? N::SUCCESS : N::FAILURE}));
        node.add_child(kids.back());
    }
    // Priorities are child numbers counted from 1: with 7 before 6, kids[6] succeeds first and
    // kids[5] is not tried.
    node.set_child_prior({1, 2, 3, 4, 5, 7, 6});
    EXPECT_EQ(run_now(node), N::SUCCESS);
    EXPECT_EQ(kids[6]->runs, 1u);
    EXPECT_EQ(kids[5]->runs, 0u);
    node.set_child_prior({1, 2, 3, 4, 5, 6, 7});
    EXPECT_EQ(run_now(node), N::SUCCESS);
    // Counters carry over from the first pass, so kids[6] staying at 1 shows that it was not run
    // again.
    EXPECT_EQ(kids[5]->runs, 1u);
    EXPECT_EQ(kids[6]->runs, 1u);
}

TEST_F(AINodes, DecoratorsMapResultsAndAssertOneChild) {
    struct Case {
        const char* kind;
        int child;
        int expected;
    };
    // STOP passes through KzAINot and KzAIUtilSuccess, but KzAISuccess turns it into SUCCESS.
    // KzAIUtilSuccess has no FAILURE row because it would then wait for a later heartbeat, which
    // run_now does not allow.
    const std::vector<Case> cases = {
        {"KzAINot", N::SUCCESS, N::FAILURE},
        {"KzAINot", N::FAILURE, N::SUCCESS},
        {"KzAINot", N::STOP, N::STOP},
        {"KzAISuccess", N::STOP, N::SUCCESS},
        {"KzAISuccess", N::FAILURE, N::SUCCESS},
        {"KzAIFailure", N::SUCCESS, N::FAILURE},
        {"KzAIUtilSuccess", N::SUCCESS, N::SUCCESS},  // succeeds at the first try: no wait
        {"KzAIUtilSuccess", N::STOP, N::STOP},
    };
    for (const Case& c : cases) {
        auto node = KzAITree::create_node(c.kind);
        node->add_child(scripted({c.child}));
        EXPECT_EQ(run_now(*node), c.expected) << c.kind << " over " << c.child;
    }
    // The child count is checked when the node runs, so an empty node can be built and fails at
    // its first run.
    KzAINot empty;
    try {
        run_now(empty);
        FAIL() << "no assertion";
    } catch (const korin::AssertionError& e) {
        EXPECT_STREQ(e.what(), "AINot child_len pass 1");
    }
    KzAINot odd;
    // 7 is not a result that KzAINot can map, so it asserts instead of passing the number on.
    odd.add_child(scripted({7}));
    EXPECT_THROW(run_now(odd), korin::AssertionError);
    // A null child is refused as it is added, before a run could come across it.
    EXPECT_THROW(KzAISelectNode().add_child(nullptr), korin::AssertionError);
}

TEST_F(AINodes, ConditionLeavesOnAFakeRole) {
    auto target = target_at(20, 300, 100);
    struct Case {
        const char* kind;
        std::function<void(FakeRole&, KzAI&)> setup;
        int expected;
    };
    // The target is shared by the cases and captured by reference, while the role and the AI come
    // in as arguments because SetUp replaces both for each case.
    auto hold_target = [&](FakeRole& r, KzAI& ai) {
        r.enemies_ = {target};
        ai.set_target(target);
    };
    // KzUnderAttack and KzReachExiter answer STOP instead of SUCCESS, which ends a sequence above
    // them too. Two rows of neighbours are worth keeping: max_attack_ 1 fails while 0 and 3 pass,
    // and last_skill 230 counts as the final normal attack while 220 does not.
    const std::vector<Case> cases = {
        {"KzCanRunAIState", [](FakeRole& r, KzAI&) { r.state_ = KzAIRole::STATE_WALK; }, N::SUCCESS},
        {"KzCanRunAIState", [](FakeRole& r, KzAI&) { r.state_ = KzAIRole::STATE_ATTACKING; }, N::FAILURE},
        {"KzUnderAttack", [](FakeRole&, KzAI&) {}, N::FAILURE},
        {"KzUnderAttack", [](FakeRole&, KzAI& ai) { ai.set_blackboard("has_under_attack", KzAIValue{true}); },
         N::STOP},
        {"KzReachDestination", [](FakeRole&, KzAI&) {}, N::FAILURE},
        {"KzReachDestination",
         [](FakeRole& r, KzAI& ai) {
             r.x_ = 100;
             // Gaps of 19.9 on x and on z count as arrived; the gap of exactly 20 on x in the next
             // case does not.
             ai.set_destination_pos(119.9, 19.9);
         },
         N::SUCCESS},
        {"KzReachDestination",
         [](FakeRole& r, KzAI& ai) {
             r.x_ = 100;
             ai.set_destination_pos(120, 0);
         },
         N::FAILURE},
        {"KzFaceEnemy",
         [&](FakeRole& r, KzAI& ai) {
             hold_target(r, ai);
             r.x_ = 100;
             // The target stands at x 300, so from x 100 a facing of -1 looks away from it and 1
             // looks towards it.
             r.face_ = -1;
         },
         N::FAILURE},
        {"KzFaceEnemy",
         [&](FakeRole& r, KzAI& ai) {
             hold_target(r, ai);
             r.x_ = 100;
             r.face_ = 1;
         },
         N::SUCCESS},
        {"KzFaceEnemy",
         [&](FakeRole& r, KzAI& ai) {
             hold_target(r, ai);
             r.x_ = 300;
             // With role and target on the same x there is no wrong side, so -1 is accepted
             // although the target was not to the left.
             r.face_ = -1;
         },
         N::SUCCESS},
        {"KzFaceEnemy", [](FakeRole&, KzAI&) {}, N::FAILURE},  // no target
        {"KzHaveNormalAtkList", [](FakeRole& r, KzAI&) { r.max_attack_ = 0; }, N::SUCCESS},
        {"KzHaveNormalAtkList", [](FakeRole& r, KzAI&) { r.max_attack_ = 1; }, N::FAILURE},
        {"KzHaveNormalAtkList", [](FakeRole& r, KzAI&) { r.max_attack_ = 3; }, N::SUCCESS},
        {"KzBossAIHp",
         [](FakeRole& r, KzAI& ai) {
             ai.boss_ai_hp_ = 0;
             // boss_ai_hp_ is an inclusive limit: at limit 0 one hit point is still too many, and
             // at limit 30 the value 30 passes and 31 fails. The fake role's max_hp_ is 100, so
             // hit points and percent read the same here.
             r.model_.hp_ = 1;
         },
         N::FAILURE},
        {"KzBossAIHp",
         [](FakeRole& r, KzAI& ai) {
             ai.boss_ai_hp_ = 0;
             r.model_.hp_ = 0;
         },
         N::SUCCESS},
        {"KzBossAIHp",
         [](FakeRole& r, KzAI& ai) {
             ai.boss_ai_hp_ = 30;
             r.model_.hp_ = 30;
         },
         N::SUCCESS},
        {"KzBossAIHp",
         [](FakeRole& r, KzAI& ai) {
             ai.boss_ai_hp_ = 30;
             r.model_.hp_ = 31;
         },
         N::FAILURE},
        {"KzSkillUseFinish", [](FakeRole&, KzAI&) {}, N::FAILURE},
        {"KzSkillUseFinish",
         [](FakeRole&, KzAI& ai) { ai.set_blackboard("skill_state", KzAIValue{int64_t{3}}); }, N::SUCCESS},
        {"KzInSkillRange",
         [&](FakeRole& r, KzAI& ai) {
             hold_target(r, ai);
             r.x_ = 200;
             r.z_ = 100;
             // The range is the reach on x and then on z. The gaps here are 100 and 0, inside 150
             // and 30.
             r.skills_[310] = {150, 30};
             ai.skill_ = 310;
         },
         N::SUCCESS},
        {"KzInSkillRange",
         [&](FakeRole& r, KzAI& ai) {
             hold_target(r, ai);
             r.x_ = 150;
             r.skills_[310] = {150, 30};
             ai.skill_ = 310;
         },
         N::FAILURE},  // |dx| 150 is not below 150
        {"KzLastAtkIsFinalNormalAtk",
         [](FakeRole&, KzAI& ai) { ai.set_blackboard("last_skill", KzAIValue{int64_t{230}}); }, N::SUCCESS},
        {"KzLastAtkIsFinalNormalAtk",
         [](FakeRole&, KzAI& ai) { ai.set_blackboard("last_skill", KzAIValue{int64_t{220}}); }, N::FAILURE},
        {"KzCanControlWhenSkilling", [](FakeRole& r, KzAI&) { r.releasing_control_ = KzAIRole::CONTROL_ALL; },
         N::SUCCESS},
        {"KzCanControlWhenSkilling", [](FakeRole& r, KzAI&) { r.releasing_control_ = 1; }, N::FAILURE},
        {"KzReachExiter", [](FakeRole& r, KzAI&) { r.in_exiter_ = true; }, N::STOP},
        {"KzReachExiter", [](FakeRole&, KzAI&) {}, N::FAILURE},
        {"KzHavePath", [](FakeRole&, KzAI&) {}, N::FAILURE},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SetUp();
        cases[i].setup(*role_, *ai_);
        EXPECT_EQ(run_kind(cases[i].kind), cases[i].expected) << "case " << i << " " << cases[i].kind;
    }
}

TEST_F(AINodes, HaveEnemyInSkillRangeTakesTheFirstEnemyInReachAsTarget) {
    // List order decides, not distance. From x 100, far is 800 away and beyond the reach of 100;
    // near fits with gaps of 20 and 10; also would be closer with a gap of 10 but comes later.
    auto far = target_at(20, 900, 0), near = target_at(21, 120, 10), also = target_at(22, 110, 0);
    role_->enemies_ = {far, near, also};
    role_->x_ = 100;
    role_->skills_[310] = {100, 30};
    ai_->skill_ = 310;
    EXPECT_EQ(run_kind("KzHaveEnemyInSkillRange"), N::SUCCESS);
    EXPECT_EQ(ai_->get_target(), near);
}

TEST_F(AINodes, MoveLeavesSendRoundedUpAndClampedCoordinates) {
    struct Case {
        const char* kind;
        double x, z;
        std::string expected;
    };
    // The x sent stays between 100 and 1920, so KzMoveLeft from 50 sends 100, a point to the right
    // of its start. These leaves drop fractions: z 40.6 goes out as 40, and a start at x 1000.5
    // sends 800.
    const std::vector<Case> cases = {
        {"KzMoveLeft", 300, 40.6, "move_to 100 40"},
        {"KzMoveLeft", 50, 40, "move_to 100 40"},
        {"KzMoveLittleRight", 1850.7, 10, "move_to 1920 10"},
        {"KzMoveLittleLeft", 1000.5, 10, "move_to 800 10"},
        {"KzMoveRight", 100, 10, "move_to 500 10"},
    };
    for (const Case& c : cases) {
        SetUp();
        role_->x_ = c.x;
        role_->z_ = c.z;
        EXPECT_EQ(run_kind(c.kind), N::SUCCESS);
        EXPECT_EQ(sent(), std::vector<std::string>{c.expected}) << c.kind << " from " << c.x;
    }
    SetUp();
    // Both flags are raised first, so that the checks below show ai_move_to clearing them.
    ai_->set_blackboard("has_move", KzAIValue{true});
    ai_->set_blackboard("has_under_attack", KzAIValue{true});
    ai_move_to(*ai_, *role_, 100.2, 7);
    EXPECT_EQ(sent(), std::vector<std::string>{"move_to 101 7"});
    // The command is rounded up to 101, while the stored destination keeps the exact 100.2.
    EXPECT_EQ(*ai_->destination_x_, 100.2);
    EXPECT_FALSE(ai_->blackboard_flag("has_move"));
    EXPECT_FALSE(ai_->blackboard_flag("has_under_attack"));
}

TEST_F(AINodes, AttackLeavesSendTheRightCommands) {
    // KzTurnFace sends the opposite of the current facing. Sending does not change the fake role,
    // so the test sets face_ itself before each run.
    role_->face_ = 1;
    run_kind("KzTurnFace");
    role_->face_ = -1;
    run_kind("KzTurnFace");
    auto target = target_at(42, 300, 0);
    role_->enemies_ = {target};
    ai_->set_target(target);
    ai_->use_skill(220);
    ai_->use_skill(310);
    EXPECT_EQ(ai_->blackboard_int("skill_state"), KzAI::SKILL_STATE_SENDED);
    // The change is made on a copy that is then installed, which leaves the config the AI was
    // built with unaltered.
    auto config = std::make_shared<KzAIConfig>(ai_->get_ai_config());
    config->can_oblique_attack_ = 1;
    ai_->set_ai_config(config);
    ai_->use_skill(310);
    run_kind("KzSkill5");
    // Skill 220 goes out as normal_attack and 310 as launch_skill. Once can_oblique_attack_ is 1,
    // the target's oid 42 follows as a further argument. The extra blank in each launch_skill text
    // comes from an empty argument between the two.
    EXPECT_EQ(sent(),
              (std::vector<std::string>{"turn_face -1", "turn_face 1", "normal_attack", "launch_skill 310 ",
                                        "launch_skill 310  42", "launch_skill 350  42"}));
}

TEST_F(AINodes, PathLeavesWalkThePointsThenTheFinalArea) {
    role_->model_.attack_path_ = 2;
    // SetUp built the AI before attack_path_ was set, so it needs a new config made from the model
    // as it is now.
    ai_->set_ai_config(std::make_shared<KzAIConfig>(1, &role_->model_));
    ASSERT_EQ(ai_->get_ai_config().get_move_path().size(), 4u);
    // Three rounds send the first three points exactly and leave the AI on the last of the four.
    for (int i = 0; i < 3; ++i) {
        run_kind("KzMoveByPath");
        run_kind("KzNextPath");
    }
    EXPECT_EQ(sent(), (std::vector<std::string>{"move_to 1600 260", "move_to 960 260", "move_to 480 260"}));
    for (int i = 0; i < 20; ++i) {
        // At the last point each run picks a position inside an area, x 160 to 300 and z 220 to
        // 280, so repeated runs check the bounds and not one value.
        run_kind("KzMoveByPath");
        EXPECT_GE(*ai_->destination_x_, 160);
        EXPECT_LE(*ai_->destination_x_, 300);
        EXPECT_GE(*ai_->destination_z_, 220);
        EXPECT_LE(*ai_->destination_z_, 280);
    }
    // On the last point KzNextPath does not count beyond 4 and leaves the destination marked as
    // reached.
    run_kind("KzNextPath");
    EXPECT_EQ(ai_->current_path_, 4);
    EXPECT_TRUE(ai_->have_reached_destination_);
}

// Two clients walk the same final points even when one of them draws for its display (the
// loading picture, the damage numbers) or seeds a fighter's table generator in between.
TEST_F(AINodes, FinalPathPointsIgnoreEveryOtherDraw) {
    role_->model_.attack_path_ = 2;
    auto final_points = [&](bool other_draws) {
        auto ai = std::make_unique<KzAI>(role_);
        ai->set_ai_config(std::make_shared<KzAIConfig>(1, &role_->model_));
        // Path positions count from 1, so 4 goes straight to the final area of the four-point
        // path.
        ai->current_path_ = 4;
        std::vector<std::pair<double, double>> points;
        for (int i = 0; i < 5; ++i) {
            if (other_draws) {
                // A draw from the shared generator and a new seed, different in each round, try to
                // disturb the sequence.
                korin::Random::shared().uniform(0, 1000);
                MathRandom reseeds_the_general_generator(1234 + i);
            }
            // The temporary node is gone after this statement, so the task must be complete
            // without a resume.
            KzAITask task = KzAITree::create_node("KzMoveByPath")->run(*ai, *role_);
            EXPECT_TRUE(task.done());
            points.emplace_back(*ai->destination_x_, *ai->destination_z_);
        }
        return points;
    };
    // Nothing is reset between the two calls, so the equality also needs each new AI to begin its
    // point sequence at the same place.
    const auto quiet = final_points(false);
    EXPECT_EQ(final_points(true), quiet);
    // A point that stayed constant would satisfy the equality too; this check rules that out.
    EXPECT_NE(quiet.front(), quiet.back()) << "still a fresh point each time";
}

TEST_F(AINodes, PostAttackSwitchesTheTaggedRootsPriorities) {
    // The normal tree's root is tagged; profile 6 switches to list 2 after 40 % of attacks.
    auto config = std::make_shared<KzAIConfig>(ai_->get_ai_config());
    // List 2 at a rate of 100 makes the switch certain, so the test does not hang on a draw.
    config->change_rate_after_attack_ = {2, 100};
    ai_->set_ai_config(config);
    ai_->skill_ = 310;
    EXPECT_EQ(run_kind("KzPostAttack"), N::SUCCESS);
    EXPECT_FALSE(ai_->skill_);
    auto* root = dynamic_cast<KzAIPriorSelectNode*>(ai_->get_tag(KzAI::TAG_ATK_RM));
    ASSERT_NE(root, nullptr);
    // In its last two places list 2 tries child 7 before child 6, the reverse of the list the tree
    // starts with.
    EXPECT_EQ(root->prior_list[5].index, 7);
    EXPECT_EQ(root->prior_list[6].index, 6);
}
