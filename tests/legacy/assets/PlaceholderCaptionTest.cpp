// The placeholder art speaks the player's language: the HUD's buttons carry their entries'
// names (or a short form of them), grades their letters, rewards their glyphs, the world map's
// cities their names and item icons their items' initials, painted in the CJK font the game
// draws its texts with; no picture carries its file name.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "src/legacy/Hud/KzUIConfig.hpp"
#include "tools/assetgen/Inventory.hpp"

namespace {

namespace fs = std::filesystem;

// The UTF-8 characters of a text.
std::vector<std::string> charactersOf(const std::string& text) {
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const size_t len = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        out.push_back(text.substr(i, len));
        i += len;
    }
    return out;
}

// Whether every character of `part` occurs in `whole`, in order.
bool shortFormOf(const std::string& part, const std::string& whole) {
    const auto w = charactersOf(whole);
    size_t at = 0;
    for (const auto& c : charactersOf(part)) {
        while (at < w.size() && w[at] != c) ++at;
        if (at++ >= w.size()) return false;
    }
    return !part.empty();
}

class PlaceholderCaption : public ::testing::Test {
protected:
    static void SetUpTestSuite() { inventory_ = new assetgen::Inventory(assetgen::collect(KZ_SOURCE_DIR)); }
    static void TearDownTestSuite() {
        delete inventory_;
        inventory_ = nullptr;
    }
    // The picture of that frame name, or of a single picture file with that stem.
    static std::optional<assetgen::Picture> picture(const std::string& name) {
        for (const auto& [sheet, frames] : inventory_->sheets)
            for (const auto& f : frames)
                if (f.name == name) return f;
        for (const auto& [path, p] : inventory_->pictures)
            if (fs::path(path).stem().string() == name) return p;
        return std::nullopt;
    }
    static inline assetgen::Inventory* inventory_ = nullptr;
};

TEST_F(PlaceholderCaption, HudButtonsGradesRewardsAndCitiesCarryTheWordsAPlayerReads) {
    int buttons = 0;
    for (const auto* table :
         {&g_left_ui_systems(), &g_right_ui_systems(), &g_top_ui_systems(), &g_bottom_ui_systems()})
        for (const auto& row : *table) {
            const std::string name = row.png ? fs::path(row.res).stem().string() : row.res;
            const auto p = picture(name);
            ASSERT_TRUE(p) << name;
            EXPECT_TRUE(shortFormOf(p->caption, row.name))
                << name << " reads \"" << p->caption << "\", not " << row.name;
            ++buttons;
        }
    EXPECT_EQ(buttons, 16);
    // Grade 1 is the best.
    const std::pair<const char*, const char*> words[] = {
        {"battle_evaluate_1", "S"}, {"battle_evaluate_2", "A"},  {"battle_evaluate_3", "B"},
        {"frameui_silver", "银"},   {"frameui_gold", "金"},      {"frameui_exp", "经验"},
        {"frameui_xiuwei", "修为"}, {"map_pansidong", "盘丝洞"}, {"map_changancheng", "长安城"},
    };
    for (const auto& [name, caption] : words) {
        const auto p = picture(name);
        ASSERT_TRUE(p) << name;
        EXPECT_EQ(p->caption, caption) << name;
    }
}

