/*
 * Checks how a model number and an action kind turn into a clip name, frame names and a playable
 * action. The first test covers the naming alone. The others register blank frames in the shared
 * SpriteFrameCache, start an action on a sprite and step it by hand, so time passes only through
 * step(). Callback counters and the sprite's current frame then show where the clip stands.
 * KzCache is set up anew after each of those tests.
 */
#include <gtest/gtest.h>

#include "platform/engine/cache/SpriteFrameCache.hpp"
#include "platform/engine/nodes/Sprite.hpp"
#include "src/legacy/KzCache.hpp"
#include "src/legacy/Player/KzActions.hpp"
#include "tests/legacy/BlankFrame.hpp"

namespace {

// An empty clip stands for a kind that has no clip.
struct ClipCase {
    int res_id, kind;
    const char* clip;
};

TEST(KzActions, KindsNameTheirClipsAndOnlySomeModelsHaveSkillAndSitClips) {
    // Model 2 walks through kinds 1 to 8 and shows the general mapping. Kind 6 falls back to
    // "attack" there but is "skill" for models 1 and 17, and kind 7 falls back to "fightbreath"
    // but is "sit" for models 10 and 48. Kinds 0 and 9 lie just outside the range.
    for (const ClipCase& c :
         {ClipCase{2, 1, "fightbreath"}, ClipCase{2, 2, "fightbreath"}, ClipCase{2, 3, "attack"},
          ClipCase{2, 4, "behit"}, ClipCase{2, 5, "walk"}, ClipCase{2, 6, "attack"},
          ClipCase{2, 7, "fightbreath"}, ClipCase{2, 8, "breath"}, ClipCase{1, 6, "skill"},
          ClipCase{10, 7, "sit"}, ClipCase{17, 6, "skill"}, ClipCase{48, 7, "sit"}, ClipCase{46, 3, "attack"},
          ClipCase{2, 0, ""}, ClipCase{2, 9, ""}}) {
        SCOPED_TRACE(std::to_string(c.res_id) + " kind " + std::to_string(c.kind));
        EXPECT_EQ(KzActions::clip_name(c.res_id, c.kind), c.clip);
    }
    // The frame number is padded with zeros to four digits.
    EXPECT_EQ(KzActions::frame_name(46, "walk", 12), "act_46_walk_0012");
    // A kind without a clip gives no action at all, so callers must expect null.
    EXPECT_EQ(KzActions::get_player_action(2, 9, false), nullptr);
}

class KzActionsPlay : public ::testing::Test {
protected:
    void SetUp() override {
        // Frames 0 to 2 of the walk, and a frame 4 past the gap that must not play.
        for (const char* n : {"act_7_walk_0000", "act_7_walk_0001", "act_7_walk_0002", "act_7_walk_0004",
                              "act_7_attack_0000", "act_7_attack_0001"})
            blank_frame(n, 4, 4);
        sprite = engine::Sprite::create();
    }
    void TearDown() override { KzCache::init_module(); }

    std::shared_ptr<engine::SpriteFrame> frame(const std::string& name) {
        return engine::SpriteFrameCache::instance().getSpriteFrameByName(name);
    }

    // Actions receive this sprite as a raw pointer, so it has to outlive them; the fixture holds
    // it for the whole test.
    std::shared_ptr<engine::Sprite> sprite;
    int begins = 0, ends = 0;
};

TEST_F(KzActionsPlay, AWalkRepeatsItsFramesUpToTheFirstMissingOneBetweenBeginAndEnd) {
    auto action = KzActions::get_player_action(
        7, KzActions::ACTION_WALK, true, [&] { ++begins; }, [&] { ++ends; });
    ASSERT_TRUE(action);
    action->startWithTarget(sprite.get());
    action->step(0.05);
    EXPECT_EQ(begins, 1);
    EXPECT_TRUE(sprite->isFlippedX());
    EXPECT_EQ(sprite->getSpriteFrame(), frame("act_7_walk_0000"));
    action->step(0.2);  // 0.25 s: the third frame, 0.1 s each
    EXPECT_EQ(sprite->getSpriteFrame(), frame("act_7_walk_0002"));
    EXPECT_EQ(ends, 0);
    action->step(0.1);  // 0.35 s: three frames are 0.3 s; the second round has begun
    // This also proves that the frame past the gap is left out: with four frames a round would
    // last 0.4 s and no end would have been counted at 0.35 s. Both callbacks run once per round.
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(begins, 2);
    EXPECT_EQ(sprite->getSpriteFrame(), frame("act_7_walk_0000"));
    EXPECT_FALSE(action->isDone());
}

TEST_F(KzActionsPlay, AnAttackPlaysOnceAndSetsTheFlipAsAsked) {
    // The flip starts out opposite to the request, so the check below passes only if the action
    // writes it in both directions.
    sprite->setFlippedX(true);
    auto action = KzActions::get_player_action(7, KzActions::ACTION_ATTACK, false, {}, [&] { ++ends; });
    ASSERT_TRUE(action);
    action->startWithTarget(sprite.get());
    action->step(0.05);
    EXPECT_FALSE(sprite->isFlippedX());
    // This brings the total to 0.2 s, exactly two frames of 0.1 s. The action is done at that
    // point and leaves its last frame on the sprite.
    action->step(0.15);
    EXPECT_TRUE(action->isDone());
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(sprite->getSpriteFrame(), frame("act_7_attack_0001"));
}

TEST_F(KzActionsPlay, AClipWithoutItsFirstFrameLoadsItsSheetAndMarksItForRelease) {
    // Model 99 has no frames loaded and no sheet on disk: the sheet is asked for and marked,
    // and the action runs without frames.
    auto action = KzActions::get_player_action(99, KzActions::ACTION_SKILL, false, [&] { ++begins; });
    ASSERT_TRUE(action);
    // Model 99 has no skill clip, so the sheet asked for is that of "attack".
    EXPECT_TRUE(KzCache::release_set().count("res/images/partner/99_attack.plist"));
    EXPECT_TRUE(KzCache::release_set().count("res/images/partner/99_attack.png"));
    action->startWithTarget(sprite.get());
    action->step(0.1);
    EXPECT_EQ(begins, 1);
    // A loaded first frame loads no sheet.
    KzActions::get_player_action(7, KzActions::ACTION_WALK, false);
    EXPECT_FALSE(KzCache::release_set().count("res/images/partner/7_walk.plist"));
}

}  // namespace
