// Boot loading of the module order: every module of the order whose code is in the tree is
// filed under its order name and loaded, and the boot log names only modules without code.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/base/FileUtils.hpp"
#include "platform/engine/base/Log.hpp"
#include "src/legacy/Controller.hpp"
#include "src/legacy/Data/KzIdConst.hpp"
#include "src/legacy/KzCache.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "tests/legacy/session/SessionFixture.hpp"

namespace session_test {
namespace {

namespace fs = std::filesystem;

// The modules of the order whose code exists and which must load at boot.
const std::vector<std::string>& expected_loaded() {
    static const std::vector<std::string> list{
        "Misc/KzBit32",
        "KzResmng",
        "GlobalDefine",
        "Core/KzEvent",
        "Core/Log",
        "Core/KzSynthesizer",
        "Core/KzEventDispatcher",
        "Core/ListenerDelegate",
        "Core/KzArrayList",
        "Core/KzTask",
        "Core/KzTaskFlow",
        "Core/KzAssetMng",
        "Core/KzAssetLoader",
        "Locale/zh_CN/KzStr",
        "Data/define_ai",
        "Data/define_athletic",
        "Data/define_banquet",
        "Data/define_ik",
        "Data/define_monster",
        "Data/define_mon_partner",
        "Data/define_item",
        "Data/define_quest",
        "Data/define_battle",
        "Data/define_special_ai",
        "Data/define_stove",
        "Data/define_store",
        "Data/define_open",
        "Data/prop_open",
        "Data/prop_athletic",
        "Data/prop_resource",
        "Data/prop_ai",
        "Data/prop_normal_ai_tree",
        "Data/prop_boss_ai_tree2",
        "Data/prop_world_boss_ai_tree1",
        "Data/prop_world_boss_ai_tree2",
        "Data/prop_ai_attack_rate",
        "Data/prop_dramas",
        "Data/prop_npc",
        "Data/prop_monster",
        "Data/prop_mon_partner",
        "Data/prop_partner_data",
        "Data/prop_item",
        "Data/prop_store",
        "Data/prop_store_rre",
        "Data/prop_protect",
        "Data/prop_quest",
        "Data/prop_daily_task",
        "Data/prop_strengthen",
        "Data/prop_part_rate",
        "Data/prop_stage",
        "Data/prop_scenes",
        "Data/prop_special_ai",
        "Data/prop_skill",
        "Data/prop_stage_close",
        "Data/prop_destiny",
        "Data/prop_destiny_prac",
        "Data/prop_world_map",
        "Data/prop_vip",
        "Data/prop_practice",
        "Data/prop_stove_engrave",
        "Data/prop_stone_cost",
        "Data/prop_banquet",
        "Data/prop_gold_peach",
        "Data/prop_pk_level",
        "Data/prop_activity_level",
        "Data/prop_activity_pay",
        "Data/prop_scene_overview",
        "Data/scene_assets",
        "Data/ui/prop_ui_map",
        "Data/prop_shader",
        "Data/prop_action_overview",
        "Data/prop_first_battle",
        "Data/prop_money_tree",
        "Data/prop_xinmo",
        "Data/prop_test",
        "Data/prop_brother",
        "Common/KzResourceName",
        "Common/KzResourcePath",
        "Common/KzResourceUtil",
        "Common/KzColor",
        "Misc/KzUtil",
        "Misc/KzTileUtil",
        "Findway/KzFindPath",
        "KzCache",
        "Misc/KzLoadDelay",
        "Audio/KzAudioMng",
        "Timer/KzTimerMng",
        "Layout/UICreator",
        "Misc/KzNode",
        "Layer/KzLayer",
        "Misc/KzSprite",
        "Misc/KzSpriteBatchNode",
        "Misc/KzLabelTTF",
        "Misc/KzButton",
        "Misc/KzTextFieldTTF",
        "Misc/KzAlert",
        "Misc/KzProcessTimer",
        "Misc/KzClippingNode",
        "Misc/KzTagBar",
        "Misc/KzBitmapFont",
        "Misc/KzCursorTextField",
        "Misc/KzScale9Sprite",
        "Layer/KzLayerColor",
        "Layer/KzLayerView",
        "Layer/KzLayerTips",
        "Layer/KzLayerTop",
        "Layer/KzLayerMng",
        "Layer/KzLayerNotify",
        "Editor/KzUIEditor",
        "Editor/KzUIEditorView",
        "Misc/KzChatText",
        "Misc/KzLoadImage",
        "Model/KzPlayerModel",
        "Model/KzAttackerModel",
        "Shader/KzShaderMng",
        "Network/KzNetHandler",
        "Network/KzCenterNetHandler",
        "Network/KzNetwork",
        "DayReward/KzDayRewardController",
        "Count/KzCountMng",
        "AI/KzAI",
        "AI/KzAIBaseNode",
        "AI/KzAIControlNode",
        "AI/KzAIActionNode",
        "AI/KzAIConditionNode",
        "AI/KzAIDecoratorNode",
        "AI/KzAINodeMng",
        "AI/KzAIConfig",
        "Battle/KzBattleUtil",
        "Battle/KzBattleLayout",
        "Battle/KzBattleLoadDelay",
        "Battle/KzBattleResponseTracker",
        "Battle/KzBattleSkillType",
        "Battle/KzBattleRoleState",
        "Battle/KzBattleRoleType",
        "Battle/KzBattleSymbol",
        "Battle/KzBattleEvent",
        "Battle/KzBattleDriver",
        "Battle/KzBattleTimeline",
        "Battle/KzBattleAnimationMng",
        "Battle/KzBattleGamepad",
        "Battle/KzBattleMap",
        "Battle/KzBattleCollisionMng",
        "Battle/KzBattleCommandMng",
        "Battle/KzBattleSkillMng",
        "Battle/KzBattleSender",
        "Battle/KzBattleElement",
        "Battle/KzBattleRole",
        "Battle/KzBattleSkill",
        "Battle/KzBattleRepeatSkill",
        "Battle/KzBattleTimer",
        "Battle/KzCountDownLayer",
        "Data/action_skill_class",
        "Data/action_assets",
        "Data/layouts",
        "Data/layout_custom_classes",
        "Player/KzPlayerMng",
        "Player/KzDispacher",
        "Annouce/KzAnnouceController",
        "Annouce/KzAnnouceView",
        "Assist/KzAssistConfig",
        "Assist/KzAssistView",
        "Battle/KzBattleController",
        "Battle/KzBattleScene",
        "BattleField/KzBattleField",
        "BattleField/KzBattleFieldEvent",
        "BattleField/KzBattleFieldMng",
        "BattleField/KzBattleFieldModel",
        "BattleField/KzBattleFieldState",
        "BattleField/KzBattleFieldTask",
        "BattleField/KzBattleFieldType",
        "GameChat/KzChatController",
        "GameChat/KzDelayMsgController",
        "GameChat/KzRollAnnountView",
        "Layer/KzLayerMap",
        "Login/KzCreateRoleLayer",
        "Login/KzLoginController",
        "Login/KzSceneLogin",
        "Login/KzSceneRole",
        "Login/KzSelectRoleLayer",
        "Player/KzGamepad",
        "Player/KzNpc",
        "Player/KzNpcPosVo",
        "Player/KzPlayer",
        "Push/KzPushSettingController",
        "Quest/KzQuestController",
        "Scene/KzExiter",
        "Scene/KzScene",
        "Scene/KzSceneController",
        "Scene/KzSceneGame",
        "Scene/KzSceneMng",
        "SysSetting/KzSettingView",
        "SysSetting/KzVolumeSetting",
        "Update/KzDownResourceController",
        "Update/KzUpdateController",
        "Update/KzUpdateHandler",
        "WorldMap/KzWorldMapController",
        "WorldMap/KzWorldMapView",
    };
    return list;
}

// Modules whose code is in the tree but still being completed; each may or may not be filed yet.
const std::set<std::string>& unfinished() {
    static const std::set<std::string> set{
        "Layout/UIControlEvent",  "Layout/UILayoutMng",  "Layout/UIControlAlign", "Layout/UIControlStyle",
        "Layout/UIControl",       "Layout/UIButton",     "Layout/UICheckBox",     "Layout/UIImage",
        "Layout/UILayer",         "Layout/UILayerColor", "Layout/UIStage",        "Layout/UIBatch",
        "Layout/UIProgressTimer", "Layout/UILabel",      "Layout/UILabelBMFont",  "Layout/UILabelTTF",
        "Layout/UIScale9",
    };
    return set;
}

// Whether the tree holds code for the order path: its class files, or for a data module its table.
bool has_code(const std::string& path) {
    const fs::path base = fs::path(KZ_SOURCE_DIR) / "src" / "legacy" / path;
    for (const char* ext : {".cpp", ".hpp", ".json"})
        if (fs::exists(base.string() + ext)) return true;
    return false;
}

// The paths the boot log line names as not built.
std::vector<std::string> logged_missing(const engine::LogCapture& log) {
    std::vector<std::string> out;
    for (const auto& line : log.lines()) {
        const auto colon = line.find("not built:");
        if (colon == std::string::npos) continue;
        std::istringstream words(line.substr(colon + std::string("not built:").size()));
        for (std::string w; words >> w;) out.push_back(w);
    }
    return out;
}

// Boots the way the launcher does: the compatibility layer, which loads the boot module, which
// loads the order. Stored settings go to a private writable folder.
class ModuleOrderTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        dir_ = fs::temp_directory_path() / ("kz_module_order_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        previous_ = engine::FileUtils::instance().writablePath();
        engine::FileUtils::instance().setWritablePath(dir_.string() + "/");
        LegacyCompat::unload();
        ModuleRegistry::instance().forget_results();
        KzIdConst::clear();
    }
    void TearDown() override {
        LegacyCompat::unload();
        ModuleRegistry::instance().forget_results();
        KzIdConst::clear();
        KzCache::init_module();
        engine::FileUtils::instance().setWritablePath(previous_);
        fs::remove_all(dir_);
        SessionTest::TearDown();
    }

