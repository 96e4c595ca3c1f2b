/*
 * Runs actions on nodes of a live scene with hand-fed time steps and checks the nodes after chosen
 * steps. A TestDriver owns the clock: runAction only registers an action, and a later step moves
 * it on, so a test reads as run, step, check. The tests go from single interval actions and easing
 * curves through sequences, spawns and repeats to stopping, removal, separate schedulers and the
 * actions of the korin namespace. Step lengths are chosen to land on, just short of or far past a
 * boundary, so changing one usually changes the expected values too.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/base/Assert.hpp"
#include "platform/engine/core/CompositeActions.hpp"
#include "platform/engine/core/EaseAction.hpp"
#include "platform/engine/core/InstantAction.hpp"
#include "platform/engine/core/IntervalAction.hpp"
#include "platform/engine/core/ActionManager.hpp"
#include "platform/engine/core/BattleAnimate.hpp"
#include "platform/engine/core/ChangeTo.hpp"
#include "platform/engine/core/Scene.hpp"
#include "platform/engine/core/Scheduler.hpp"
#include "platform/engine/core/Shake.hpp"
#include "platform/engine/core/TestDriver.hpp"
#include "platform/engine/core/Tween.hpp"
#include "platform/engine/core/ValueTarget.hpp"

namespace engine {
namespace {

// The node is put into the scene before the test body runs, because the actions of a node outside
// it do not advance.
class ActionTest : public ::testing::Test {
protected:
    TestDriver driver;
    std::shared_ptr<Node> node = Node::create();
    void SetUp() override { driver.scene()->addChild(node); }
};

// Nine steps give 10 + 90 = 100 in x. The tenth leaves the summed time a hair under 1.0, so the
// end check needs a tolerance; without one the move would still be running here and stop just
// short of (110, 0).
TEST_F(ActionTest, MoveFinishesExactlyOnItsDuration) {
    node->setPosition(10, 20);
    auto move = MoveBy::create(1.0, 100, -20);
    node->runAction(move);
    driver.steps(9, 0.1);
    EXPECT_FALSE(move->isDone());
    EXPECT_NEAR(node->getPositionX(), 100, 1e-9);
    driver.step(0.1);  // ten steps of 0.1 add up to 0.9999999999999999
    EXPECT_TRUE(move->isDone());
    EXPECT_EQ(node->getPosition(), Vec2(110, 0));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, IntervalKindsReachTheirEndValues) {
    // The action is made by a function so that it is built inside the loop, for the node it will
    // run on.
    struct Case {
        std::string name;
        std::function<ActionPtr()> make;
        std::function<void(Node&)> check;
    };
    // Durations fit the 0.5 seconds the loop plays; the Speed case gets there by running a 1
    // second move at twice the rate. In "ScaleTo xy" one number covers both axes: 2 * 10 + 3 = 23,
    // while swapped axes would give 32. RotateTo 350 from 0 goes 10 degrees back instead of 350
    // forward, hence -10. An opacity of 127.5 reads back from the node as 128.
    const std::vector<Case> cases = {
        {"MoveTo", [] { return MoveTo::create(0.5, 7, 8); },
         [](Node& n) { EXPECT_EQ(n.getPosition(), Vec2(7, 8)); }},
        {"ScaleTo one", [] { return ScaleTo::create(0.5, 2); },
         [](Node& n) { EXPECT_DOUBLE_EQ(n.getScaleY(), 2); }},
        {"ScaleTo xy", [] { return ScaleTo::create(0.5, 2, 3); },
         [](Node& n) { EXPECT_DOUBLE_EQ(n.getScaleX() * 10 + n.getScaleY(), 23); }},
        {"RotateBy", [] { return RotateBy::create(0.5, 90); },
         [](Node& n) { EXPECT_DOUBLE_EQ(n.getRotation(), 90); }},
        {"RotateTo short way", [] { return RotateTo::create(0.5, 350); },
         [](Node& n) { EXPECT_DOUBLE_EQ(n.getRotation(), -10); }},
        {"FadeOut", [] { return FadeOut::create(0.5); }, [](Node& n) { EXPECT_EQ(n.getOpacity(), 0); }},
        {"FadeTo 127.5", [] { return FadeTo::create(0.5, 127.5); },
         [](Node& n) { EXPECT_EQ(n.getOpacity(), 128); }},
        {"Hide", [] { return Hide::create(); }, [](Node& n) { EXPECT_FALSE(n.isVisible()); }},
        {"Toggle", [] { return ToggleVisibility::create(); }, [](Node& n) { EXPECT_FALSE(n.isVisible()); }},
        {"Ease", [] { return EaseBackOut::create(MoveTo::create(0.5, 5, 5)); },
         [](Node& n) { EXPECT_EQ(n.getPosition(), Vec2(5, 5)); }},
        {"Speed", [] { return Speed::create(MoveBy::create(1.0, 4, 0), 2); },
         [](Node& n) { EXPECT_EQ(n.getPosition(), Vec2(4, 0)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new node per case starts from default position, scale, rotation and opacity, so no
        // case sees what another left behind.
        auto n = Node::create();
        driver.scene()->addChild(n);
        n->runAction(c.make());
        driver.steps(5, 0.1);
        c.check(*n);
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    }
}

// A quarter turn seen by the orbiting camera moves the node's turn about its vertical axis
// from the start angle by the delta and leaves its own transform alone (the renderer draws the
// turn); the closing quarter from 270 degrees ends facing the viewer again.
TEST_F(ActionTest, OrbitCameraTurnsTheNodeAboutItsVerticalAxis) {
    // An uneven scale makes it visible if the turn were written into the scale or skew.
    node->setScale(2, 1);
    node->runAction(OrbitCamera::create(0.4, 0, 90));
    driver.steps(2, 0.1);
    EXPECT_NEAR(node->getRotationY(), 45, 1e-9) << "halfway";
    EXPECT_EQ(node->getScaleX(), 2);
    EXPECT_EQ(node->getSkewY(), 0);
    driver.steps(2, 0.1);
    EXPECT_NEAR(node->getRotationY(), 90, 1e-9) << "edge-on";
    // The start angle is absolute and replaces the 90 degrees reached above. After one of four
    // steps the turn is 270 + 90 / 4 = 292.5.
    node->runAction(OrbitCamera::create(0.4, 270, 90));
    driver.steps(1, 0.1);
    EXPECT_NEAR(node->getRotationY(), 292.5, 1e-9);
    driver.steps(3, 0.1);
    // The remainder accepts 360 as well as 0, since both face the same way.
    EXPECT_NEAR(std::remainder(node->getRotationY(), 360), 0, 1e-9) << "facing the viewer";
    EXPECT_EQ(node->getScaleX(), 2);
}

TEST_F(ActionTest, FadeToKeepsTheFractionalTarget) {
    // The action keeps the fraction; rounding to a whole opacity happens only on the way to the
    // node.
    EXPECT_DOUBLE_EQ(FadeTo::create(1, 0.5 * 255)->getToOpacity(), 127.5);
}

TEST_F(ActionTest, EaseCurvesStartAtZeroAndEndAtOne) {
    // A function, not one shared action, so that no two eases wrap the same inner move.
    auto inner = [] { return MoveBy::create(1, 1, 0); };
    const std::vector<std::shared_ptr<EaseAction>> eases = {
        EaseIn::create(inner(), 2),         EaseOut::create(inner(), 2),
        EaseInOut::create(inner(), 2),      EaseSineIn::create(inner()),
        EaseSineOut::create(inner()),       EaseBackIn::create(inner()),
        EaseBackOut::create(inner()),       EaseExponentialIn::create(inner()),
        EaseExponentialOut::create(inner())};
    for (const auto& e : eases) {
        // The tolerance is looser at the start than at the end: a curve may begin slightly off
        // zero, but it must finish on its target.
        EXPECT_NEAR(e->ease(0), 0, 1e-3);
        EXPECT_NEAR(e->ease(1), 1, 1e-9);
    }
    EXPECT_LT(EaseBackIn::create(inner())->ease(0.2), 0);   // goes backwards first
    EXPECT_GT(EaseBackOut::create(inner())->ease(0.8), 1);  // overshoots
    // With rate 2 the curve is the square of the time: 0.5 * 0.5 = 0.25.
    EXPECT_DOUBLE_EQ(EaseIn::create(inner(), 2)->ease(0.5), 0.25);
}

TEST_F(ActionTest, SequenceRunsInstantPartsAtTheirMomentAndInOrder) {
    // The log stores x cut to a whole number at the moment of the call. "b@10" therefore proves
    // that the move had been brought to its full end before the next part ran; a move left at 9.99
    // would log "b@9".
    std::vector<std::string> log;
    node->runAction(Sequence::create({
        CallFunction::create([&] { log.push_back("a@" + std::to_string(int(node->getPositionX()))); }),
        MoveBy::create(0.2, 10, 0),
        CallFunction::create([&] { log.push_back("b@" + std::to_string(int(node->getPositionX()))); }),
        CallFunction::create([&] { log.push_back("c"); }),
        Delay::create(0.1),
        CallFunction::create([&] { log.push_back("d"); }),
    }));
    driver.step(0.05);
    EXPECT_EQ(log, (std::vector<std::string>{"a@0"}));
    // This step ends the move exactly at 0.2 seconds, and both instant calls behind it run in the
    // same step instead of waiting for the next.
    driver.step(0.15);
    EXPECT_EQ(log, (std::vector<std::string>{"a@0", "b@10", "c"}));
    driver.step(0.05);
    // Only half of the 0.1 delay has passed, so "d" is still held back.
    EXPECT_EQ(log.size(), 3u);
    driver.step(0.05);
    EXPECT_EQ(log.back(), "d");
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, SequenceOfOnlyInstantsRunsAllInOneStep) {
    int calls = 0;
    node->runAction(Sequence::create(
        {CallFunction::create([&] { ++calls; }), Hide::create(), CallFunction::create([&] { ++calls; })}));
    driver.step();
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(node->isVisible());
}

TEST_F(ActionTest, SpawnRunsPartsTogetherForTheLongestDuration) {
    // At 0.2 seconds the move is complete, the hide has happened and the scale is halfway from 1
    // to 2. Parts that finish early keep their end state while the longest one goes on.
    auto spawn = Spawn::create({MoveBy::create(0.2, 10, 0), ScaleTo::create(0.4, 2), Hide::create()});
    EXPECT_DOUBLE_EQ(spawn->getDuration(), 0.4);
    node->runAction(spawn);
    driver.step(0.2);
    EXPECT_EQ(node->getPositionX(), 10);
    EXPECT_FALSE(node->isVisible());
    EXPECT_DOUBLE_EQ(node->getScale(), 1.5);
    driver.step(0.2);
    EXPECT_DOUBLE_EQ(node->getScale(), 2);
    EXPECT_TRUE(spawn->isDone());
}

TEST_F(ActionTest, RepeatRunsTheInnerActionTimesAndRepeatForeverCarriesLeftoverTime) {
    int calls = 0;
    node->runAction(
        Repeat::create(Sequence::create({MoveBy::create(0.1, 1, 0), CallFunction::create([&] { ++calls; })}), 3));
    // Three rounds need 0.3 seconds and 0.5 are played, so the extra time shows that no fourth
    // round starts.
    driver.steps(10, 0.05);
    EXPECT_EQ(calls, 3);
    EXPECT_NEAR(node->getPositionX(), 3, 1e-9);

    auto other = Node::create();
    driver.scene()->addChild(other);
    int rounds = 0;
    other->runAction(RepeatForever::create(
        Sequence::create({Delay::create(0.3), CallFunction::create([&] { ++rounds; })})));
    driver.step(0.7);  // two whole rounds in one long frame, 0.1 left over
    EXPECT_EQ(rounds, 2);
    // The 0.1 left over plus 0.2 completes the third round. Were the leftover dropped, the round
    // would stand at 0.2 of 0.3 and the count would stay at 2.
    driver.step(0.2);
    EXPECT_EQ(rounds, 3);
    EXPECT_EQ(other->getNumberOfRunningActions(), 1u);

    int instants = 0;
    auto third = Node::create();
    driver.scene()->addChild(third);
    // An action without duration never uses up the step's time, so an endless repeat has to limit
    // itself to one run per step. A counted Repeat of an instant runs all its times in one step
    // instead.
    third->runAction(RepeatForever::create(CallFunction::create([&] { ++instants; })));
    driver.steps(3);
    EXPECT_EQ(instants, 3);
}

TEST_F(ActionTest, RepeatOfInstantActionRunsAllTimesAtOnce) {
    int calls = 0;
    node->runAction(Repeat::create(CallFunction::create([&] { ++calls; }), 4));
    driver.step();
    EXPECT_EQ(calls, 4);
}

TEST_F(ActionTest, CloneIsIndependentAndReverseUndoes) {
    auto seq = Sequence::create({MoveBy::create(0.1, 5, 0), RotateBy::create(0.1, 30), FadeOut::create(0.1)});
    seq->setTag(7);
    auto copy = std::static_pointer_cast<Sequence>(seq->clone());
    EXPECT_NE(copy, seq);
    EXPECT_EQ(copy->getTag(), 7);
    EXPECT_DOUBLE_EQ(copy->getDuration(), seq->getDuration());
    // The parts are cloned too; a shared part would carry its progress from one sequence into the
    // other.
    EXPECT_NE(copy->getActions()[0], seq->getActions()[0]);

    // Forward and back take 0.6 seconds together and 0.8 are played, which leaves room for
    // rounding in the sums.
    node->runAction(Sequence::create({seq, seq->reverseFinite()}));
    driver.steps(8, 0.1);
    EXPECT_NEAR(node->getPositionX(), 0, 1e-9);
    EXPECT_NEAR(node->getRotation(), 0, 1e-9);
    EXPECT_EQ(node->getOpacity(), 255);
    // MoveTo does not support reversing and gives null, and a sequence holding such a part gives
    // null as a whole.
    EXPECT_EQ(MoveTo::create(1, 0, 0)->reverse(), nullptr);
    EXPECT_EQ(Sequence::create({MoveTo::create(1, 0, 0)})->reverse(), nullptr);
}

// Both moves must add their own change to the position the node has now. If they wrote absolute
// positions, the one stepped last would wipe out the other.
TEST_F(ActionTest, TwoMovesOnOneNodeAddUp) {
    node->runAction(MoveBy::create(1, 10, 0));
    node->runAction(MoveBy::create(1, 0, 10));
    driver.steps(10, 0.1);
    EXPECT_NEAR(node->getPositionX(), 10, 1e-9);
    EXPECT_NEAR(node->getPositionY(), 10, 1e-9);
}

TEST_F(ActionTest, StopByActionTagAndAll) {
    auto a = node->runAction(MoveBy::create(1, 10, 0));
    auto b = MoveBy::create(1, 0, 10);
    b->setTag(3);
    node->runAction(b);
    node->runAction(RotateBy::create(1, 90));
    EXPECT_EQ(node->getActionByTag(3), b.get());
    node->stopActionByTag(3);
    node->stopAction(a.get());
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    node->stopAllActions();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    // Time goes on after the stop to show that none of the three actions still touches the node.
    driver.step(0.5);
    EXPECT_EQ(node->getPosition(), Vec2(0, 0));
    EXPECT_EQ(node->getRotation(), 0);
}

TEST_F(ActionTest, ActionsOfANodeOutsideTheSceneWaitUntilItEnters) {
    auto loose = Node::create();
    loose->runAction(MoveBy::create(0.1, 10, 0));
    // Time spent outside the scene does not count: the full 0.1 seconds are still to be played
    // after the node is added.
    driver.step(0.1);
    EXPECT_EQ(loose->getPositionX(), 0);
    driver.scene()->addChild(loose);
    driver.step(0.1);
    EXPECT_EQ(loose->getPositionX(), 10);
}

TEST_F(ActionTest, RemoveSelfInSequenceRemovesNodeAndLaterPartsDoNotRun) {
    int after = 0;
    node->runAction(
        Sequence::create({Delay::create(0.1), RemoveSelf::create(), CallFunction::create([&] { ++after; })}));
    // The weak pointer watches the node without owning it. The node dies in the middle of its own
    // sequence, so the sequence must notice this before running its next part, and nothing may
    // keep the node alive afterwards.
    std::weak_ptr<Node> weak = node;
    node.reset();  // the parent is the last owner
    driver.step(0.1);
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(after, 0);
    EXPECT_EQ(driver.scene()->getChildrenCount(), 0u);
    // One more step checks that updating goes on without the destroyed node.
    driver.step(0.1);
}

TEST_F(ActionTest, CallFuncMayStopAllActionsOfItsNodeAndStartNewOnes) {
    // The callback stops the very sequence that is running it. The step is long enough to finish
    // the move of 100, so x staying 0 shows that the rest of the sequence was dropped.
    node->runAction(Sequence::create({CallFunction::create([&] {
                                          node->stopAllActions();
                                          node->runAction(MoveBy::create(0.1, 1, 0));
                                      }),
                                      MoveBy::create(0.1, 100, 0)}));
    driver.step(0.1);
    EXPECT_EQ(node->getPositionX(), 0);  // the new action steps from the next tick
    driver.step(0.1);
    EXPECT_EQ(node->getPositionX(), 1);
}

TEST_F(ActionTest, NodeWithItsOwnSchedulerAndActionManagerAdvancesOnlyWithThem) {
    auto scheduler = std::make_shared<Scheduler>();
    auto manager = std::make_shared<ActionManager>();
    // The action manager does not advance by itself; it moves only when this scheduler calls it.
    // The callback holds a shared pointer, so the manager lives as long as the callback does.
    scheduler->scheduleUpdate(manager.get(), Scheduler::PRIORITY_SYSTEM,
                              [manager](double dt) { manager->update(dt); });
    // Set before the action and the callback are registered, so both end up on the node's own pair
    // and the driver's step passes them by.
    node->setScheduler(scheduler);
    node->setActionManager(manager);
    EXPECT_EQ(node->getActionManager(), manager);
    node->runAction(MoveBy::create(1, 10, 0));
    int ticks = 0;
    node->schedule([&](double) { ++ticks; });
    driver.step(0.5);
    EXPECT_EQ(node->getPositionX(), 0);
    EXPECT_EQ(ticks, 0);
    scheduler->update(0.5);
    EXPECT_EQ(node->getPositionX(), 5);
    EXPECT_EQ(ticks, 1);
}

// A node with a plain number behind it, the least that ChangeTo needs: it reads the start through
// getActionValue() and writes progress through setActionValue().
class Bar : public Node, public ValueTarget {
public:
    double percent = 0;
    double getActionValue() const override { return percent; }
    void setActionValue(double v) override { percent = v; }
};

TEST_F(ActionTest, ChangeToMovesTheValueFromWhereItIs) {
    auto bar = std::make_shared<Bar>();
    bar->percent = 20;
    driver.scene()->addChild(bar);
    bar->runAction(korin::ChangeTo::create(0.2, 60));
    driver.step(0.1);
    EXPECT_DOUBLE_EQ(bar->percent, 40);
    driver.step(0.1);
    EXPECT_DOUBLE_EQ(bar->percent, 60);
    // The plain node has no value to change. The exception is caught by hand because its message
    // is compared too.
    try {
        node->runAction(korin::ChangeTo::create(1, 5));
        FAIL() << "expected assertion";
    } catch (const korin::AssertionError& e) {
        EXPECT_STREQ(e.what(), "ChangeTo: target has no value");
    }
}

TEST_F(ActionTest, ShakeStaysWithinStrengthAndRestoresThePosition) {
    node->setPosition(100, 100);
    auto shake = korin::Shake::create(0.5, 4, 2);
    node->runAction(shake);
    // Collected over four steps, so a single step that happens to leave x at 100 does not fail the
    // test.
    bool moved = false;
    for (int i = 0; i < 4; ++i) {
        driver.step(0.1);
        EXPECT_LE(std::abs(node->getPositionX() - 100), 4);
        EXPECT_LE(std::abs(node->getPositionY() - 100), 2);
        moved = moved || node->getPositionX() != 100;
    }
    EXPECT_TRUE(moved);
    driver.step(0.1);
    EXPECT_EQ(node->getPosition(), Vec2(100, 100));

    node->runAction(korin::Shake::create(1, 5, 5));
    driver.step(0.1);
    // Stopping after 0.1 of 1 second must put the node back as well, or it would keep the last
    // offset.
    node->stopAllActions();
    EXPECT_EQ(node->getPosition(), Vec2(100, 100));
}

TEST_F(ActionTest, TweenMovesNamedPropertiesAndRejectsUnknownNames) {
    node->runAction(korin::Tween::create(0.2, {{"x", 50}, {"opacity", 0}, {"scaleY", 3}}));
    driver.step(0.1);
    EXPECT_DOUBLE_EQ(node->getPositionX(), 25);
    driver.step(0.1);
    EXPECT_DOUBLE_EQ(node->getPositionX(), 50);
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_DOUBLE_EQ(node->getScaleY(), 3);
    // An unknown name is refused when the tween is created, before any node is involved.
    EXPECT_THROW(korin::Tween::create(1, "colour", 1), korin::AssertionError);
}

TEST_F(ActionTest, BattleAnimateDeliversEveryFrameOnceEvenAcrossLongTicks) {
    std::vector<int> frames;
    // Six frames at ten a second last 0.6 seconds. Frame 0 comes with the first step, however
    // short. After 0.36 seconds frame 3 is reached, and the skipped 1 and 2 are delivered before
    // it in order. The last step overshoots the end by far, yet stops at frame 5.
    auto anim = korin::BattleAnimate::create(6, 10, [&](Node* n, int f) {
        EXPECT_EQ(n, node.get());
        frames.push_back(f);
    });
    EXPECT_DOUBLE_EQ(anim->getDuration(), 0.6);
    node->runAction(anim);
    driver.step(0.01);
    EXPECT_EQ(frames, (std::vector<int>{0}));
    driver.step(0.35);  // passes frames 1, 2 and 3 at once
    EXPECT_EQ(frames, (std::vector<int>{0, 1, 2, 3}));
    driver.step(1.0);
    EXPECT_EQ(frames, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_TRUE(anim->isDone());

    // Looping through repeat-forever replays from frame 0.
    frames.clear();
    node->runAction(RepeatForever::create(
        korin::BattleAnimate::create(2, 10, [&](Node*, int f) { frames.push_back(f); })));
    // The 0.3 seconds cover one whole round of 0.2 and half of the next, so frames 0 and 1 come
    // twice.
    driver.steps(3, 0.1);
    EXPECT_EQ(frames, (std::vector<int>{0, 1, 0, 1}));
}

}  // namespace
}  // namespace engine
