/*
 * Steps a test driver by hand and checks which sprite frame an Animate action shows after each
 * step. An Animation holds the frames, delay units, loop count and restore flag; Animate plays it
 * on a sprite added to the driver's scene. The second test covers rejected arguments and an
 * animation with no frames.
 */
#include <gtest/gtest.h>

#include "platform/engine/animation/Animate.hpp"
#include "platform/engine/base/Assert.hpp"
#include "platform/engine/core/Scene.hpp"
#include "platform/engine/core/TestDriver.hpp"
#include "platform/engine/nodes/Sprite.hpp"

using namespace engine;

namespace {

std::vector<std::shared_ptr<SpriteFrame>> makeFrames(int count) {
    // Each frame is 4 x 4 pixels of 4 bytes, so the strip needs 64 bytes per frame.
    auto tex =
        Texture::createWithPixels(count * 4, 4, std::vector<uint8_t>(size_t(count) * 64, 255), "strip");
    std::vector<std::shared_ptr<SpriteFrame>> frames;
    for (int i = 0; i < count; ++i) frames.push_back(SpriteFrame::create(tex, Rect(i * 4, 0, 4, 4)));
    return frames;
}

// Finds the frame by pointer, not by content; -1 means the sprite shows something outside the
// list, such as the original frame.
int shownIndex(const Sprite& s, const std::vector<std::shared_ptr<SpriteFrame>>& frames) {
    for (size_t i = 0; i < frames.size(); ++i)
        if (s.getSpriteFrame() == frames[i]) return int(i);
    return -1;
}

}  // namespace

TEST(Animate, FramesFollowDelayUnitsAndLoops) {
    TestDriver driver;
    auto frames = makeFrames(3);
    // Units 1, 2, 1 at 0.1 s: frame 0 for 0.1 s, frame 1 for 0.2 s, frame 2 for 0.1 s; two loops.
    auto anim = Animation::create();
    anim->addSpriteFrame(frames[0], 1);
    anim->addSpriteFrame(frames[1], 2);
    anim->addSpriteFrame(frames[2], 1);
    anim->setDelayPerUnit(0.1);
    anim->setLoops(2);
    EXPECT_DOUBLE_EQ(anim->getDuration(), 0.4);

    auto original = makeFrames(1)[0];
    auto sprite = Sprite::createWithSpriteFrame(original);
    driver.scene()->addChild(sprite);
    auto action = Animate::create(anim);
    EXPECT_DOUBLE_EQ(action->getDuration(), 0.8);
    sprite->runAction(action);

    // (frame delta, frame shown after it)
    const std::pair<double, int> steps[] = {{0.05, 0}, {0.05, 1}, {0.15, 1}, {0.05, 2},
                                            {0.1, 0},  {0.25, 1}, {0.1, 2}};
    // One pass lasts 0.4 s and a frame begins exactly on its start time: 0.1 s already shows frame
    // 1, and 0.4 s shows frame 0 of the second loop. At 0.65 s the second loop is 0.25 s in,
    // within frame 1's span of 0.1 to 0.3 s.
    double t = 0;
    for (const auto& [dt, expected] : steps) {
        driver.step(dt);
        t += dt;
        EXPECT_EQ(shownIndex(*sprite, frames), expected) << "at " << t;
    }
    EXPECT_FALSE(action->isDone());
    driver.step(0.05);  // 0.8 s: the end
    EXPECT_TRUE(action->isDone());
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(sprite->getSpriteFrame(), frames[2]);  // no restore asked

    // Restoring the original frame, also when stopped early; the reverse plays backwards.
    anim->setRestoreOriginalFrame(true);
    // The sprite still shows frame 2 from the first run, so it needs the original back before an
    // action starts that must restore it.
    sprite->setSpriteFrame(original);
    auto again = sprite->runAction(Animate::create(anim));
    driver.step(0.15);
    EXPECT_EQ(sprite->getSpriteFrame(), frames[1]);
    sprite->stopAction(again.get());
    EXPECT_EQ(sprite->getSpriteFrame(), original);
    sprite->runAction(Animate::create(anim)->reverse());
    driver.step(0.05);
    EXPECT_EQ(sprite->getSpriteFrame(), frames[2]);
    // Total 0.85 s, past the 0.8 s of two loops, so the reversed action ends and restores.
    driver.step(0.8);
    EXPECT_EQ(sprite->getSpriteFrame(), original);
}

TEST(Animate, BadInputsAreAssertions) {
    auto anim = Animation::createWithSpriteFrames(makeFrames(2), 0.1);
    EXPECT_THROW(anim->setLoops(0), korin::AssertionError);
    EXPECT_THROW(anim->setDelayPerUnit(-1), korin::AssertionError);
    EXPECT_THROW(anim->addSpriteFrame(nullptr), korin::AssertionError);
    EXPECT_THROW(Animate::create(nullptr), korin::AssertionError);
    TestDriver driver;
    auto node = Node::create();
    // A plain Node has no sprite frame to change, so the action is refused when it is run.
    EXPECT_THROW(node->runAction(Animate::create(anim)), korin::AssertionError);
    // An animation without frames ends at once and changes nothing.
    auto sprite = Sprite::create();
    driver.scene()->addChild(sprite);
    auto empty = sprite->runAction(Animate::create(Animation::create()));
    driver.step();
    EXPECT_FALSE(sprite->getSpriteFrame());
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
}
