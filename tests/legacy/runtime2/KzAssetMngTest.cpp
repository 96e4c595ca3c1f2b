/*
 * Queries the index that maps an action kind and its symbols, or a scene, to the files they need.
 * The index is static, so the fixture clears it, fills in two kinds and clears it again after each
 * case. Action queries answer with a set that merges the files of the symbols asked for, while a
 * scene query answers with a pointer to its list, or null if there is none.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/base/Log.hpp"
#include "src/legacy/Core/KzAssetMng.hpp"

namespace {

constexpr int IDLE = 100;
constexpr int WALK = 101;
constexpr int ATTACK = 102;

const std::string kRoot = "res/images/actions/";

struct AssetMngFixture : ::testing::Test {
    void SetUp() override {
        KzAssetMng::clear();
        // Two actions share a sheet: a union must hold it once.
        KzAssetMng::add_action_asset(1, {{IDLE, {kRoot + "act_1_a.plist", kRoot + "act_1_shared.plist"}},
                                         {WALK, {kRoot + "act_1_shared.plist", kRoot + "act_1_b.plist"}},
                                         {ATTACK, {kRoot + "act_1_c.plist"}}});
        KzAssetMng::add_action_asset(2, {{IDLE, {kRoot + "act_2_a.plist"}}});
    }
    // The index outlives the fixture, so entries left here would be seen by other tests in the
    // same process.
    void TearDown() override { KzAssetMng::clear(); }
};

TEST_F(AssetMngFixture, ActionAssetsAreTheUnionOfTheAskedSymbols) {
    using Set = KzAssetMng::AssetSet;
    struct Case {
        const char* what;
        KzAssetMng::AssetSet answer;
        Set expected;
    };
    // Idle and walk name four paths, and the shared sheet leaves three. Giving no symbols means
    // every action of the kind, also for kind 2 with its empty list, and an unknown kind gives an
    // empty set.
    const Case cases[] = {
        {"idle and walk",
         KzAssetMng::get_action_asset(1, IDLE, WALK),
         {kRoot + "act_1_a.plist", kRoot + "act_1_shared.plist", kRoot + "act_1_b.plist"}},
        {"one symbol", KzAssetMng::get_action_asset(1, ATTACK), {kRoot + "act_1_c.plist"}},
        {"no symbol: every action",
         KzAssetMng::get_action_asset(1),
         {kRoot + "act_1_a.plist", kRoot + "act_1_shared.plist", kRoot + "act_1_b.plist",
          kRoot + "act_1_c.plist"}},
        {"several kinds",
         KzAssetMng::get_action_assets({{1, {WALK}}, {2, {}}}),
         {kRoot + "act_1_shared.plist", kRoot + "act_1_b.plist", kRoot + "act_2_a.plist"}},
        {"kind not indexed", KzAssetMng::get_action_asset(77, IDLE), {}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.answer, c.expected) << c.what;
}

TEST_F(AssetMngFixture, MissingSymbolTracesAndAddsNothing) {
    engine::LogCapture logs;
    // A symbol the kind does not have is traced and skipped; the files of the valid symbol are
    // still returned.
    const auto paths = KzAssetMng::get_action_asset(2, IDLE, 999);
    EXPECT_EQ(paths, KzAssetMng::AssetSet{kRoot + "act_2_a.plist"});
    EXPECT_TRUE(logs.contains("[KzAssetMng] kid:2 symbol:999")) << testing::PrintToString(logs.lines());
}

TEST_F(AssetMngFixture, LaterAddReplacesTheEntry) {
    KzAssetMng::add_action_asset(2, {{WALK, {kRoot + "act_2_new.plist"}}});
    // The later add replaces the whole kind and does not merge symbols: asking for every action no
    // longer finds the idle sheet added in SetUp.
    EXPECT_EQ(KzAssetMng::get_action_asset(2), KzAssetMng::AssetSet{kRoot + "act_2_new.plist"});

    EXPECT_EQ(KzAssetMng::get_scene_asset(101), nullptr);
    KzAssetMng::add_scene_asset(
        101, {"res/images/map/town_101.plist", "res/images/actions/act_90_fightbreath.plist"});
    const std::vector<std::string>* first = KzAssetMng::get_scene_asset(101);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->size(), 2u);
    KzAssetMng::add_scene_asset(101, {"res/images/map/town_101b.plist"});
    // Looked up again instead of going through the earlier pointer, because the second add
    // replaced the list it was taken from.
    EXPECT_EQ(*KzAssetMng::get_scene_asset(101), std::vector<std::string>{"res/images/map/town_101b.plist"});
}

}  // namespace