// A money or reward icon is as wide as its glyphs at its height, so that a screen drawing it
// as high as an amount's line shows glyphs as high as the line.
TEST_F(PlaceholderCaption, MoneyAndRewardGlyphsFillTheirIconsHeight) {
    for (const char* name : {"frameui_silver", "frameui_gold", "frameui_bindgold", "frameui_bind_gold",
                             "frameui_exp", "frameui_xiuwei"}) {
        const auto p = picture(name);
        ASSERT_TRUE(p) << name;
        const auto glyphs = std::count_if(p->caption.begin(), p->caption.end(),
                                          [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
        ASSERT_GT(glyphs, 0) << name;
        EXPECT_GE(p->width, glyphs * p->height * 4 / 5) << name << " " << p->width << "x" << p->height;
    }
}

// An item's icon carries the first character of the name of the lowest-id item that shows it,
// past a grade ("2级强化石") or a rank ("初.七杀"); the sword line's "青锋11阶" comes before the
// "碧魂11阶" and the necklaces that share its picture.
TEST_F(PlaceholderCaption, ItemIconsCarryTheirItemsInitial) {
    const std::pair<const char*, const char*> initials[] = {
        {"203002.png", "强"}, {"205001.png", "寻"}, {"200402.png", "七"},
        {"206001.png", "神"}, {"201001.png", "青"}, {"200306.png", "红"},
    };
    for (const auto& [name, initial] : initials) {
        const auto p = picture(name);
        ASSERT_TRUE(p) << name;
        EXPECT_EQ(p->kind, assetgen::Kind::Icon) << name;
        EXPECT_EQ(p->caption, initial) << name;
    }
}

// A caption is painted in glyphs of its own: two captions on the same icon differ from each
// other and from the icon's own id (the pixel font draws every CJK character as one box).
TEST_F(PlaceholderCaption, CaptionsArePaintedInTheirOwnGlyphs) {
    for (const int size : {26, 80}) {
        auto painted = [&](const std::string& caption) {
            assetgen::Picture p;
            p.name = "frameui_silver", p.kind = assetgen::Kind::Icon, p.width = p.height = size;
            p.caption = caption;
            assetgen::Canvas canvas(size, size);
            assetgen::paint(canvas, p);
            return canvas.bytes();
        };
        const auto silver = painted("银"), gold = painted("金"), plain = painted("");
        EXPECT_NE(silver, gold) << size;
        EXPECT_NE(silver, plain) << size;
    }
}

// A logo shows no file name: two logos of different names paint the same banner.
TEST_F(PlaceholderCaption, LogosCarryNoFileName) {
    auto painted = [](const std::string& name) {
        assetgen::Picture p;
        p.name = name, p.kind = assetgen::Kind::Word, p.width = 400, p.height = 160;
        assetgen::Canvas canvas(p.width, p.height);
        assetgen::paint(canvas, p);
        return canvas.bytes();
    };
    EXPECT_EQ(painted("kz_logo"), painted("begin_logo"));
}

// Two names the painters cannot tell apart but by their letters (of one hash, so of one colour
// and lie, and of one prefix and ending, so of one kind) paint the same picture: nothing of a
// file name is written on a scene background, an icon, a window or a caption without words of
// its own. The middles are capitals and digits, which the pixel font draws apart and which
// spell none of the words a painter tells kinds by.
TEST_F(PlaceholderCaption, NoPictureCarriesItsFileName) {
    struct Case {
        assetgen::Kind kind;
        const char *prefix, *a, *b, *ending;
        int width, height;
    };
    const Case cases[] = {
        {assetgen::Kind::Background, "", "WTAA", "H67", "_scene", 1136, 640},
        {assetgen::Kind::Icon, "icon_item_", "Q2LA", "MM8F", "", 64, 64},
        {assetgen::Kind::Icon, "icon_skill_", "QJCA", "M5YH", "", 80, 80},
        {assetgen::Kind::Icon, "frameui_", "SIHE", "O64Z", "_mark", 40, 40},
        {assetgen::Kind::Panel, "frameui_", "SIHE", "O64Z", "_window", 400, 300},
        {assetgen::Kind::Word, "frameui_", "SIHE", "O64Z", "_word", 140, 40},
    };
    for (const auto& c : cases) {
        const std::string a = c.prefix + std::string(c.a) + c.ending,
                          b = c.prefix + std::string(c.b) + c.ending;
        ASSERT_EQ(assetgen::hashOf(a), assetgen::hashOf(b)) << a << " and " << b << " share a hash";
        auto painted = [&](const std::string& name) {
            assetgen::Picture p;
            p.name = name, p.kind = c.kind, p.width = c.width, p.height = c.height;
            assetgen::Canvas canvas(p.width, p.height);
            assetgen::paint(canvas, p);
            return canvas.bytes();
        };
        EXPECT_EQ(painted(a), painted(b)) << a << " and " << b;
    }
}

}  // namespace
