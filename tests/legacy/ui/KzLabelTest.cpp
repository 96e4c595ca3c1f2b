/*
 * Checks plain, outlined, throttled and multi-coloured labels, then the colour ids and number
 * texts they rely on. Text set on a label normally reaches the engine label at once; a throttled
 * label holds it back for some frames, and a coloured one gathers runs until it is updated.
 * Colours are verified on the glyph children of the engine label, which are found by tag, counting
 * from 1.
 */
#include <gtest/gtest.h>

#include "platform/engine/label/FontLabel.hpp"
#include "src/legacy/Common/KzColor.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "tests/legacy/ui/UiFixture.hpp"

namespace {

class KzLabelTest : public UiFixture {};

// Casting to a reference throws std::bad_cast if the core is some other node, so a wrong type
// fails the test instead of yielding a null pointer. The core itself must be set.
engine::FontLabel& font(const KzNode& n) {
    return dynamic_cast<engine::FontLabel&>(*n.core_);
}

TEST_F(KzLabelTest, BareLabelIsAnEmptyCentredArialOfSize25) {
    KzLabelTTF label;
    EXPECT_EQ(label.get_string(), "");
    EXPECT_EQ(label.label_type_, 2);
    EXPECT_EQ(font(label).getFontName(), "Arial");
    EXPECT_EQ(font(label).getFontSize(), 25);
    EXPECT_EQ(font(label).getHorizontalAlignment(), engine::TextAlignH::CENTER);
    EXPECT_EQ(font(label).getDimensions(), engine::Size(0, 0));
    // An empty optional is accepted as text, and numbers are turned into text without a needless
    // fraction.
    label.set_string(std::nullopt);
    label.set_string(1200.0);
    EXPECT_EQ(label.get_string(), "1200");
    label.set_string(2.5);
    EXPECT_EQ(label.get_string(), "2.5");
    // A longer text is wider: the label fits its text.
    const double narrow = label.get_content_size()->width;
    label.set_string("a much longer text");
    EXPECT_GT(label.get_content_size()->width, narrow);
}

TEST_F(KzLabelTest, OutlinedLabelAnswersNothingToGetString) {
    // Even a last argument of 0.0 makes this type 1 instead of 2. For that type get_string returns
    // an empty optional, so the text has to be read from the engine label.
    KzLabelTTF label(std::string("hp"), std::nullopt, 20.0, std::nullopt, std::nullopt, std::nullopt, 0.0);
    EXPECT_EQ(label.label_type_, 1);
    EXPECT_FALSE(label.get_string());
    EXPECT_EQ(font(label).getString(), "hp");
}

TEST_F(KzLabelTest, ThrottledLabelShowsOnlyTheLatestTextEveryNPlusOneFrames) {
    auto label = std::make_shared<KzLabelTTF>(std::string("start"));
    show(label);
    // With 2, a text appears on every third frame. "one" and "two" are overwritten while waiting
    // and never show; the third step shows "three", and the count then starts again for "four".
    label->set_update_frame(2);
    label->set_string("one");
    label->set_string("two");
    driver.step();
    label->set_string("three");
    driver.step();
    EXPECT_EQ(label->get_string(), "start");
    driver.step();  // the third frame after the throttle began
    EXPECT_EQ(label->get_string(), "three");
    label->set_string("four");
    driver.steps(2);
    EXPECT_EQ(label->get_string(), "three");
    driver.step();
    EXPECT_EQ(label->get_string(), "four");
}

TEST_F(KzLabelTest, ColourRunsTintTheirGlyphs) {
    KzLabelTTFColor label(std::nullopt, std::nullopt, 40.0);
    EXPECT_TRUE(label.info_list_.empty());
    // One run covers as many glyphs as it has characters: "ab" colours tags 1 and 2, "c" colours
    // tag 3.
    label.set_string_tbl({{"ab", KzColor::TITLE}, {"c", KzColor::VALUE}});
    EXPECT_EQ(label.get_string(), "abc");
    // The walk skips the next tag for a glyph sprite below y 14; lift them all above it.
    auto& engine_label = font(label);
    bool all_high = true;
    for (int tag = 1; tag <= 3; ++tag) all_high &= engine_label.getChildByTag(tag)->getPositionY() >= 14;
    ASSERT_TRUE(all_high) << "glyph cells of a 40-point label sit above y 14";
    // Looks the glyph up on each call, so after the second set_string_tbl it reads the glyphs of
    // the new text.
    const auto tint = [&](int tag) { return getNodeColor(*engine_label.getChildByTag(tag)); };
    EXPECT_EQ(tint(1), KzColor::create(KzColor::TITLE));
    EXPECT_EQ(tint(2), KzColor::create(KzColor::TITLE));
    EXPECT_EQ(tint(3), KzColor::create(KzColor::VALUE));

    // A Chinese character is three bytes and one glyph.
    label.set_string_tbl({{"中", KzColor::RED}, {"x", KzColor::GREEN}});
    EXPECT_EQ(tint(1), KzColor::create(KzColor::RED));
    EXPECT_EQ(tint(2), KzColor::create(KzColor::GREEN));
}

TEST_F(KzLabelTest, ColourLabelStartsWithItsTextAsOneNormalRun) {
    KzLabelTTFColor label(std::string("hello"));
    ASSERT_EQ(label.info_list_.size(), 1u);
    EXPECT_EQ(label.info_list_[0].str_, "hello");
    EXPECT_EQ(label.info_list_[0].color_flag_, 1);
    // Appends a run without a colour of its own. Several runs can be added this way before one
    // update_label shows them together.
    label.add_string(" world", std::nullopt);
    EXPECT_EQ(label.get_string(), "hello");  // nothing shows until update_label
    label.update_label();
    EXPECT_EQ(label.get_string(), "hello world");
}

TEST(KzColor, IdsTurnIntoDistinctColoursAndBack) {
    const int ids[] = {
        1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, KzColor::BOSS_NAME, KzColor::FIGHTER_NAME, KzColor::OWN_NAME};
    // The round trip holds only if no two of these ids share a colour, since the id is found from
    // the colour alone.
    for (int id : ids) EXPECT_EQ(KzColor::get_color_id(KzColor::create(id)), id) << id;
    // An unknown id falls back to colour 1, while an unknown colour gives no id at all.
    EXPECT_EQ(KzColor::create(999), KzColor::create(1));
    EXPECT_FALSE(KzColor::get_color_id(makeColor3(1, 2, 3)));
}

TEST(KzNumberText, WholeNumbersHaveNoFraction) {
    EXPECT_EQ(kz_number_text(0), "0");
    EXPECT_EQ(kz_number_text(-42), "-42");
    EXPECT_EQ(kz_number_text(0.1), "0.1");
    // Very large whole numbers switch to exponent form, so the text is not always plain digits.
    EXPECT_EQ(kz_number_text(1e20), "1e+20");
}

}  // namespace
