// Timers, actions and engine extensions driven through the director's frames.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/core/Director.hpp"
#include "platform/engine/core/Node.hpp"
#include "platform/engine/core/Scene.hpp"
#include "platform/engine/core/TestDriver.hpp"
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
    driver.steps(10, 0.05);
    EXPECT_EQ(calls, 0);
    driver.enterForeground();
    driver.steps(3, 0.05);
    EXPECT_EQ(calls, 1);
}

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
    driver.advance(0.5, 0.05);
    EXPECT_DOUBLE_EQ(node->getPositionX(), 10);
    EXPECT_DOUBLE_EQ(node->getPositionY(), 20);
    driver.advance(0.3, 0.05);
    EXPECT_EQ(trail, (std::vector<std::string>{"moved"}));
    EXPECT_EQ(node->getOpacity(), 128);  // 127.5 on the engine's scale, shown whole
    EXPECT_FALSE(node->isVisible());
}

TEST(ActionFactories, FadeToScalesAlphaToTheEngineRange) {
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
    holder->runAction(Action::Sequence({Action::DelayTime(0.1), Action::Remove(gone)}));
    std::weak_ptr<Gadget> weak = gone;
    gone.reset();
    EXPECT_TRUE(weak.expired());
    EXPECT_NO_THROW(driver.advance(0.2, 0.05));
}

TEST(EngineExtensionsTest, CustomEventListenersHearTheDirectorsAfterUpdate) {
    engine::TestDriver driver;
    int frames = 0;
    auto listener = korin::EngineExtensions::addEventListener(engine::Director::EVENT_AFTER_UPDATE,
                                                              [&](engine::EventCustom&) { ++frames; });
    EXPECT_EQ(listener->getFixedPriority(), 1);
    driver.steps(3);
    EXPECT_EQ(frames, 3);
}

}  // namespace
