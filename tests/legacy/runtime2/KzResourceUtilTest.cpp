/*
 * Checks the badges and three-part strips that KzResourceUtil builds from named frames, and the
 * frame sequences listed in KzResourceName. The fixture empties the shared sprite frame cache and
 * files blank frames of chosen sizes, then empties it again afterwards. Positions and scales
 * follow from those sizes, so the expected numbers can be worked out by hand. Children are read by
 * index, so the tests also fix the order in which the pieces are added to their parent.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/base/Assert.hpp"
#include "platform/engine/base/Log.hpp"
#include "platform/engine/cache/SpriteFrameCache.hpp"
#include "platform/engine/core/Node.hpp"
#include "platform/engine/nodes/Sprite.hpp"
#include "platform/engine/texture/Texture.hpp"
#include "src/legacy/Common/KzResourceName.hpp"
#include "src/legacy/Common/KzResourcePath.hpp"
#include "src/legacy/Common/KzResourceUtil.hpp"

namespace {

// Files a blank frame of the given size under the name.
void frame(const std::string& name, int w, int h) {
    // Four bytes per pixel, filled with 255: a 10 by 5 frame takes 200 bytes.
    auto tex = engine::Texture::createWithPixels(
        w, h, std::vector<uint8_t>(static_cast<size_t>(w * h * 4), 255), "rt2_" + name);
    engine::SpriteFrameCache::instance().addSpriteFrame(engine::SpriteFrame::createWithTexture(tex), name);
}

// The cast is unchecked, so the child must really be a sprite. A missing index throws from at()
// instead of reading past the end.
engine::Sprite& sprite_at(const engine::Node& parent, size_t i) {
    return static_cast<engine::Sprite&>(*parent.getChildren().at(i));
}

struct ResourceFixture : ::testing::Test {
    void SetUp() override {
        // The cache is one instance for the whole process, so frames filed by another test could
        // otherwise answer a lookup here.
        engine::SpriteFrameCache::instance().reset();
        frame("frameui_lv", 40, 20);
        frame("vip_level_logo", 60, 20);
        for (int d = 0; d <= 9; ++d) frame("vip_level_" + std::to_string(d), 10, 12);
        // The centre is 5 high and the caps 20, so a wrong choice of height shows up as a wrong
        // vertical scale.
        frame("strip_ct", 10, 5);
        frame("strip_ll", 10, 20);
        frame("strip_rr", 10, 20);
    }
    void TearDown() override { engine::SpriteFrameCache::instance().reset(); }
};

// Levels are split into decimal digits, one child sprite for each: 10 keeps its trailing zero and
// 0 still gives one digit.
TEST_F(ResourceFixture, BadgeDigitsAndPositions) {
    struct Case {
        bool vip;
        int level;
        double res;
        std::vector<std::string> digits;
        std::vector<double> xs;
        double y;
        double badge_x;
    };
    // The level rows fit x = 22 * res + 10 for the first digit and 10 more for the next: 32 and 42
    // at res 1, 54 and 64 at res 2. The wider vip logo starts from 44 instead of 22. The badge
    // itself sits at 17 * res with two digits and at 21 * res with one.
    const std::vector<Case> cases = {
        {false, 45, 1, {"vip_level_4", "vip_level_5"}, {32, 42}, 8, 17},
        {false, 7, 1, {"vip_level_7"}, {32}, 8, 21},
        {false, 10, 1, {"vip_level_1", "vip_level_0"}, {32, 42}, 8, 17},
        {false, 0, 1, {"vip_level_0"}, {32}, 8, 21},
        {true, 45, 1, {"vip_level_4", "vip_level_5"}, {54, 64}, 9, 17},
        {false, 45, 2, {"vip_level_4", "vip_level_5"}, {54, 64}, 16, 34},  // the 10 per digit is not scaled
    };
    for (const auto& c : cases) {
        auto badge = c.vip ? KzResourceUtil::create_vip_level_sprite(c.level, c.res)
                           : KzResourceUtil::create_level_sprite(c.level, c.res);
        const std::string what = (c.vip ? "vip " : "lv ") + std::to_string(c.level);
        ASSERT_TRUE(badge) << what;
        EXPECT_EQ(badge->getSpriteFrame(), engine::SpriteFrameCache::instance().getSpriteFrameByName(
                                               c.vip ? "vip_level_logo" : "frameui_lv"));
        EXPECT_DOUBLE_EQ(badge->getPositionX(), c.badge_x) << what;
        EXPECT_DOUBLE_EQ(badge->getPositionY(), 28 * c.res) << what;
        // Asserted because the loop below indexes the children by the expected digit count.
        ASSERT_EQ(badge->getChildrenCount(), c.digits.size()) << what;
        for (size_t i = 0; i < c.digits.size(); ++i) {
            auto& digit = sprite_at(*badge, i);
            EXPECT_EQ(digit.getSpriteFrame(),
                      engine::SpriteFrameCache::instance().getSpriteFrameByName(c.digits[i]))
                << what;
            EXPECT_DOUBLE_EQ(digit.getPositionX(), c.xs[i]) << what;
            EXPECT_DOUBLE_EQ(digit.getPositionY(), c.y) << what;
        }
    }
}

TEST_F(ResourceFixture, StripOfTwiceTheCentreWidthWithMirroredCap) {
    auto layer = engine::Node::create();
    // The two caps are 10 wide each and use up the whole width of 20, so the centre is scaled to
    // (20 - 20) / 10 = 0. The left cap's middle lies at 100 - 10 + 5 = 95, the right one's at 105.
    // A height of 40 gives 40 / 20 = 2 for the caps and 40 / 5 = 8 for the centre.
    KzResourceUtil::config_frame_by_three_part_1(*layer, {"strip_ct", "strip_ll", std::nullopt}, 20, 40,
                                                 engine::Vec2(100, 50));
    ASSERT_EQ(layer->getChildrenCount(), 3u);
    auto& left = sprite_at(*layer, 0);
    auto& right = sprite_at(*layer, 1);
    auto& centre = sprite_at(*layer, 2);
    EXPECT_DOUBLE_EQ(left.getPositionX(), 95);
    EXPECT_DOUBLE_EQ(right.getPositionX(), 105);
    EXPECT_DOUBLE_EQ(centre.getPositionX(), 100);
    EXPECT_DOUBLE_EQ(centre.getPositionY(), 50);
    EXPECT_DOUBLE_EQ(left.getScaleY(), 2);
    EXPECT_DOUBLE_EQ(right.getScaleY(), 2);
    EXPECT_DOUBLE_EQ(centre.getScaleY(), 8);
    EXPECT_DOUBLE_EQ(centre.getScaleX(), 0);
    EXPECT_FALSE(left.isFlippedX());
    // Without a right piece the left cap's frame is used again, mirrored.
    EXPECT_TRUE(right.isFlippedX());
    EXPECT_EQ(right.getSpriteFrame(), left.getSpriteFrame());
}

TEST_F(ResourceFixture, StripWithRightCapAndTooNarrowStrip) {
    auto layer = engine::Node::create();
    KzResourceUtil::config_frame_by_three_part_1(*layer, {"strip_ct", "strip_ll", "strip_rr"}, 50, 20,
                                                 engine::Vec2(0, 0));
    auto& right = sprite_at(*layer, 1);
    EXPECT_FALSE(right.isFlippedX());
    EXPECT_EQ(right.getSpriteFrame(), engine::SpriteFrameCache::instance().getSpriteFrameByName("strip_rr"));
    // Half of 50 less half a cap: 25 - 5 = 20. The centre fills the remaining 30 with a 10 wide
    // frame, hence the scale of 3.
    EXPECT_DOUBLE_EQ(right.getPositionX(), 20);
    EXPECT_DOUBLE_EQ(sprite_at(*layer, 2).getScaleX(), 3);

    auto narrow = engine::Node::create();
    try {
        // One less than the two caps together. The width is checked before a piece is added, so
        // the holder stays empty.
        KzResourceUtil::config_frame_by_three_part_1(*narrow, {"strip_ct", "strip_ll", std::nullopt}, 19, 20,
                                                     engine::Vec2(0, 0));
        FAIL() << "no assertion";
    } catch (const korin::AssertionError& e) {
        EXPECT_STREQ(e.what(), "frame's width too small");
    }
    EXPECT_EQ(narrow->getChildrenCount(), 0u);

    // A piece whose frame is missing: one line, and nothing of the strip is drawn.
    for (const KzStripPieces& pieces : {KzStripPieces{"no_centre", "strip_ll", std::nullopt},
                                        KzStripPieces{"strip_ct", "no_cap", std::nullopt},
                                        KzStripPieces{"strip_ct", "strip_ll", "no_right"}}) {
        // A new holder and a new log capture for each case, so a line logged for one missing piece
        // cannot satisfy the check for the next.
        auto holder = engine::Node::create();
        engine::LogCapture log;
        KzResourceUtil::config_frame_by_three_part_1(*holder, pieces, 50, 20, engine::Vec2(0, 0));
        EXPECT_EQ(holder->getChildrenCount(), 0u);
        EXPECT_TRUE(log.contains("[ERR][KzResourceUtil] config_frame_by_three_part_1"));
    }
}

TEST(KzResourceName, SequencesAndPaths) {
    // Frame names carry zero-padded numbers whose width differs between sequences: four digits
    // here, two for the enter and exit effect, none for the arrows.
    EXPECT_EQ(KzResourceName::BORN_EFFECT1.frames,
              (std::vector<std::string>{"borneffect_01_0000", "borneffect_01_0001", "borneffect_01_0002",
                                        "borneffect_01_0003"}));
    EXPECT_EQ(KzResourceName::BORN_EFFECT2.frames.back(), "borneffect_02_0011");
    EXPECT_EQ(KzResourceName::ENTER_EXITER_EFFECT.frames.front(), "enter_exiter_effect_00");
    EXPECT_EQ(KzResourceName::ARROWS_EFFECT.frames.back(), "arrows_7");
    // Seven frames ending in arrows_7, so this sequence counts from 1 and not from 0.
    EXPECT_EQ(KzResourceName::ARROWS_EFFECT.frames.size(), 7u);
    EXPECT_FALSE(KzResourceName::ARROWS_EFFECT.offset_z);
    // The lookup returns the address of the constant itself, not a copy. An unknown name gives
    // null, so callers have to check before use.
    EXPECT_EQ(KzResourceName::animation_by_name("BORN_EFFECT3"), &KzResourceName::BORN_EFFECT3);
    EXPECT_EQ(*KzResourceName::BORN_EFFECT3.offset_z, 93);
    EXPECT_EQ(KzResourceName::animation_by_name("BORN_EFFECT4"), nullptr);
    EXPECT_EQ(KzResourcePath::FRAME_PATH, "res/images/frameui/frameui.png");
}

}  // namespace
