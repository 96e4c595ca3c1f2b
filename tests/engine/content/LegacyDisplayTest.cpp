#include <gtest/gtest.h>

#include "platform/engine/base/Assert.hpp"
#include "platform/engine/base/Log.hpp"
#include "platform/engine/cache/SpriteFrameCache.hpp"
#include "platform/engine/core/ActionManager.hpp"
#include "platform/engine/core/CompositeActions.hpp"
#include "platform/engine/core/Scene.hpp"
#include "platform/engine/core/TestDriver.hpp"
#include "platform/engine/legacy/LegacyAnimate.hpp"
#include "platform/engine/legacy/LegacyBattleSprite.hpp"
#include "platform/engine/legacy/LegacyScrollView.hpp"
#include "platform/engine/shader/ShaderCache.hpp"

using namespace engine;
using legacy::LegacyAnimate;
using legacy::LegacyBattleSprite;
using legacy::LegacyFrame;

namespace {

// A battle sprite on the running scene with a private scheduler and action manager that
// only the test steps, and a four-frame clip at 10 frames per second whose frames 1 and 3
// record when they show.
class BattleClip : public ::testing::Test {
protected:
    void SetUp() override {
        SpriteFrameCache::instance().reset();
        auto tex = Texture::createWithPixels(16, 4, std::vector<uint8_t>(256, 255), "clip");
        for (int i = 0; i < 4; ++i)
            SpriteFrameCache::instance().addSpriteFrame(SpriteFrame::create(tex, Rect(i * 4, 0, 4, 4)),
                                                        "f" + std::to_string(i));
        scheduler = std::make_shared<Scheduler>();
        actions = std::make_shared<ActionManager>();
        scheduler->scheduleUpdate(actions.get(), Scheduler::PRIORITY_SYSTEM,
                                  [am = actions](double dt) { am->update(dt); });
        sprite = LegacyBattleSprite::create();
        sprite->setScheduler(scheduler);
        sprite->setActionManager(actions);
        driver.scene()->addChild(sprite);

        clip = LegacyAnimate::create();
        clip->setFrames({LegacyFrame::create("f0", 0, 0),
                         LegacyFrame::create("f1", 10, 20, 0, [this] { seen.push_back(1); }),
                         LegacyFrame::create("f2", 30, 40, 90),
                         LegacyFrame::create("f3", 0, 0, 0, [this] { seen.push_back(3); })});
        clip->setFrameRate(10);
    }
    void TearDown() override { SpriteFrameCache::instance().reset(); }

    std::shared_ptr<SpriteFrame> frame(int i) {
        return SpriteFrameCache::instance().getSpriteFrameByName("f" + std::to_string(i));
    }

    TestDriver driver;
    std::shared_ptr<Scheduler> scheduler;
    std::shared_ptr<ActionManager> actions;
    std::shared_ptr<LegacyBattleSprite> sprite;
    std::shared_ptr<LegacyAnimate> clip;
    std::vector<int> seen;
};

}  // namespace

TEST_F(BattleClip, StepsOnlyWithTheBattleScheduler) {
    EXPECT_DOUBLE_EQ(clip->getDuration(), 0.4);
    EXPECT_EQ(sprite->getScheduler(), scheduler);
    EXPECT_EQ(sprite->getActionManager(), actions);
    clip->setTag(7);
    sprite->runAction(clip);

    // The director's frames do not move the battle's clip.
    driver.steps(10, 0.1);
    EXPECT_EQ(clip->getCurrentFrame(), -1);
    EXPECT_TRUE(seen.empty());

    scheduler->update(0.05);
    EXPECT_EQ(sprite->getPicture()->getSpriteFrame(), frame(0));
    scheduler->update(0.2);  // frames 1 and 2 in one step
    EXPECT_EQ(seen, std::vector<int>{1});
    EXPECT_EQ(sprite->getPicture()->getSpriteFrame(), frame(2));
    EXPECT_EQ(sprite->getPicture()->getPosition(), Vec2(30, 40));
    EXPECT_EQ(sprite->getPicture()->getRotation(), 90);
    EXPECT_EQ(sprite->getActionByTag(7), clip.get());
    scheduler->update(0.15);
    EXPECT_EQ(seen, (std::vector<int>{1, 3}));
    EXPECT_FALSE(sprite->getActionByTag(7));
    // The element's own place is the battle's, not the frames'.
    EXPECT_EQ(sprite->getPosition(), Vec2(0, 0));
}

