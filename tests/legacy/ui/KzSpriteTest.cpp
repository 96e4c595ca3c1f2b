#include <gtest/gtest.h>

#include "platform/engine/base/Log.hpp"
#include "platform/engine/cache/SpriteFrameCache.hpp"
#include "platform/engine/nodes/Sprite.hpp"
#include "platform/engine/texture/Texture.hpp"
#include "src/legacy/KzCache.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/Misc/KzSpriteBatchNode.hpp"
#include "src/legacy/Player/KzSelectPlayer.hpp"
#include "tests/legacy/ui/UiFixture.hpp"

namespace {

class KzSpriteTest : public UiFixture {};

TEST_F(KzSpriteTest, FramesKeepTheirPictureWhenALaterNameIsMissing) {
    frame("icon_a", 20, 10);
    KzSprite sprite;
    sprite.set_sprite_from_frame_name("icon_a");
    ASSERT_TRUE(sprite.sprite());
    EXPECT_EQ(*sprite.get_content_size(), (LegacySize{20, 10}));
    const auto shown = sprite.core_;
    sprite.set_sprite_from_frame_name("icon_missing");  // the picture shown stays
    EXPECT_EQ(sprite.core_, shown);
    sprite.set_frame(nullptr);
    EXPECT_EQ(sprite.core_, shown);

    // A sprite without any picture yet gets a named stand-in of the default size.
    KzSprite fresh;
    fresh.set_sprite_from_frame_name("icon_missing");
    ASSERT_TRUE(fresh.sprite());
    EXPECT_TRUE(fresh.sprite()->isPlaceholder());
    EXPECT_EQ(fresh.sprite()->getMissingPicture(), "icon_missing");
    EXPECT_EQ(*fresh.get_content_size(), (LegacySize{KZ_PLACEHOLDER_SIZE, KZ_PLACEHOLDER_SIZE}));
}

// A sprite shown in its parent changes its picture where it stands (the PvP opponent's
// portrait once matched): a new engine sprite would be in no tree, the old picture showing.
TEST_F(KzSpriteTest, ASpriteInItsParentChangesItsPictureInPlace) {
    frame("icon_a", 20, 10);
    frame("icon_b", 30, 40);
    auto parent = std::make_shared<KzSpriteBatchNode>();
    auto portrait = std::make_shared<KzSprite>();
    portrait->set_sprite_from_frame_name("icon_a");
    parent->add_child(portrait);
    const auto shown = portrait->core_;
    portrait->set_sprite_from_frame_name("icon_b");
    EXPECT_EQ(portrait->core_, shown);
    EXPECT_EQ(portrait->core_->getParent(), parent->core_.get());
    EXPECT_EQ(portrait->sprite()->getSpriteFrame(),
              engine::SpriteFrameCache::instance().getSpriteFrameByName("icon_b"));
    EXPECT_EQ(*portrait->get_content_size(), (LegacySize{30, 40}));
}

// A looping animation logs each frame it lacks once, as every other frame lookup does, and
// loops the frames it has.
TEST_F(KzSpriteTest, ALoopingAnimationLogsTheFramesItLacks) {
    frame("ring_tips_1", 20, 10);
    engine::LogCapture log;
    auto ring = kz_looping_frames("ring_tips_", 0, 2, 0.1);
    ASSERT_TRUE(ring->sprite());
    EXPECT_EQ(ring->sprite()->getSpriteFrame(),
              engine::SpriteFrameCache::instance().getSpriteFrameByName("ring_tips_1"));
    EXPECT_TRUE(log.contains("no sprite frame \"ring_tips_0\""));
    EXPECT_TRUE(log.contains("no sprite frame \"ring_tips_2\""));
    EXPECT_FALSE(log.contains("\"ring_tips_1\""));
    const size_t lines = log.lines().size();
    kz_looping_frames("ring_tips_", 0, 2, 0.1);
    EXPECT_EQ(log.lines().size(), lines);
}

TEST_F(KzSpriteTest, PictureFilesAreMarkedForTheNextSweepAndTexturesCutToARectangle) {
    const std::string file = "res/images/loading/loading_bar.png";
    KzSprite sprite;
    sprite.set_sprite_from_file(file);
    ASSERT_TRUE(sprite.sprite());
    const auto texture = sprite.sprite()->getTexture();
    ASSERT_TRUE(texture);
    EXPECT_EQ(sprite.get_content_size()->width, texture->getPixelsWide());
    EXPECT_TRUE(KzCache::release_set().count(file));

    const auto shown = sprite.core_;
    sprite.set_sprite_from_file(std::nullopt);  // no path: nothing changes
    EXPECT_EQ(sprite.core_, shown);
    // A picture that cannot be loaded shows a named stand-in, so the node stays visible.
    KzSprite lost;
    lost.set_sprite_from_file("res/images/loading/no_such_picture.png");
    ASSERT_TRUE(lost.sprite());
    EXPECT_TRUE(lost.sprite()->isPlaceholder());
    EXPECT_EQ(lost.sprite()->getMissingPicture(), "res/images/loading/no_such_picture.png");

    KzSprite cut;
    cut.create_with_texture(texture, LegacyRect{2, 1, 8, 4});
    ASSERT_TRUE(cut.sprite());
    EXPECT_EQ(*cut.get_content_size(), (LegacySize{8, 4}));
    const engine::Rect rect = cut.sprite()->getTextureRect();
    EXPECT_EQ(rect.origin, engine::Vec2(2, 1));
    KzSprite uncut;
    uncut.create_with_texture(texture, std::nullopt);  // no rectangle: no picture
    EXPECT_FALSE(uncut.core_);
}

TEST_F(KzSpriteTest, BlurLeavesThePictureAsItIsAndTheBatchNameIsAPlainContainer) {
    frame("icon_a", 20, 10);
    KzSpriteBlur blur;
    blur.set_sprite_from_frame_name("icon_a");
    const auto shown = blur.core_;
    blur.set_blur_size(4);
    blur.blur_action(0.5, 0, 8);
    EXPECT_EQ(blur.core_, shown);
    EXPECT_TRUE(blur.core_->getChildren().empty());
    EXPECT_EQ(blur.core_->getNumberOfRunningActions(), 0u);

    // What screens build as a batch node takes children from any picture.
    auto batch = std::make_shared<KzSpriteBatchNode>();
    auto child = std::make_shared<KzSprite>();
    child->set_sprite_from_frame_name("icon_a");
    batch->add_child(child);
    EXPECT_EQ(child->get_parent(), batch);
    EXPECT_EQ(child->core_->getParent(), batch->core_.get());
}

}  // namespace
