// The scene asset index (sheets to load before a scene shows) and the eager record loader
// "Data/scenes" that fills prop_scene from the index's ids.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "src/legacy/Core/KzAssetMng.hpp"
#include "src/legacy/Data/prop_scenes.hpp"
#include "src/legacy/Data/scene_assets.hpp"
#include "src/legacy/Data/scenes.hpp"
#include "tests/legacy/data2/Data2Fixture.hpp"

namespace {

using Sheets = std::vector<std::string>;

// Builds the path with the "res/" prefix that SetUp passes to register_all. The index itself
// stores paths without it ("images/scenes/..."), so these helpers only match lists read back
// through KzAssetMng, not the raw index entries.
std::string idle(int model) {
    return "res/images/actions/act_" + std::to_string(model) + "_fightbreath.plist";
}

std::string area(const std::string& name) {
    return "res/images/scenes/" + name + ".plist";
}

// The asset lists in KzAssetMng and the records in prop_scene() outlive a single test, so they are
// emptied both before and after each one. Each test therefore starts with the packaged index
// registered and no eager records loaded.
class SceneAssetsTest : public Data2Test {
protected:
    void SetUp() override {
        Data2Test::SetUp();
        // Clearing comes before registering, so the lists a test sees can only come from this
        // registration.
        KzAssetMng::clear();
        prop_scene().clear();
        KzSceneAssets::register_all(KzSceneAssets::read(), "res/");
    }
    void TearDown() override {
        KzAssetMng::clear();
        prop_scene().clear();
        Data2Test::TearDown();
    }