    fs::path dir_;
    std::string previous_;
};

TEST_F(ModuleOrderTest, EveryBuiltModuleOfTheOrderLoadsAndTheLogNamesOnlyModulesWithoutCode) {
    const auto& order = Controller::MODULE_ORDER();
    const std::set<std::string> in_order(order.begin(), order.end());
    const std::set<std::string> expected(expected_loaded().begin(), expected_loaded().end());
    for (const auto& path : expected) EXPECT_TRUE(in_order.count(path)) << path << " is not in the order";

    engine::LogCapture log;
    LegacyCompat::load();

    auto& registry = ModuleRegistry::instance();
    for (const auto& path : expected)
        EXPECT_TRUE(registry.is_loaded(ModuleRegistry::module_name(path))) << path << " did not load";

    const auto logged = logged_missing(log);
    EXPECT_EQ(logged, Controller::missing_modules());
    for (const auto& path : logged) {
        EXPECT_FALSE(expected.count(path)) << path << " is built but logged as not built";
        // A module with code that is neither expected nor still being completed was left unfiled.
        if (!unfinished().count(path)) {
            EXPECT_FALSE(has_code(path)) << path << " has code but is not filed";
        }
    }
    // A built module of the order appears in one of the two lists above.
    for (const auto& path : order)
        if (has_code(path) && !unfinished().count(path)) {
            EXPECT_TRUE(expected.count(path)) << path << " has code but is not among the expected modules";
        }
}

TEST_F(ModuleOrderTest, LoadingRunsTheModulesOwnInitialisation) {
    KzCache::add_cache(std::string("res/images/other.png"));
    LegacyCompat::load();

    // The release set is back to the six login and loading pictures it starts with.
    EXPECT_EQ(KzCache::release_set().size(), 6u);
    EXPECT_FALSE(KzCache::release_set().count("res/images/other.png"));
    // The daily-rewards controller brings its two tables with it.
    auto& registry = ModuleRegistry::instance();
    EXPECT_TRUE(registry.is_loaded("legacy.Data.prop_buy_gold"));
    EXPECT_TRUE(registry.is_loaded("legacy.Data.prop_report"));
}

}  // namespace
}  // namespace session_test