TEST_F(BattleClip, LongStepsLoopsSpeedAndStops) {
    // One long step delivers every frame once, in order.
    sprite->runAction(clip);
    scheduler->update(5);
    EXPECT_EQ(seen, (std::vector<int>{1, 3}));

    // Looped: two rounds in 0.8 s.
    seen.clear();
    auto loop = RepeatForever::create(clip);
    loop->setTag(1);
    sprite->runAction(loop);
    for (int i = 0; i < 8; ++i) scheduler->update(0.1);
    EXPECT_EQ(seen, (std::vector<int>{1, 3, 1, 3}));
    sprite->stopActionByTag(1);
    scheduler->update(1);
    EXPECT_EQ(seen.size(), 4u);

    // Slowed to half speed: frame 1 needs 0.2 s.
    seen.clear();
    sprite->runAction(Speed::create(clip, 0.5));
    scheduler->update(0.19);
    EXPECT_TRUE(seen.empty());
    scheduler->update(0.02);
    EXPECT_EQ(seen, std::vector<int>{1});
    sprite->stopAllActions();

    // A frame's function that stops its own clip ends the run of frames at once.
    seen.clear();
    auto stopper = LegacyAnimate::create();
    stopper->setFrames({LegacyFrame::create("f0", 0, 0, 0, [&] { sprite->stopActionByTag(5); }),
                        LegacyFrame::create("f1", 0, 0, 0, [&] { seen.push_back(1); })});
    stopper->setFrameRate(10);
    stopper->setTag(5);
    sprite->runAction(stopper);
    scheduler->update(1);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(sprite->getPicture()->getSpriteFrame(), frame(0));
}

TEST_F(BattleClip, AFrameThatStartsItsClipAgainEndsTheRunningDelivery) {
    // Frame 1's function starts its own clip again, once, as a battle player does (stop, run).
    std::vector<int> shown;
    auto again = LegacyAnimate::create();
    again->setFrames({LegacyFrame::create("f0", 0, 0, 0, [&] { shown.push_back(0); }),
                      LegacyFrame::create("f1", 0, 0, 0,
                                          [&] {
                                              shown.push_back(1);
                                              if (shown.size() != 2) return;
                                              sprite->stopActionByTag(6);
                                              sprite->runAction(again);
                                          }),
                      LegacyFrame::create("f2", 0, 0, 0, [&] { shown.push_back(2); })});
    again->setFrameRate(10);
    again->setTag(6);
    sprite->runAction(again);
    // The step that reaches frame 2 ends at the restart: frame 2 of the first play never shows.
    scheduler->update(0.25);
    EXPECT_EQ(shown, (std::vector<int>{0, 1}));
    // The new play starts from its first frame at the next step, and plays through.
    scheduler->update(0.05);
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 0}));
    scheduler->update(1);
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 0, 1, 2}));
    EXPECT_FALSE(sprite->getActionByTag(6));
}