    // An unknown id gives a null pointer, which becomes an empty list here. A missing scene then
    // shows up as a failed comparison instead of a null dereference.
    static Sheets sheets_of(int id) {
        const Sheets* s = KzAssetMng::get_scene_asset(id);
        return s ? *s : Sheets{};
    }
};

TEST_F(SceneAssetsTest, TownsLoadNpcIdleSheetsThenTheirAreaSheet) {
    struct Town {
        int id;
        std::vector<int> models;
        const char* area;
    };
    const Town towns[] = {
        {101, {100007, 100010, 100016, 100017, 100018}, "xin_shou_cun"},
        {102, {100001, 100002, 100004}, "hua_guo_shan_1"},
        {103, {100003, 100004, 100005, 100006, 100007}, "chang_an"},
        {104, {100001, 100003, 100007, 100008, 100015}, "qu_jing"},
        {105, {100001, 100007, 100009, 100010, 100011, 100012, 100013, 100014}, "shi_tuo_ling"},
    };
    // Vector equality also checks order and length: town 102 must give exactly four sheets, the
    // idle sheets of 100001, 100002 and 100004 and then "hua_guo_shan_1".
    for (const auto& t : towns) {
        SCOPED_TRACE(t.id);
        Sheets expected;
        for (int m : t.models) expected.push_back(idle(m));
        expected.push_back(area(t.area));
        EXPECT_EQ(sheets_of(t.id), expected);
    }
}

TEST_F(SceneAssetsTest, EveryTownShowsOnlyWhatItsAssetListLoads) {
    // A town's background frames come from its area sheet and its NPC figures need the idle
    // sheets of their models; anything else is missing on screen.
    for (int town = 101; town <= 105; ++town) {
        SCOPED_TRACE(town);
        const Sheets sheets = sheets_of(town);
        const auto loads = [&sheets](const std::string& path) {
            return std::find(sheets.begin(), sheets.end(), path) != sheets.end();
        };
        const KzSceneRecord& record = prop_scenes().get(town);
        // An empty background would let the loop below pass without checking anything, hence the
        // assertion; the NPC list is guarded the same way.
        ASSERT_FALSE(record.background.empty());
        for (const auto& frame : record.background) {
            // Frames are named after their sheet: "<area>_01", "<area>_02".
            const auto cut = frame.rfind('_');
            // The cut is at the last underscore because area names contain underscores themselves:
            // "hua_guo_shan_1_01" must give "hua_guo_shan_1", not "hua".
            ASSERT_NE(cut, std::string::npos) << frame;
            EXPECT_TRUE(loads(area(frame.substr(0, cut)))) << frame;
        }
        ASSERT_FALSE(record.npc.empty());
        // The idle sheet is chosen by the NPC's kid, its model number; the id only labels a
        // failure. Two NPCs sharing a model need just one sheet.
        for (const auto& npc : record.npc) EXPECT_TRUE(loads(idle(static_cast<int>(npc.kid)))) << npc.id;
    }
}

TEST_F(SceneAssetsTest, StagesLoadTheAreaSheetOfTheirRun) {
    struct Run {
        int first, last;
        const char* area;
    };
    // Run boundaries of every group, where an off-by-one would show.
    const Run runs[] = {{10000, 10000, "che_chi_guo"},
                        {10001, 10002, "tian_wang_dian"},
                        {10003, 10003, "huodong_yaoqianshu"},
                        {10004, 10005, "shi_tuo_ling"},
                        {10006, 10006, "bi_wu"},
                        {10007, 10007, "qu_jing"},
                        {10008, 10008, "chang_an"},
                        {10110, 10112, "huo_yan_shan"},
                        {10116, 10118, "pan_si_dong_nei"},
                        {10204, 10209, "long_gong_ru_kou"},
                        {10219, 10221, "chang_an"},
                        {10313, 10321, "gao_lao_zhuang"},
                        {10334, 10342, "hua_guo_shan"},
                        {10434, 10442, "ling_xiao_dian"},
                        {10519, 10524, "che_chi_guo"},
                        {10534, 10542, "shi_tuo_ling"},
                        {20106, 20106, "liu_sha_he"},
                        {20117, 20118, "huo_yan_shan"},
                        {20126, 20126, "shi_tuo_ling"},
                        {30109, 30110, "huo_yan_shan"},
                        {30116, 30116, "pan_si_dong"},
                        {40101, 40104, "pan_si_dong_nei"},
                        {50101, 50106, "shi_tuo_ling"}};
    for (const auto& r : runs)
        for (int id = r.first; id <= r.last; ++id) EXPECT_EQ(sheets_of(id), Sheets{area(r.area)}) << id;
    // Shared lists are equal lists: 10001 and 10002, and the six stages 50101 to 50106.
    EXPECT_EQ(sheets_of(10001), sheets_of(10002));
    for (int id = 50102; id <= 50106; ++id) EXPECT_EQ(sheets_of(id), sheets_of(50101));
}

TEST_F(SceneAssetsTest, IndexCoversEveryRecordButThePlaceholder) {
    const KzSceneAssetIndex index = KzSceneAssets::read();
    ASSERT_EQ(index.size(), 231u);
    std::set<std::string> areas;
    std::set<int64_t> ids;
    for (const auto& e : index) {
        SCOPED_TRACE(e.id);
        // insert reports false for an id already seen. The is_sorted check at the end would let
        // equal neighbours through, so the two together prove strictly ascending ids.
        EXPECT_TRUE(ids.insert(e.id).second);
        // rfind with start position 0 is a prefix test. The area sheet is taken from the back
        // because a town's idle sheets come before it; in a stage's list of one, front and back
        // are the same.
        EXPECT_TRUE(e.sheets.back().rfind("images/scenes/", 0) == 0);
        areas.insert(e.sheets.back());
        // The record exists, and a stage's floor picture is the frame its area sheet holds.
        const KzSceneRecord& s = prop_scenes().get(e.id);
        if (e.id >= 10000) {
            ASSERT_EQ(e.sheets.size(), 1u);
            EXPECT_EQ("images/scenes/" + s.background.front() + ".plist", e.sheets.front());
        }
    }
    EXPECT_EQ(areas.size(), 30u);
    EXPECT_FALSE(ids.count(100));
    EXPECT_EQ(KzAssetMng::get_scene_asset(100), nullptr);
    EXPECT_EQ(KzAssetMng::get_scene_asset(99999), nullptr);
    // The index is in ascending id order, the order in which Data/scenes fills prop_scene.
    EXPECT_TRUE(
        std::is_sorted(index.begin(), index.end(), [](const auto& a, const auto& b) { return a.id < b.id; }));
}

TEST_F(SceneAssetsTest, BrokenIndexIsRefusedNamingTheField) {
    struct Case {
        const char* pointer;
        nlohmann::json replacement;  // null: remove the cell
        const char* field;
    };
    // The cases cover a missing list, an id of the wrong type, an empty sheet list and a sheet
    // that is not a string. The last one gives the third entry the id 101, which the first entry
    // already has, so it is both a duplicate and out of order.
    const Case cases[] = {{"/scenes", nullptr, "scenes"},
                          {"/scenes/0/id", "101", "scenes[0].id"},
                          {"/scenes/3/sheets", nlohmann::json::array(), "scenes[3].sheets"},
                          {"/scenes/5/sheets/0", 7, "scenes[5].sheets"},
                          {"/scenes/2/id", 101, "scenes[2].id"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pointer);
        // Each case starts from a fresh copy of the packaged document, so one case's damage does
        // not carry over into the next.
        nlohmann::json doc = packaged("scene_assets");
        const nlohmann::json::json_pointer ptr(c.pointer);
        // Null is the marker for removal, so this table cannot express a cell whose value is JSON
        // null.
        if (c.replacement.is_null())
            erase_at(doc, ptr);
        else
            doc[ptr] = c.replacement;
        overlay("scene_assets", doc);
        try {
            KzSceneAssets::read();
            // Reached only if read() accepted the broken document. An exception of another type is
            // not caught here and fails the test as well.
            ADD_FAILURE() << "accepted";
        } catch (const KzDataError& e) {
            EXPECT_EQ(e.file(), "legacy/Data/scene_assets.json");
            EXPECT_NE(e.field().find(c.field), std::string::npos) << e.what();
        }
    }
}

TEST_F(SceneAssetsTest, EagerLoaderFillsPropSceneInIndexOrderAndKeepsModules) {
    require_ex("Data/scenes");
    const KzSceneAssetIndex index = KzSceneAssets::read();
    ASSERT_EQ(prop_scene().size(), index.size());
    // Compares position by position, so a loader that stored the right records in another order
    // would fail although the sizes agree.
    for (size_t i = 0; i < index.size(); ++i) EXPECT_EQ(prop_scene().ids()[i], index[i].id);
    EXPECT_EQ(prop_scene().get(100), nullptr);
    ASSERT_NE(prop_scene().get(10000), nullptr);
    EXPECT_EQ(prop_scene().get(10000)->instance_type, 4);
    // Loading the records through the eager loader also leaves each record's own module registered
    // as loaded; a late stage is taken as the sample.
    EXPECT_TRUE(ModuleRegistry::instance().is_loaded(KzScenes::record_module(10542)));
    // prop_scenes keeps its own records and loads on its own first read.
    EXPECT_FALSE(prop_scenes().is_loaded(101));

    // It takes writes.
    KzSceneRecord changed = *prop_scene().get(102);
    changed.music = "audios/scene/other.mp3";
    // Id 102 is already present, so set replaces its record and the size still equals the index's.
    prop_scene().set(102, changed);
    EXPECT_EQ(prop_scene().get(102)->music, "audios/scene/other.mp3");
    EXPECT_EQ(prop_scene().size(), index.size());
}

TEST_F(SceneAssetsTest, EagerLoaderWithABrokenRecordLeavesPropSceneAsItWas) {
    // Record 7 is not in the index and acts as a marker: it must survive the failed load.
    prop_scene().set(7, KzSceneRecord{});
    nlohmann::json doc = packaged("scenes/scene_10401");
    doc.erase("tile");
    overlay("scenes/scene_10401", doc);
    // Drops results remembered from earlier loads, so that require_ex really reads the overlaid
    // record instead of reusing a finished load.
    ModuleRegistry::instance().forget_results();
    try {
        require_ex("Data/scenes");
        ADD_FAILURE() << "accepted";
    } catch (const KzDataError& e) {
        EXPECT_EQ(e.file(), "legacy/Data/scenes/scene_10401.json");
        EXPECT_EQ(e.field(), "tile");
    }
    // Ids such as 101 come before 10401 in the index, so a loader that stored records as it went
    // would leave more than one here. The size of 1 shows that nothing is stored unless every
    // record loads.
    EXPECT_EQ(prop_scene().size(), 1u);
    EXPECT_NE(prop_scene().get(7), nullptr);
    // A failed load must not count as done, or a later require would skip the loader and leave
    // prop_scene unfilled.
    EXPECT_FALSE(ModuleRegistry::instance().is_loaded("legacy.Data.scenes"));
}

}  // namespace
