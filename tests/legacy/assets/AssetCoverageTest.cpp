// The generated art holds every picture the shipped data names, each in a sheet the game
// loads for it: a model's action frames in the sheets the model index lists for that action,
// backgrounds in their scene's sheet, shared window frames, icons and layout textures in the
// sheet loaded at launch, and the resource list's single pictures as files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>

#include "platform/engine/base/FileUtils.hpp"
#include "platform/engine/base/Log.hpp"
#include "platform/engine/cache/SpriteFrameCache.hpp"
#include "platform/engine/label/BitmapFontLabel.hpp"
#include "platform/engine/nodes/Sprite.hpp"
#include "src/legacy/BattleField/KzBattleField.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Battle/KzCountDownLayer.hpp"
#include "src/legacy/Common/KzResourceName.hpp"
#include "src/legacy/Data/actions/KzActionAssets.hpp"
#include "src/legacy/LaunchAssets.hpp"
#include "src/legacy/Login/KzLoginFrames.hpp"
#include "src/legacy/Pvp/KzPvpView.hpp"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kData = fs::path(KZ_SOURCE_DIR) / "src/legacy/Data";
const fs::path kGenerated = fs::path(KZ_BINARY_DIR) / "generated-assets";

json readJson(const fs::path& p) {
    std::ifstream in(p);
    return json::parse(in);
}

class AssetCoverage : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(kGenerated / "assetgen-manifest.txt")) << "the build generates " << kGenerated;
        frames().reset();
    }
    void TearDown() override { frames().reset(); }
    static engine::SpriteFrameCache& frames() { return engine::SpriteFrameCache::instance(); }
    // Loads the sheets (resource names) into an emptied cache; false naming one that fails.
    ::testing::AssertionResult load(const std::vector<std::string>& sheets) {
        frames().reset();
        engine::LogCapture quiet;
        for (const auto& s : sheets)
            if (!frames().addSpriteFramesWithFile(s)) return ::testing::AssertionFailure() << "sheet " << s;
        return ::testing::AssertionSuccess();
    }
    std::vector<std::string> missing(const std::set<std::string>& names) {
        std::vector<std::string> out;
        for (const auto& n : names)
            if (!frames().getSpriteFrameByName(n)) out.push_back(n);
        return out;
    }
};

TEST_F(AssetCoverage, EveryActionFrameIsInASheetListedForItsAction) {
    const auto index = KzActionAssets::read();
    int checked = 0;
    for (const auto& [model, symbols] : index.entries) {
        const json actions = readJson(kData / "actions" / ("action_" + std::to_string(model) + ".json"));
        for (const auto& [symbol, list] : symbols) {
            std::vector<std::string> sheets;
            for (const auto& s : index.lists[list]) sheets.push_back("res/" + s);
            ASSERT_TRUE(load(sheets)) << "model " << model;
            std::set<std::string> names;
            const auto it = actions.find(std::to_string(symbol));
            if (it == actions.end()) continue;
            for (const auto& f : it->at("frames")) names.insert(f.at("name").get<std::string>());
            checked += static_cast<int>(names.size());
            EXPECT_EQ(missing(names), std::vector<std::string>{})
                << "model " << model << " action " << symbol;
        }
    }
    EXPECT_GT(checked, 1000);
}

TEST_F(AssetCoverage, EverySceneSheetLoadsAndHoldsItsBackgrounds) {
    std::vector<std::string> sheets;
    const json index = readJson(kData / "scene_assets.json");
    for (const auto& scene : index.at("scenes"))
        for (const auto& s : scene.at("sheets")) sheets.push_back("res/" + s.get<std::string>());
    ASSERT_GT(sheets.size(), 20u);
    ASSERT_TRUE(load(sheets));
    std::set<std::string> backgrounds;
    for (const auto& file : fs::directory_iterator(kData / "scenes")) {
        const json scene = readJson(file.path());
        for (const auto& b : scene.value("background", json::array()))
            backgrounds.insert(b.get<std::string>());
    }
    ASSERT_FALSE(backgrounds.empty());
    // A scene's backgrounds need the scene sheets of the whole index: some are named by
    // piece ("pan_si_dong_01" in pan_si_dong), none outside it.
    EXPECT_EQ(missing(backgrounds), std::vector<std::string>{});
}

