// Timers, actions and engine extensions driven through the director's frames.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/core/Director.hpp"
#include "platform/engine/core/Node.hpp"
#include "platform/engine/core/Scene.hpp"
#include "platform/engine/core/TestDriver.hpp"
#include "platform/engine/core/ValueTarget.hpp"
#include "src/korin/Action.hpp"
#include "src/korin/EngineExtensions.hpp"
#include "src/korin/Timer.hpp"

using korin::Action;
using korin::Timer;

namespace {

TEST(TimerFrames, TaggedCallsFireByFramesAndCancelByTag) {
    engine::TestDriver driver;
    Timer timer;  // the director's scheduler
    std::vector<std::string> fired;
    // Both calls are due at 0.5 s. After 0.25 s neither has fired, so killing "map" finds it still
    // waiting; the next 0.5 s takes the clock to 0.75 s and lets "hud" fire alone.
    timer.callDelayWithTag([&] { fired.push_back("hud"); }, 0.5, "hud");
    timer.callDelayWithTag([&] { fired.push_back("map"); }, 0.5, "map");
    driver.advance(0.25, 0.05);
    timer.killCall("map");
    driver.advance(0.5, 0.05);
    EXPECT_EQ(fired, (std::vector<std::string>{"hud"}));
}

TEST(TimerFrames, PausedDirectorHoldsDelayedCalls) {
    engine::TestDriver driver;
    Timer timer;
    int calls = 0;
    timer.callDelay([&] { ++calls; }, 0.1);
    driver.enterBackground();
    // Ten frames of 0.05 s make 0.5 s, five times the delay, and still nothing may fire while the
    // director is in the background.
    driver.steps(10, 0.05);
    EXPECT_EQ(calls, 0);
    driver.enterForeground();
    // Three frames make 0.15 s, which covers the 0.1 s delay without help from the time spent in
    // the background.
    driver.steps(3, 0.05);
    EXPECT_EQ(calls, 1);
}

// Has no base class, so Action::Remove can work with it through remove(). The count shows that the
// action went through that method and did not just detach the node.
struct Gadget {
    std::shared_ptr<engine::Node> node = engine::Node::create();
    int removes = 0;
    void remove() {
        ++removes;
        node->removeFromParent();
    }
};

TEST(ActionFactories, SequenceMovesFadesAndCallsInOrder) {
    engine::TestDriver driver;
    auto node = engine::Node::create();
    driver.scene()->addChild(node);
    std::vector<std::string> trail;
    node->runAction(Action::Sequence({
        Action::MoveBy(0.5, 10, 20),
        Action::CallFunc([&] { trail.push_back("moved"); }),
        Action::FadeTo(0.2, 0.5),
        Action::Hide(),
    }));
    // Ten frames of 0.05 s are exactly the length of the move, so the node has to stand at its end
    // point already.
    driver.advance(0.5, 0.05);
    EXPECT_DOUBLE_EQ(node->getPositionX(), 10);
    EXPECT_DOUBLE_EQ(node->getPositionY(), 20);
    // The fade needs 0.2 s and the calls around it take no time, so 0.3 s leaves some to spare.
    // The trail is read after this, so it does not matter whether the callback ran in the last
    // frame of the move or in the one after.
    driver.advance(0.3, 0.05);
    EXPECT_EQ(trail, (std::vector<std::string>{"moved"}));
    EXPECT_EQ(node->getOpacity(), 128);  // 127.5 on the engine's scale, shown whole
    EXPECT_FALSE(node->isVisible());
}

TEST(ActionFactories, FadeToScalesAlphaToTheEngineRange) {
    // The factory returns a more general pointer; the cast gives access to the end value. That
    // value is 0.5 * 255 = 127.5 and stays a fraction in the action, while a node reports its
    // opacity as a whole number.
    auto fade = std::dynamic_pointer_cast<engine::FadeTo>(Action::FadeTo(1, 0.5));
    ASSERT_TRUE(fade);
    EXPECT_DOUBLE_EQ(fade->getToOpacity(), 127.5);
}

TEST(ActionFactories, RemoveCallsTheWidgetsRemoveAndDoesNotKeepItAlive) {
    engine::TestDriver driver;
    auto gadget = std::make_shared<Gadget>();
    driver.scene()->addChild(gadget->node);
    gadget->node->runAction(Action::Sequence({Action::DelayTime(0.1), Action::Remove(gadget)}));
    driver.advance(0.2, 0.05);
    EXPECT_EQ(gadget->removes, 1);
    EXPECT_EQ(gadget->node->getParent(), nullptr);

    auto gone = std::make_shared<Gadget>();
    auto holder = engine::Node::create();
    driver.scene()->addChild(holder);
    // Another node runs this action, because the gadget and its own node are to be destroyed while
    // the delay is still running.
    holder->runAction(Action::Sequence({Action::DelayTime(0.1), Action::Remove(gone)}));
    std::weak_ptr<Gadget> weak = gone;
    gone.reset();
    // The action is already waiting on the holder at this point. If it kept a strong reference,
    // the gadget would still be alive.
    EXPECT_TRUE(weak.expired());
    // The delay of 0.1 s ends within these 0.2 s, so the remove step does run and finds its gadget
    // gone. It has to pass over that quietly.
    EXPECT_NO_THROW(driver.advance(0.2, 0.05));
}

// A node with a value, as a progress bar is for ChangeTo.
struct ValueNode : engine::Node, engine::ValueTarget {
    double value = 0;
    double getActionValue() const override { return value; }
    void setActionValue(double v) override { value = v; }
};

// Each factory must build the engine action of its name: run it from a known start for
// the given time and read the node.
TEST(ActionFactories, EachFactoryActsAsItsName) {
    struct Case {
        const char* name;
        // A function and not a finished action, so that each action is built inside the loop,
        // after the driver and the node of its case.
        std::function<Action::Ptr()> make;
        double seconds;
        std::function<void(const ValueNode&)> check;
    };
    // Builds a check of the x position alone. The wanted value is captured by copy because the
    // inner lambda is used long after this one has returned.
    const auto x = [](double want) {
        return [want](const ValueNode& n) { EXPECT_NEAR(n.getPositionX(), want, 1e-9); };
    };
    // The wanted numbers count from the state that the loop gives each node: position (10, 10),
    // rotation 10, opacity 100, hidden, value 20.
    const std::vector<Case> cases = {
        {"MoveTo", [] { return Action::MoveTo(0.5, 30, 40); }, 0.5,
         [](const ValueNode& n) {
             EXPECT_NEAR(n.getPositionX(), 30, 1e-9);
             EXPECT_NEAR(n.getPositionY(), 40, 1e-9);
         }},
        {"MoveBy", [] { return Action::MoveBy(0.5, 5, -5); }, 0.5,
         [](const ValueNode& n) {
             // Relative to the start: 10 + 5 = 15 across and 10 - 5 = 5 up.
             EXPECT_NEAR(n.getPositionX(), 15, 1e-9);
             EXPECT_NEAR(n.getPositionY(), 5, 1e-9);
         }},
        {"ScaleTo one", [] { return Action::ScaleTo(0.5, 2); }, 0.5,
         [](const ValueNode& n) {
             EXPECT_NEAR(n.getScaleX(), 2, 1e-9);
             EXPECT_NEAR(n.getScaleY(), 2, 1e-9);
         }},
        {"ScaleTo xy", [] { return Action::ScaleTo(0.5, 2, 3); }, 0.5,
         [](const ValueNode& n) {
             EXPECT_NEAR(n.getScaleX(), 2, 1e-9);
             EXPECT_NEAR(n.getScaleY(), 3, 1e-9);
         }},
        {"RotateBy", [] { return Action::RotateBy(0.5, 30); }, 0.5,
         [](const ValueNode& n) { EXPECT_NEAR(n.getRotation(), 40, 1e-9); }},
        {"RotateTo", [] { return Action::RotateTo(0.5, 30); }, 0.5,
         [](const ValueNode& n) { EXPECT_NEAR(n.getRotation(), 30, 1e-9); }},
        {"FadeIn", [] { return Action::FadeIn(0.5); }, 0.5,
         [](const ValueNode& n) { EXPECT_EQ(n.getOpacity(), 255); }},
        {"FadeOut", [] { return Action::FadeOut(0.5); }, 0.5,
         [](const ValueNode& n) { EXPECT_EQ(n.getOpacity(), 0); }},
        {"Show", [] { return Action::Show(); }, 0.05, [](const ValueNode& n) { EXPECT_TRUE(n.isVisible()); }},
        {"DelayTime",
         [] {
             // Read at 0.45 s, when the delay of 0.5 s is still running, so x has to be 10.
             // Without the wait the short move would be over and x would be 11.
             return Action::Sequence({Action::DelayTime(0.5), Action::MoveBy(0.1, 1, 0)});
         },
         0.45, x(10)},
        {"Spawn",
         [] {
             return Action::Spawn({Action::MoveBy(0.5, 5, 0), Action::RotateBy(0.25, 5)});
         },
         0.5,
         [](const ValueNode& n) {
             // Both actions run side by side and are over after 0.5 s. One after the other they
             // would take 0.75 s, and the rotation would still be 10 here.
             EXPECT_NEAR(n.getPositionX(), 15, 1e-9);
             EXPECT_NEAR(n.getRotation(), 15, 1e-9);
         }},
        {"Repeat", [] { return Action::Repeat(Action::MoveBy(0.1, 1, 0), 3); }, 0.5, x(13)},
        {"RepeatForever", [] { return Action::RepeatForever(Action::MoveBy(0.1, 1, 0)); }, 0.5, x(15)},
        {"Speed", [] { return Action::Speed(Action::MoveBy(1, 10, 0), 2); }, 0.5, x(20)},
        {"ChangeTo", [] { return Action::ChangeTo(0.5, 80); }, 0.25,
         [](const ValueNode& n) { EXPECT_NEAR(n.value, 50, 1e-9); }},
    };
    for (const Case& c : cases) {
        // Adds the case's name to a failure message, which would otherwise give just the line
        // shared by all the cases.
        SCOPED_TRACE(c.name);
        engine::TestDriver driver;
        auto node = std::make_shared<ValueNode>();
        node->setPosition(10, 10);
        // A start other than zero tells the By and To forms apart: turning by 30 ends at 40,
        // turning to 30 ends at 30.
        node->setRotation(10);
        node->setOpacity(100);
        node->setVisible(false);
        node->value = 20;
        driver.scene()->addChild(node);
        node->runAction(c.make());
        // Repeat stops at 13 after three rounds although 0.2 s remain, while RepeatForever makes
        // five rounds and reaches 15. Speed 2 finishes a one second move in 0.5 s, and ChangeTo is
        // read half-way from 20 to 80, at 50.
        driver.advance(c.seconds, 0.05);
        c.check(*node);
    }
}

// An ease keeps the inner action's end and bends its course: the "In" forms start slow,
// the "Out" forms start fast, InOut starts slow and passes the middle on time.
TEST(ActionFactories, EasingsWrapTheInnerActionWithTheirCurve) {
    enum Start { Slow, Fast };
    struct Case {
        const char* name;
        std::function<Action::Interval(Action::Interval)> wrap;
        Start start;
    };
    const std::vector<Case> cases = {
        {"EaseIn", [](Action::Interval a) { return Action::EaseIn(a, 2); }, Slow},
        {"EaseOut", [](Action::Interval a) { return Action::EaseOut(a, 2); }, Fast},
        {"EaseInOut", [](Action::Interval a) { return Action::EaseInOut(a, 2); }, Slow},
        {"EaseSineIn", [](Action::Interval a) { return Action::EaseSineIn(a); }, Slow},
        {"EaseSineOut", [](Action::Interval a) { return Action::EaseSineOut(a); }, Fast},
        {"EaseBackIn", [](Action::Interval a) { return Action::EaseBackIn(a); }, Slow},
        {"EaseBackOut", [](Action::Interval a) { return Action::EaseBackOut(a); }, Fast},
        {"EaseExponentialIn", [](Action::Interval a) { return Action::EaseExponentialIn(a); }, Slow},
        {"EaseExponentialOut", [](Action::Interval a) { return Action::EaseExponentialOut(a); }, Fast},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::TestDriver driver;
        auto node = engine::Node::create();
        driver.scene()->addChild(node);
        node->runAction(c.wrap(Action::MoveBy(1, 100, 0)));
        driver.advance(0.25, 0.05);
        // An unbent move of 100 in one second would stand at 25 after a quarter of it. The small
        // margin keeps a rounding difference from passing as a curve.
        if (c.start == Slow)
            EXPECT_LT(node->getPositionX(), 25 - 1e-6);
        else
            EXPECT_GT(node->getPositionX(), 25 + 1e-6);
        // Brings the total to 1.05 s, just past the end, where every curve has to have arrived at
        // the full 100.
        driver.advance(0.8, 0.05);
        EXPECT_NEAR(node->getPositionX(), 100, 1e-9);
    }
}

TEST(EngineExtensionsTest, CustomEventListenersHearTheDirectorsAfterUpdate) {
    engine::TestDriver driver;
    int frames = 0;
    auto listener = korin::EngineExtensions::addEventListener(engine::Director::EVENT_AFTER_UPDATE,
                                                              [&](engine::EventCustom&) { ++frames; });
    // The caller passes no priority; 1 is what the helper gives the listener.
    EXPECT_EQ(listener->getFixedPriority(), 1);
    // The event is sent once per frame, so three frames mean three calls.
    driver.steps(3);
    EXPECT_EQ(frames, 3);
}

}  // namespace