TEST_F(BattleClip, FramesProgramsCloneAndErrors) {
    // A missing sprite frame keeps the picture and logs once.
    LogCapture logs;
    auto missing = LegacyAnimate::create();
    missing->setFrames({LegacyFrame::create("f1", 0, 0), LegacyFrame::create("nope", 5, 5)});
    missing->setFrameRate(10);
    sprite->runAction(missing);
    scheduler->update(1);
    EXPECT_EQ(sprite->getPicture()->getSpriteFrame(), frame(1));
    EXPECT_EQ(sprite->getPicture()->getPosition(), Vec2(5, 5));
    EXPECT_TRUE(logs.contains("[ERR] [LegacyFrame] no sprite frame \"nope\""));
    EXPECT_FALSE(sprite->getPicture()->isPlaceholder());
    // With nothing shown before, the picture stands in for the missing frame.
    auto fresh = LegacyBattleSprite::create();
    fresh->setScheduler(scheduler);
    fresh->setActionManager(actions);
    driver.scene()->addChild(fresh);
    auto onlyMissing = LegacyAnimate::create();
    onlyMissing->setFrames({LegacyFrame::create("nope", 0, 0)});
    onlyMissing->setFrameRate(10);
    fresh->runAction(onlyMissing);
    scheduler->update(0.05);
    EXPECT_EQ(fresh->getPicture()->getMissingPicture(), "nope");

    // The clip's program draws its frames; without one the picture follows the sprite's own.
    auto program = ShaderProgram::createWithByteArrays("void main(){}", "void main(){}");
    ASSERT_TRUE(program);
    clip->setShaderProgram(program);
    auto copy = std::dynamic_pointer_cast<LegacyAnimate>(clip->clone());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->getFrames(), clip->getFrames());
    EXPECT_EQ(copy->getShaderProgram(), program);
    EXPECT_DOUBLE_EQ(copy->getDuration(), 0.4);
    sprite->runAction(copy);
    scheduler->update(0.05);
    EXPECT_EQ(sprite->getPicture()->getGLProgram(), program);

    // A picture the caller removed comes back as the first z-0 child.
    auto badge = Node::create();
    sprite->addChild(badge);
    sprite->removeChild(sprite->getPicture().get());
    scheduler->update(0.1);
    ASSERT_EQ(sprite->getPicture()->getParent(), sprite.get());
    EXPECT_EQ(sprite->getChildren().front(), sprite->getPicture());

    // Tints reach the picture.
    sprite->setColor(Color3(255, 0, 0));
    EXPECT_EQ(sprite->getPicture()->getDisplayedColor(), Color3(255, 0, 0));

    EXPECT_THROW(clip->setFrameRate(0), korin::AssertionError);
    auto plain = Sprite::create();
    driver.scene()->addChild(plain);
    EXPECT_THROW(plain->runAction(LegacyAnimate::create()), korin::AssertionError);
    EXPECT_THROW(sprite->runAction(LegacyAnimate::create()), korin::AssertionError);  // no rate
}

// Every fighter's clip has frames of its own; a missing name is still one line for the run,
// and a frame filed later (its sheet loaded) is shown from then on.
TEST_F(BattleClip, AMissingFrameIsReportedOnceForAllClipsAndFoundOnceFiled) {
    LogCapture logs;
    const std::string name = "late_frame_of_every_fighter";
    std::vector<std::shared_ptr<legacy::LegacyFrame>> frames;
    for (int i = 0; i < 3; ++i) {
        frames.push_back(LegacyFrame::create(name, 0, 0));
        EXPECT_EQ(frames.back()->findSpriteFrame(), nullptr);
        EXPECT_EQ(frames.back()->findSpriteFrame(), nullptr);
    }
    int lines = 0;
    for (const auto& line : logs.lines()) lines += line.find(name) != std::string::npos;
    EXPECT_EQ(lines, 1);

    auto tex = Texture::createWithPixels(4, 4, std::vector<uint8_t>(64, 255), "late");
    auto late = SpriteFrame::create(tex, Rect(0, 0, 4, 4));
    SpriteFrameCache::instance().addSpriteFrame(late, name);
    for (const auto& f : frames) EXPECT_EQ(f->findSpriteFrame(), late);
    SpriteFrameCache::instance().removeSpriteFrameByName(name);
    for (const auto& f : frames) EXPECT_EQ(f->findSpriteFrame(), nullptr);
}

TEST(LegacyScrollView, ClipsToItsViewSize) {
    TestDriver driver;
    auto view = legacy::LegacyScrollView::create(Size(120, 80));
    view->setPosition(10, 20);
    driver.scene()->addChild(view);
    EXPECT_EQ(view->getContentSize(), Size(120, 80));
    EXPECT_TRUE(view->isClippingEnabled());
    const Rect clip = view->getClippingRect();
    EXPECT_EQ(clip.origin, Vec2(10, 20));
    EXPECT_EQ(clip.size, Size(120, 80));
}