TEST_F(AssetCoverage, SharedFramesIconsAndLayoutTexturesAreInTheLaunchSheets) {
    std::vector<std::string> launch;
    for (const auto& a : LaunchAssets::list()) launch.push_back("res/images/" + a.frames);
    ASSERT_TRUE(load(launch));
    std::set<std::string> names(KzResourceName::FRAME_1.begin(), KzResourceName::FRAME_1.end());
    for (const auto* pieces : {&KzResourceName::BUTTONBG_1, &KzResourceName::BUTTONBG_3})
        names.insert(pieces->begin(), pieces->end());
    for (const auto* strip :
         {&KzResourceName::FRAME_DARK, &KzResourceName::DARK_LINE, &KzResourceName::GOLD_LINE}) {
        names.insert(strip->centre);
        names.insert(strip->left);
        if (strip->right) names.insert(*strip->right);
    }
    for (const char* set : {"BORN_EFFECT1", "BORN_EFFECT2", "BORN_EFFECT3", "DEAD_EFFECT",
                            "ENTER_EXITER_EFFECT", "ARROWS_EFFECT"}) {
        const auto* frames = KzResourceName::animation_by_name(set);
        ASSERT_NE(frames, nullptr) << set;
        names.insert(frames->frames.begin(), frames->frames.end());
    }
    for (const char* one :
         {KzResourceName::COPYSCENE_CLOSE, KzResourceName::BUTTON,         KzResourceName::RED_BUTTON,
          KzResourceName::SQUARE_BUTTON,   KzResourceName::CHENGSE_BUTTON, KzResourceName::HP,
          KzResourceName::HP_BAR,          KzResourceName::SHADOW,         KzResourceName::SHADOW_OWN,
          KzResourceName::PAD_NORMAL,      KzResourceName::PAD_BG,         KzResourceName::PAD_CENTER,
          KzResourceName::TASK_DONE,       KzResourceName::TASKING,        KzResourceName::TASK_HAS,
          KzResourceName::TEAM_LOGO,       KzResourceName::WAIT_SPINNER,   KzLoginFrames::LOGINBG_BG,
          KzLoginFrames::SERVER_BG,        KzLoginFrames::SETTING_BG,      KzLoginFrames::CREATEROLE_YUANJI})
        names.insert(one);
    for (const auto* loop : {&KzResourceName::EXITER_LOOP, &KzResourceName::CLICK_LOOP})
        names.insert(loop->frames.begin(), loop->frames.end());
    names.insert(KzLoginFrames::SERVER_ROLE.begin(), KzLoginFrames::SERVER_ROLE.end());
    const json icons = readJson(kData / "prop_skill_icons.json");
    for (const auto& [job, bySkill] : icons.items())
        for (const auto& [skill, frame] : bySkill.items()) names.insert(frame.get<std::string>());
    std::function<void(const json&)> walk = [&](const json& r) {
        if (!r.is_object()) return;
        for (const char* key : {"texture", "selectedTexture"})
            if (r.contains(key)) names.insert(r.at(key).get<std::string>());
        for (const auto& c : r.value("children", json::array())) walk(c);
    };
    // A layout file holds its record tree under "root".
    for (const auto& file : fs::directory_iterator(kData / "layouts")) walk(readJson(file.path()).at("root"));
    for (int count = 0; count <= 3; ++count) names.insert(KzCountDownLayer::frame_for(count));
    EXPECT_GT(names.size(), 60u);
    EXPECT_EQ(missing(names), std::vector<std::string>{});
}

TEST_F(AssetCoverage, TheWorldMapSheetHoldsThePictureAndEveryCitysButton) {
    ASSERT_TRUE(load({"res/images/worldmap/worldmap.plist"}));
    std::set<std::string> names{"worldmap"};
    const json cities = readJson(kData / "prop_world_map.json");
    for (const auto& [row, city] : cities.items()) names.insert(city.at("IconName").get<std::string>());
    EXPECT_EQ(names.size(), 6u);
    EXPECT_EQ(missing(names), std::vector<std::string>{});
}

TEST_F(AssetCoverage, ResourceListPicturesExist) {
    int n = 0;
    const json resources = readJson(kData / "prop_resource.json");
    for (const auto& [path, wanted] : resources.items()) {
        if (!(path.ends_with(".png") || path.ends_with(".jpg"))) continue;
        ++n;
        EXPECT_FALSE(engine::FileUtils::instance().findFile(path).empty()) << path;
    }
    EXPECT_GT(n, 0);
}

