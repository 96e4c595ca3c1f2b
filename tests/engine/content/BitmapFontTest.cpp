/*
 * Checks text labels built from picture glyphs: the BMFont parser, the label that lays out its
 * glyphs, and the atlas label that cuts a picture into equal cells. Label tests read a font file
 * and a generated page picture from a temporary folder, while parser tests hand text straight to
 * the parser. Fonts and textures are cached across labels, so tests clear those caches whenever
 * the files behind them change. Expected positions are glyph centres, with y growing upwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "TestSupport.hpp"
#include "platform/engine/base/Log.hpp"
#include "platform/engine/label/AtlasLabel.hpp"
#include "platform/engine/label/BMFontConfiguration.hpp"
#include "platform/engine/label/BitmapFontLabel.hpp"
#include "platform/engine/texture/TextureCache.hpp"
#include "tools/assetgen/AssetGen.hpp"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Returns an empty string when the fixture cannot be read; the truncation test checks for that
// first, since its loop would otherwise run zero times and pass.
std::string readFixture() {
    std::ifstream in(std::string(KZ_SOURCE_DIR) + "/tests/fixtures/engine/bmfont/tiny.fnt");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The fixture font next to a generated 64 x 32 page picture.
class BitmapFont : public ::testing::Test {
protected:
    // Both caches outlive a single test, so they are emptied before new files are written; a font
    // or page kept from an earlier test could otherwise answer for these. A failed ASSERT here
    // keeps the test body from running.
    void SetUp() override {
        BMFontConfiguration::purgeCache();
        TextureCache::instance().reset();
        dir_ = testsupport::tempDir("bmfont");
        testsupport::writeText(dir_ / "tiny.fnt", readFixture());
        std::string error;
        ASSERT_TRUE(assetgen::writePicture((dir_ / "tiny.png").string(), 64, 32, &error)) << error;
        fnt_ = (dir_ / "tiny.fnt").string();
    }
    void TearDown() override {
        BMFontConfiguration::purgeCache();
        fs::remove_all(dir_);
    }
    // A refused font is recorded as a failure with the parser's reason, but null is still returned
    // and the test goes on.
    std::shared_ptr<BitmapFontLabel> label(const std::string& text,
                                           double width = BitmapFontLabel::AUTOMATIC_WIDTH,
                                           TextAlignH align = TextAlignH::LEFT) {
        auto l = BitmapFontLabel::create(text, fnt_, width, align);
        EXPECT_TRUE(l) << BMFontConfiguration::lastError();
        return l;
    }
    // The tag is the character's index in the text with line feeds left out, so in "1\n2" the 2
    // has tag 1.
    static Vec2 at(const std::shared_ptr<BitmapFontLabel>& l, int tag) {
        return l->getChildByTag(tag)->getPosition();
    }

    fs::path dir_;
    std::string fnt_;
};

}  // namespace

TEST_F(BitmapFont, OneGlyphChildPerCharacterFromTagZero) {
    auto l = label("12");
    ASSERT_TRUE(l);
    ASSERT_EQ(l->glyphNodes().size(), 2u);
    auto g0 = std::dynamic_pointer_cast<Sprite>(l->getChildByTag(0));
    auto g1 = std::dynamic_pointer_cast<Sprite>(l->getChildByTag(1));
    ASSERT_TRUE(g0 && g1);
    EXPECT_FALSE(l->getChildByTag(2));
    EXPECT_EQ(g0->getName(), "1");
    // Picture rectangle from the font, on the page picture.
    EXPECT_EQ(g0->getTextureRect().origin, Vec2(0, 0));
    EXPECT_EQ(g1->getTextureRect().origin, Vec2(8, 0));
    EXPECT_EQ(g1->getTextureRect().size, Size(8, 16));
    // Glyph sprites share the font's page texture and differ only in the rectangle they cut from
    // it.
    EXPECT_EQ(g0->getTexture(), l->getConfiguration()->pages()[0]);
    // Centres: pen + xoffset + w/2, line top (20) - yoffset - h/2.
    EXPECT_EQ(g0->getPosition(), Vec2(5, 10));
    // The first glyph sits at 0 + 1 + 4 = 5. Its advance of 10 moves the pen, and the second glyph
    // has no x offset: 10 + 0 + 4 = 14. Both have y = 20 - 2 - 8 = 10.
    EXPECT_EQ(g1->getPosition(), Vec2(14, 10));
    // Width: the pen after the last advance; height: one line.
    EXPECT_EQ(l->getContentSize(), Size(20, 20));
    EXPECT_EQ(l->getLineCount(), 1);
}

TEST_F(BitmapFont, KerningUtf8LineFeedsAndMissingGlyphs) {
    // A V pulled 2 closer by the kerning pair.
    EXPECT_EQ(at(label("AV"), 1).x, 12 - 2 + 6);
    // A multi-byte character is one glyph.
    auto cjk = label("1中");
    ASSERT_EQ(cjk->glyphNodes().size(), 2u);
    EXPECT_EQ(cjk->getChildByTag(1)->getName(), "中");
    // The rectangle at x = 40 shows that the character was looked up by its code point, not by its
    // separate UTF-8 bytes.
    EXPECT_EQ(cjk->glyphNodes()[1]->getTextureRect().origin.x, 40);
    // A line feed makes no glyph; the next glyph starts the second line.
    auto two = label("1\n2");
    ASSERT_EQ(two->glyphNodes().size(), 2u);
    // Two lines of 20 give the height; the width is that of the widest line, here one advance of
    // 10.
    EXPECT_EQ(two->getContentSize(), Size(10, 40));
    // Lines stack downwards from the top of the block, so the first line is 20 higher than the
    // last: 20 + 10 = 30.
    EXPECT_EQ(at(two, 0), Vec2(5, 30));
    EXPECT_EQ(at(two, 1), Vec2(4, 10));
    // A character the font lacks keeps its tag, shows nothing and takes no room.
    LogCapture logs;
    auto gap = label("1x2");
    // The unknown character still gets a node, which keeps tags in step with the text. The 2 after
    // it lands at x = 14, exactly where it stands in "12".
    ASSERT_EQ(gap->glyphNodes().size(), 3u);
    EXPECT_FALSE(gap->glyphNodes()[1]->getSpriteFrame());
    EXPECT_EQ(at(gap, 2).x, 14);
    // 120 is the code point of "x". The capture has to exist before the label is made, because the
    // message is logged during layout.
    EXPECT_TRUE(logs.contains("no glyph for code point 120"));
}

TEST_F(BitmapFont, WrapsBetweenAnyGlyphsAndAligns) {
    // Width 25: the third glyph's picture (20 + 1 + 8) would cross it.
    auto l = label("1212", 25);
    EXPECT_EQ(l->getLineCount(), 2);
    // With a fixed width the content size reports the box, 25, not the 20 that the longest line
    // takes up.
    EXPECT_EQ(l->getContentSize(), Size(25, 40));
    EXPECT_EQ(at(l, 0), Vec2(5, 30));
    // The pen returns to 0 on the second line, so these two glyphs repeat the x positions of the
    // first line, 5 and 14.
    EXPECT_EQ(at(l, 2), Vec2(5, 10));
    EXPECT_EQ(at(l, 3), Vec2(14, 10));

    // The line is 20 wide in a box of 25, leaving 5 spare. Left adds nothing to the first centre
    // at 5, centre adds half the spare room (7.5) and right adds all of it (10).
    struct Case {
        TextAlignH align;
        double firstX;
    } cases[] = {{TextAlignH::LEFT, 5}, {TextAlignH::CENTER, 7.5}, {TextAlignH::RIGHT, 10}};
    for (const auto& c : cases) {
        auto a = label("12", 25, c.align);
        EXPECT_EQ(at(a, 0).x, c.firstX) << int(c.align);
    }
    // Automatic width never wraps.
    auto wide = label("1212121212");
    EXPECT_EQ(wide->getLineCount(), 1);
    // Ten characters with an advance of 10 each.
    EXPECT_EQ(wide->getContentSize().width, 100);
    // A fixed box height places the block by the vertical alignment.
    auto boxed = label("1");
    // A width of 0 keeps the automatic width, so the box stays 10 wide and only its height is
    // fixed.
    boxed->setDimensions(Size(0, 60));
    boxed->setVerticalAlignment(TextAlignV::BOTTOM);
    EXPECT_EQ(boxed->getContentSize(), Size(10, 60));
    // The single line fills the lowest 20 of the 60 units, with its centre at 10.
    EXPECT_EQ(at(boxed, 0).y, 10);
}

TEST_F(BitmapFont, SetStringReplacesOnlyGlyphChildren) {
    auto l = label("12");
    auto extra = Node::create();
    // Tag 99 lies well outside the glyph tags, which count up from 0, so this child can be told
    // apart from the label's own.
    l->addChild(extra, 0, 99);
    l->getChildByTag(0)->setColor(Color3(255, 0, 0));
    l->setString("12");  // same text: the tints stay
    EXPECT_EQ(l->getChildByTag(0)->getColor(), Color3(255, 0, 0));
    // A changed text resets the glyph at tag 0 to the default colour and drops tag 1, so per-glyph
    // tints must be applied again after a real change. Children added by the caller stay.
    l->setString("2");
    EXPECT_EQ(l->glyphNodes().size(), 1u);
    EXPECT_EQ(l->getChildByTag(0)->getName(), "2");
    EXPECT_EQ(l->getChildByTag(0)->getColor(), Color3());
    EXPECT_FALSE(l->getChildByTag(1));
    EXPECT_EQ(l->getChildByTag(99), extra);
    l->setString("");
    EXPECT_EQ(l->getContentSize(), Size(0, 0));
    EXPECT_EQ(l->getString(), "");
}

TEST_F(BitmapFont, PageProblemsRefuseTheFont) {
    // The page picture is smaller than the glyphs the file places on it.
    std::string error;
    // Glyph 1 at x = 0 would still fit a picture 32 wide, but the glyph at x = 40 does not. One
    // misplaced glyph refuses the whole font, even for a text that never uses it.
    ASSERT_TRUE(assetgen::writePicture((dir_ / "tiny.png").string(), 32, 32, &error)) << error;
    TextureCache::instance().reset();
    LogCapture logs;
    EXPECT_FALSE(BitmapFontLabel::create("1", fnt_));
    EXPECT_TRUE(logs.contains("[ERR] [BitmapFontLabel]"));
    EXPECT_NE(BMFontConfiguration::lastError().find("outside its page picture"), std::string::npos);
    // No page picture at all; a missing font file.
    fs::remove(dir_ / "tiny.png");
    // Without this reset a texture held from the last attempt could stand in for the deleted
    // picture. The font cache needs no purge: the new error shows that a refused font is not kept.
    TextureCache::instance().reset();
    EXPECT_FALSE(BitmapFontLabel::create("1", fnt_));
    EXPECT_NE(BMFontConfiguration::lastError().find("cannot be loaded"), std::string::npos);
    EXPECT_FALSE(BitmapFontLabel::create("1", (dir_ / "none.fnt").string()));
    // A label keeps its font when a new one fails.
    auto empty = BitmapFontLabel::create();
    // The label had no font before, so keeping its font means the file name remains empty.
    EXPECT_FALSE(empty->setFntFile((dir_ / "none.fnt").string()));
    EXPECT_EQ(empty->getFntFile(), "");
}

// Feeds the parser texts that each break one rule, and expects no font plus a message naming the
// problem. The path is only used to resolve page names, so nothing has to exist on disk.
TEST(BMFontParser, HostileInputsAreClearErrors) {
    // A valid header for a single 64 x 32 page, whose only allowed id is 0. Most cases append one
    // bad line to it, so the error can come only from that line.
    const std::string common =
        "common lineHeight=20 base=16 scaleW=64 scaleH=32 pages=1\npage id=0 file=\"p.png\"\n";
    const std::string glyph = "char id=49 x=0 y=0 width=8 height=16 xoffset=0 yoffset=0 xadvance=9 page=0\n";
    // The error field is a piece of the expected message, not all of it. Some values sit just past
    // a limit: 1114112 is one above the last Unicode code point, and a glyph at x = 60 with width
    // 8 ends at 68 on a page 64 wide. The control byte case passes a length of 11 because a plain
    // literal would stop at the zero byte.
    struct Case {
        const char* name;
        std::string text;
        const char* error;
    } cases[] = {
        {"empty", "", "no common line"},
        {"char before common", glyph + common, "before the common line"},
        {"unknown tag", common + "glyph id=1\n", "unknown line tag"},
        {"no key=value", common + "char id 49\n", "expected key=value"},
        {"trailing garbage",
         common + "char id=49 x=0q y=0 width=8 height=16 xoffset=0 yoffset=0 xadvance=9\n",
         "bad number for 'x'"},
        {"exponent", common + "char id=49 x=1e3 y=0 width=8 height=16 xoffset=0 yoffset=0 xadvance=9\n",
         "bad number for 'x'"},
        {"overflow",
         common + "char id=99999999999 x=0 y=0 width=8 height=16 xoffset=0 yoffset=0 xadvance=9\n",
         "bad number for 'id'"},
        {"beyond unicode",
         common + "char id=1114112 x=0 y=0 width=8 height=16 xoffset=0 yoffset=0 xadvance=9\n",
         "'id' out of range"},
        {"negative width", common + "char id=49 x=0 y=0 width=-8 height=16 xoffset=0 yoffset=0 xadvance=9\n",
         "'width' out of range"},
        {"missing field", common + "char id=49 x=0 y=0 width=8 height=16 xoffset=0 xadvance=9\n",
         "missing 'yoffset'"},
        {"outside page", common + "char id=49 x=60 y=0 width=8 height=16 xoffset=0 yoffset=0 xadvance=9\n",
         "glyph outside the page"},
        {"duplicate glyph", common + glyph + glyph, "given twice"},
        {"glyph on undeclared page",
         common + "char id=49 x=0 y=0 width=8 height=16 xoffset=0 yoffset=0 xadvance=9 page=1\n",
         "'page' out of range"},
        {"page id out of range",
         "common lineHeight=20 base=16 scaleW=64 scaleH=32 pages=1\npage id=1 file=\"p.png\"\n",
         "'id' out of range"},
        {"page missing",
         "common lineHeight=20 base=16 scaleW=64 scaleH=32 pages=2\npage id=0 file=\"p.png\"\n",
         "page 1 missing"},
        {"too many pages", "common lineHeight=20 base=16 scaleW=64 scaleH=32 pages=17\n",
         "'pages' out of range"},
        {"zero line height", "common lineHeight=0 base=16 scaleW=64 scaleH=32 pages=1\n",
         "'lineHeight' out of range"},
        {"huge page", "common lineHeight=20 base=16 scaleW=100000 scaleH=32 pages=1\n",
         "'scaleW' out of range"},
        {"parent folder",
         "common lineHeight=20 base=16 scaleW=64 scaleH=32 pages=1\npage id=0 file=\"../p.png\"\n",
         "leaves the font's folder"},
        {"absolute page",
         "common lineHeight=20 base=16 scaleW=64 scaleH=32 pages=1\npage id=0 file=\"/etc/p.png\"\n",
         "leaves the font's folder"},
        {"unterminated quote",
         "common lineHeight=20 base=16 scaleW=64 scaleH=32 pages=1\npage id=0 file=\"p.png\n",
         "unterminated"},
        {"count mismatch", common + "chars count=2\n" + glyph, "chars count 2 but 1"},
        {"kerning count mismatch", common + "kernings count=1\n", "kernings count 1 but 0"},
        {"control byte", common + std::string("char id=49\0", 11) + "\n", "control character"},
        {"long line", common + "info face=\"" + std::string(5000, 'a') + "\"\n", "line too long"},
        {"second common", common + common, "second common line"},
    };
    for (const auto& c : cases) {
        // Declared inside the loop so that a message from an earlier case cannot satisfy the next
        // one.
        std::string error;
        EXPECT_FALSE(BMFontConfiguration::parse(c.text, "/fonts/f.fnt", &error)) << c.name;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
    }
    // The same lines in order are a valid font; the page resolves next to the file.
    std::string error;
    // The positive check matters: if the shared header or glyph line were itself invalid, cases
    // above could fail for the wrong reason.
    auto ok = BMFontConfiguration::parse(common + "chars count=1\n" + glyph, "/fonts/f.fnt", &error);
    ASSERT_TRUE(ok) << error;
    EXPECT_EQ(ok->pageFiles()[0], "/fonts/p.png");
    EXPECT_EQ(ok->glyph(49)->xAdvance, 9);
}

// Cuts the fixture at every length from 0 to one byte short of the whole. A cut may still leave a
// usable font, so either result is accepted, but a refusal must come with a message.
TEST(BMFontParser, EveryTruncationOfAValidFileIsHandled) {
    const std::string text = readFixture();
    ASSERT_FALSE(text.empty());
    // The error pointer is optional; null is accepted when the caller does not need the reason.
    ASSERT_TRUE(BMFontConfiguration::parse(text, "f.fnt", nullptr));
    for (size_t n = 0; n < text.size(); ++n) {
        std::string error;
        auto cfg = BMFontConfiguration::parse(text.substr(0, n), "f.fnt", &error);
        EXPECT_TRUE(cfg || !error.empty()) << n;
    }
}

TEST(AtlasLabel, CellsFromTheStartCharacter) {
    TextureCache::instance().reset();
    auto dir = testsupport::tempDir("atlas");
    const std::string map = (dir / "digits.png").string();
    std::string error;
    // 4 columns x 2 rows of 10 x 10 cells: "0" to "7".
    ASSERT_TRUE(assetgen::writePicture(map, 40, 20, &error)) << error;
    // A character's cell is its distance from the start character, counted row by row. For "5"
    // that is 5: column 5 % 4 = 1, row 5 / 4 = 1, so its rectangle starts at (10, 10).
    auto l = AtlasLabel::create("05/9", map, 10, 10, '0');
    ASSERT_TRUE(l);
    ASSERT_EQ(l->glyphNodes().size(), 4u);
    // All four characters count, blank ones included: 4 x 10 wide, one cell high.
    EXPECT_EQ(l->getContentSize(), Size(40, 10));
    EXPECT_EQ(l->glyphNodes()[0]->getTextureRect().origin, Vec2(0, 0));
    EXPECT_EQ(l->glyphNodes()[1]->getTextureRect().origin, Vec2(10, 10));
    EXPECT_EQ(l->getChildByTag(1)->getPosition(), Vec2(15, 5));
    // Below the first character and past the last cell: blank cells that keep their place.
    EXPECT_FALSE(l->glyphNodes()[2]->getSpriteFrame());
    // "/" comes directly before "0", giving -1, and "9" gives 9, while the picture has only cells
    // 0 to 7.
    EXPECT_FALSE(l->glyphNodes()[3]->getSpriteFrame());
    EXPECT_EQ(l->getChildByTag(3)->getPosition(), Vec2(35, 5));
    l->setString("7");
    EXPECT_EQ(l->glyphNodes().size(), 1u);
    // Cell 7 is the last one: column 3, row 1.
    EXPECT_EQ(l->glyphNodes()[0]->getTextureRect().origin, Vec2(30, 10));

    LogCapture logs;
    // Three refusals: a cell of zero width, a cell wider than the 40 pixel picture so that not one
    // column fits, and a picture that does not exist. Each returns null rather than an empty
    // label.
    EXPECT_FALSE(AtlasLabel::create("1", map, 0, 10, '0'));
    EXPECT_FALSE(AtlasLabel::create("1", map, 50, 10, '0'));
    EXPECT_FALSE(AtlasLabel::create("1", (dir / "none.png").string(), 10, 10, '0'));
    EXPECT_TRUE(logs.contains("[ERR] [AtlasLabel]"));
    fs::remove_all(dir);
}
