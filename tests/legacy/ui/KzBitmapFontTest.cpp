/*
 * Checks text built from one sprite per character: how glyphs are scaled, laid out around the
 * origin, wrapped, clipped and tapped, and how a cache lends sprites out and takes them back.
 * Strings are added first and reset_pos then places their glyphs, so the layout tests call it
 * before reading positions. The fixture registers the glyph frames that the strings draw on.
 */
#include <gtest/gtest.h>

#include "src/legacy/Common/KzColor.hpp"
#include "src/legacy/Misc/KzBitmapFont.hpp"
#include "tests/legacy/ui/UiFixture.hpp"

namespace {

class KzBitmapFontTest : public UiFixture {
protected:
    // Each frame is named after its character and measures 20 x 20, which makes a font size of 20
    // come out at scale 1.
    KzBitmapFontTest() {
        for (char c : std::string("0123456789+-")) frame(std::string(1, c), 20, 20);
    }
};

TEST_F(KzBitmapFontTest, OneSpritePerByteTintedAndScaledToTheFontSize) {
    KzBitmapFont font;
    EXPECT_EQ(font.get_name(), "KzBitmapFont");
    font.add_string("123");
    ASSERT_EQ(font.char_list_.size(), 3u);
    for (auto& c : font.char_list_) {
        EXPECT_EQ(*c->get_color(), KzColor::create(1));
        EXPECT_EQ(c->get_scale(), 1);
        EXPECT_FALSE(c->scale_);
        EXPECT_EQ(c->get_parent(), font.batch_node_);
    }
    // Size 30 over a 20-pixel frame gives 30 / 20 = 1.5, and the content size grows to 30 x 30
    // with it.
    font.add_string("4", 6, 30.0);
    auto& big = font.char_list_.back();
    EXPECT_DOUBLE_EQ(big->get_scale(), 1.5);
    EXPECT_EQ(*big->get_content_size(), (LegacySize{30, 30}));
    EXPECT_EQ(*big->get_anchor_point(), (LegacyPoint{0.25, 0.25}));
    EXPECT_EQ(font.str_list_.size(), 2u);
}

TEST_F(KzBitmapFontTest, OneLineIsCentredAndLongTextsWrapAndClip) {
    KzBitmapFont line;
    line.add_string("12");
    line.reset_pos();
    // Two 20-wide glyphs make 40, so the text starts at -20 and the glyph centres fall at -10 and
    // 10.
    EXPECT_EQ(line.char_list_[0]->get_point_position(), (LegacyPoint{-10, 10}));
    EXPECT_EQ(line.char_list_[1]->get_point_position(), (LegacyPoint{10, 10}));

    KzBitmapFont wrapped;
    wrapped.set_size(50, 30);
    wrapped.add_string("1234567890");
    wrapped.reset_pos();
    const auto& c = wrapped.char_list_;
    // Left edge of the 50-wide box plus half a glyph: -15.
    const double x0 = -25 + 10;
    // A line holds three characters: the third overflows it and stays on it.
    EXPECT_EQ(c[2]->get_point_positionY(), c[0]->get_point_positionY());
    EXPECT_EQ(c[3]->get_point_position(), (LegacyPoint{x0, c[0]->get_point_positionY() - 20}));
    // Ten characters wrap as 3, 3, 3 and 1. The first two lines stay visible although they need 40
    // in a box 30 high; the later ones are hidden.
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(*c[i]->get_is_visible()) << i;
    for (int i = 6; i < 10; ++i) EXPECT_FALSE(*c[i]->get_is_visible()) << i;
}

TEST_F(KzBitmapFontTest, TappableTextEnlargesAndCallsOnceOnRelease) {
    int calls = 0;
    auto font = std::make_shared<KzBitmapFont>();
    font->add_string("12", 1, 20.0, [&] { ++calls; });
    font->add_string("3");
    font->reset_pos();
    font->set_position(100, 100);
    show(font);
    driver.touchBegan(92, 105);  // on the "1"
    driver.advance(0.1);
    // The touch enlarges the whole string it lands in, so the "2" grows as well, while the "3"
    // came from a separate add_string and keeps its scale.
    EXPECT_DOUBLE_EQ(font->char_list_[1]->get_scale(), 1.25);
    EXPECT_DOUBLE_EQ(font->char_list_[2]->get_scale(), 1.0);
    // The release is far from the text and still triggers the callback, unlike a KzButton.
    driver.touchEnded(400, 400);
    driver.advance(0.1);
    EXPECT_EQ(calls, 1);
    EXPECT_DOUBLE_EQ(font->char_list_[0]->get_scale(), 1.0);
}

TEST_F(KzBitmapFontTest, SpriteCacheReusesTheLastGivenBackAndBoundsTheStack) {
    auto batch = std::make_shared<KzLayer>();
    KzSpriteCache cache(batch);
    auto a = cache.get_sprite("1");
    auto b = cache.get_sprite("1");
    EXPECT_NE(a, b);
    EXPECT_EQ(a->frame_name_, "1");
    EXPECT_EQ(batch->children_.size(), 2u);
    cache.cache(a);
    // Sprites a and b differed because both were out on loan; once a is given back, the next
    // request for the same frame returns it.
    EXPECT_EQ(cache.get_sprite("1"), a);

    std::vector<std::shared_ptr<KzCachedSprite>> many;
    // All 302 are held at once, so none is reused. On return the stack takes 301, and the last one
    // is removed from its parent instead.
    for (int i = 0; i < 302; ++i) many.push_back(cache.get_sprite("2"));
    for (auto& s : many) cache.cache(s);
    EXPECT_EQ(cache.sprite_map_["2"].size(), 301u);
    EXPECT_TRUE(many.back()->is_removed());
    EXPECT_FALSE(many[300]->is_removed());

    // Cleaning reaches beyond the stacks: a and b are on loan again at this point, and they leave
    // the batch too.
    cache.clean_cache();
    EXPECT_TRUE(cache.sprite_map_.empty());
    EXPECT_TRUE(batch->children_.empty());
    EXPECT_TRUE(a->is_removed());
}

}  // namespace