// The game layer's code names pictures of its own: every frame it hands to a frame-taking
// call is in the sheets loaded at launch (or a shipped sheet), every sheet it names loads,
// and every picture file it names exists.
TEST_F(AssetCoverage, PicturesTheCodeNamesExist) {
    static const std::regex frameCall(
        R"re((?:"plist",|frame_sprite\(|frame_kz_sprite\(|add_sprite\(|set_sprite_from_frame_name\(|get_sprite_frame_by_name\()\s*"([a-z][a-z0-9_]*)"(\s*\+\s*std::to_string)?)re");
    static const std::regex fileLiteral(R"re("([a-z][a-z0-9_]*/[a-z0-9_/]*\.(plist|png|jpg))")re");
    std::set<std::string> frameNames, sheets, pictures;
    for (const auto& file : fs::recursive_directory_iterator(fs::path(KZ_SOURCE_DIR) / "src/legacy")) {
        if (file.path().extension() != ".cpp" && file.path().extension() != ".hpp") continue;
        std::ifstream in(file.path());
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (std::sregex_iterator it(text.begin(), text.end(), frameCall), end; it != end; ++it) {
            const std::string name = (*it)[1].str();
            if (name.back() != '_' && !(*it)[2].matched) {
                frameNames.insert(name);
                continue;
            }
            // A name the code numbers ("vip_level_" + digit, "frameui_day" + digit).
            frameNames.insert(name + "0");
            frameNames.insert(name + "9");
        }
        for (std::sregex_iterator it(text.begin(), text.end(), fileLiteral), end; it != end; ++it) {
            const std::string path =
                (*it)[1].str().rfind("res/", 0) == 0 ? (*it)[1].str() : "res/images/" + (*it)[1].str();
            ((*it)[2].str() == "plist" ? sheets : pictures).insert(path);
        }
    }
    ASSERT_GT(frameNames.size(), 40u);
    ASSERT_GT(sheets.size(), 10u);
    for (const auto& sheet : sheets) EXPECT_TRUE(load({sheet})) << sheet;
    // A frame is in the launch sheets or in a sheet the code loads.
    std::vector<std::string> loaded(sheets.begin(), sheets.end());
    for (const auto& a : LaunchAssets::list()) loaded.push_back("res/images/" + a.frames);
    ASSERT_TRUE(load(loaded));
    EXPECT_EQ(missing(frameNames), std::vector<std::string>{});
    // A name put together before the frame call: the PvP cards' class portraits.
    for (int job = 1; job <= 3; ++job)
        EXPECT_EQ(KzPvpView::portrait_frame(job), "pk_pvp_job" + std::to_string(job));
    for (const auto& picture : pictures)
        EXPECT_FALSE(engine::FileUtils::instance().findFile(picture).empty()) << picture;
}

// The battle's damage numbers are drawn in their bitmap fonts: each font loads, with a glyph
// picture for every character the numbers show, and the game's label takes the font itself
// rather than its stand-in in the default font.
TEST_F(AssetCoverage, DamageNumberFontsHoldEveryCharacterTheirLabelsDraw) {
    struct Case {
        std::string font, text;
        size_t glyphs;
    };
    const std::vector<Case> table = {
        {KzBattleField::NORMAL_NUMBER_FONT, "-1234567890", 11},
        {KzBattleField::CRITICAL_NUMBER_FONT, "爆击-9876543210", 13},
    };
    for (const auto& [font, text, glyphs] : table) {
        engine::LogCapture log;
        auto label = engine::BitmapFontLabel::create(text, font);
        ASSERT_NE(label, nullptr) << font << ": " << log.lines().back();
        for (const auto& glyph : label->glyphNodes()) {
            ASSERT_NE(glyph->getSpriteFrame(), nullptr) << font << " lacks \"" << glyph->getName() << "\"";
            EXPECT_GT(glyph->getTextureRect().size.width, 4) << font << " " << glyph->getName();
        }
        EXPECT_EQ(label->glyphNodes().size(), glyphs);
        EXPECT_FALSE(log.contains("BitmapFontLabel")) << font;
        KzLabelBMFont game_label(text, font);
        EXPECT_NE(dynamic_cast<engine::BitmapFontLabel*>(game_label.core_.get()), nullptr) << font;
    }
}

// The VIP bar stretches its track with the fill inside it: the fill must be as wide as the
// track, and fit inside its rim, for a share of the fill to read as that share of the bar.
TEST_F(AssetCoverage, TheVipBarsFillSpansItsTrack) {
    std::vector<std::string> launch;
    for (const auto& a : LaunchAssets::list()) launch.push_back("res/images/" + a.frames);
    ASSERT_TRUE(load(launch));
    const auto track = frames().getSpriteFrameByName("frameui_press_bg");
    const auto fill = frames().getSpriteFrameByName("frameui_press_center");
    ASSERT_TRUE(track && fill);
    EXPECT_EQ(fill->getOriginalSize().width, track->getOriginalSize().width);
    // The fill stands 3 points above the track's lower edge (KzVipProcess).
    EXPECT_LE(fill->getOriginalSize().height + 6, track->getOriginalSize().height);
}

}  // namespace

// Frames drawn with what they frame: the cell behind an item icon fits the slots the mail, the
// bag and the treasure ring lay 80 apart and holds a 64-point icon; the marks moved onto a
// chosen cell, row or card (the shop's goods, the VIP window's gifts, the nearby players' rows
// and the forge's equipment, the team list's and the invite window's cards, each frame of
// that marker) leave its middle showing.
TEST_F(AssetCoverage, CellFramesFitTheirSlotsAndSelectionFramesAreHollow) {
    std::vector<std::string> launch;
    for (const auto& a : LaunchAssets::list()) launch.push_back("res/images/" + a.frames);
    ASSERT_TRUE(load(launch));
    const auto cell = frames().getSpriteFrameByName("ui_gzbg.png");
    ASSERT_TRUE(cell);
    EXPECT_LT(cell->getOriginalSize().width, 80);
    EXPECT_LT(cell->getOriginalSize().height, 80);
    EXPECT_GE(cell->getOriginalSize().width, 64);
    for (const char* mark : {"frameui_goods_selected", "ui_gzselect.png", "frameui_item_selected",
                             "topeffect_jymw_selec_0", "topeffect_jymw_selec_1", "topeffect_jymw_selec_2"}) {
        const auto frame = frames().getSpriteFrameByName(mark);
        ASSERT_TRUE(frame) << mark;
        ASSERT_FALSE(frame->isRotated()) << mark;
        const auto& r = frame->getRect();
        const auto alpha = [&](double x, double y) {
            return frame->getTexture()->pixelAt(int(r.origin.x + x), int(r.origin.y + y)) & 0xFF;
        };
        EXPECT_EQ(alpha(r.size.width / 2, r.size.height / 2), 0u) << mark << " hides the cell it marks";
        EXPECT_EQ(alpha(r.size.width / 3, r.size.height / 2), 0u) << mark;
        EXPECT_GT(alpha(0, r.size.height / 2), 0u) << mark << " has a rim";
    }
}

// The title plate is put together from its stretched middle, its side, the strip laid along its
// top and bottom edges and the corner beside each strip's end: the strips and corners are thin
// edges, so that on the lowest plate the windows build (30 points) they leave the title's middle
// clear, and a corner stays on the side it caps instead of standing beside the plate as a box.
TEST_F(AssetCoverage, TitlePlateEdgesAreThinAndItsCornersStayOnItsSide) {
    std::vector<std::string> launch;
    for (const auto& a : LaunchAssets::list()) launch.push_back("res/images/" + a.frames);
    ASSERT_TRUE(load(launch));
    const auto& set = KzResourceName::BUTTONBG_1;
    ASSERT_EQ(set.size(), 4u);
    const auto size = [&](const std::string& name) {
        const auto frame = frames().getSpriteFrameByName(name);
        EXPECT_TRUE(frame) << name;
        return frame ? frame->getOriginalSize() : engine::Size{};
    };
    const auto side = size(set[1]), strip = size(set[2]), corner = size(set[3]);
    constexpr double LOWEST_PLATE = 30;
    EXPECT_LE(2 * strip.height, LOWEST_PLATE / 2) << set[2];
    EXPECT_LE(corner.height, strip.height) << set[3];
    EXPECT_LE(corner.width, side.width) << set[3];
}
