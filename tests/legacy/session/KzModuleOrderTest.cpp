// Boot loading of the module order: every module of the order is filed under its order name
// and loaded, and a module of the order that is missing stops the boot.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/base/FileUtils.hpp"
#include "platform/engine/base/Log.hpp"
#include "platform/engine/core/Director.hpp"
#include "platform/engine/core/TestDriver.hpp"
#include "src/korin/sdk/ChannelSdk.hpp"
#include "src/legacy/Controller.hpp"
#include "src/legacy/Data/KzIdConst.hpp"
#include "src/legacy/KzCache.hpp"
#include "src/legacy/Layout/UILayoutMng.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/Login/KzSceneLogin.hpp"
#include "src/legacy/Main.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Scene/KzSceneMng.hpp"
#include "src/legacy/Update/KzUpdateController.hpp"
#include "src/system/login/BootFailure.hpp"
#include "src/system/login/GameLayerStart.hpp"
#include "tests/legacy/session/SessionFixture.hpp"

namespace session_test {
namespace {

namespace fs = std::filesystem;

// The modules of the order whose code exists and which must load at boot.
const std::vector<std::string>& expected_loaded() {
    // The list is built on the first call and then shared, so begin() and end() may come from two
    // separate calls and still belong to the same vector. Its sequence is not the loading
    // sequence: Data/define_skill stands near the end here but among the first thirty modules in
    // listed_order(). The test that reads it turns it into a set, so a repeated path such as
    // Vip/KzBuyCopyView counts once. A module newly added to the order needs an entry here too,
    // unless its path begins with Layout/.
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
        "Network/KzNetMsg",
        "Network/KzNetHandler",
        "Network/KzCenterNetHandler",
        "Network/KzNetwork",
        "rpc/loader/clt_load_proto",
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
        "BattleField/KzBattleFieldDrama",
        "BattleField/KzBattleField",
        "BattleField/KzBattleFieldLogic",
        "BattleField/KzBattleFieldForPass",
        "Copy/KzBattlePassView",
        "Copy/KzBattleFailView",
        "BattleField/KzBattleFieldForFirst",
        "BattleField/KzBattleFieldForAct",
        "BattleField/KzBattleFieldForDefend",
        "BattleField/KzBattleFieldForDevil",
        "BattleField/KzBattleFieldForMoneyTree",
        "BattleField/KzBattleFieldForAthletics",
        "BattleField/KzBattleFieldForPK",
        "BattleField/KzBattleFieldForQujing",
        "BattleField/KzBattleFieldForPVP",
        "BattleField/KzBattleFieldEvent",
        "BattleField/KzBattleFieldMng",
        "BattleField/KzBattleRule",
        "BattleField/KzBattleRuleForAssist",
        "BattleField/KzBattleRuleForTeam",
        "BattleField/KzBattleFieldModel",
        "BattleField/KzBattleFieldState",
        "BattleField/KzBattleFieldTask",
        "BattleField/KzBattleFieldType",
        "GameChat/KzChatController",
        "GameChat/KzDelayMsgController",
        "GameChat/KzRollAnnountView",
        "GameChat/KzChatView",
        "Friend/KzAddDialog",
        "Friend/KzFriend",
        "Friend/KzFriendModel",
        "Friend/KzFriendList",
        "Friend/KzFriendView",
        "Friend/KzFriendController",
        "Friend/KzNearbyFriendView",
        "Friend/KzNearbyFriendController",
        "Mail/KzMailModel",
        "Mail/KzMailList",
        "Mail/KzMailSystemView",
        "Mail/KzMailView",
        "Mail/KzMailController",
        "Gm/KzGmView",
        "Gm/KzGmController",
        "Mutual/KzMutualController",
        "Mutual/KzMutualView",
        "Interaction/KzInteractionView",
        "Interaction/KzInteractionController",
        "Team/KzTeamController",
        "Team/KzTeamListView",
        "Activity/KzActivityController",
        "Activity/KzNorMalActivityView",
        "Qujing/KzQujingMng",
        "Qujing/KzHusongView",
        "Qujing/KzQujingView",
        "Qujing/KzQujingController",
        "Hud/KzLayerMap",
        "Hud/KzLayerUI",
        "Hud/KzUIConfig",
        "Hud/KzLayerUpgradeTips",
        "Hud/KzFigureHeadInfo",
        "Layer/KzLayerStart",
        "Layer/KzLayerBegin",
        "Misc/KzTipsView",
        "NewGuide/prop_system_open",
        "NewGuide/KzNewGuideController",
        "NewGuide/KzOpenController",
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
        "Copy/KzBattleCopyView",
        "Copy/KzCopyViewTips",
        "Copy/KzEliteCopyView",
        "Vip/KzBuyCopyView",
        "Hook/KzHookModel",
        "Hook/KzHookView",
        "Hook/KzHookController",
        "Practice/KzPracticeView",
        "Practice/KzPracticeController",
        "Quest/KzQuestController",
        "Quest/KzQuestView",
        "Quest/KzNpcView",
        "Quest/KzDailyQuestView",
        "Quest/KzDailyQuestController",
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
        "Figure/KzFigureView",
        "Figure/KzBagView",
        "Figure/KzPartnerView",
        "Figure/KzAtrrView",
        "Figure/KzGSView",
        "Figure/KzInviteView",
        "Figure/KzFigureController",
        "Dress/KzDressModel",
        "Dress/KzDressController",
        "Dress/KzDressView",
        "BattleAssist/KzBattleAssistView",
        "BattleAssist/KzBattleAssistController",
        "Brother/KzBrotherController",
        "Brother/KzBrotherView",
        "Stove/KzStoveMng",
        "Stove/KzStoveController",
        "Stove/KzStoveView",
        "Stove/KzStoveStrengthenView",
        "Stove/KzInlayView",
        "Stove/KzEngraveView",
        "Figure/KzOtherFigureView",
        "Skill/KzSkillInfo",
        "Skill/KzSkillInfoModel",
        "Skill/KzSkillView",
        "Skill/KzSkillController",
        "Shop/KzShopMng",
        "Shop/KzShopController",
        "Destiny/KzDestiny",
        "Destiny/KzDestinyVo",
        "Destiny/KzDestinyMng",
        "Destiny/KzDestinyController",
        "Destiny/KzDestinyShopView",
        "Destiny/KzDestinyView",
        "Rank/KzRankModel",
        "Rank/KzRankView",
        "Rank/KzRankController",
        "Athletic/KzAthleticModel",
        "Athletic/KzAthleticController",
        "Athletic/KzAthleticView",
        "Athletic/KzAthleticDefine",
        "Pvp/KzPvpRewardView",
        "Pvp/KzPvpController",
        "Guild/KzGuildController",
        "Guild/KzGuildListView",
        "Shop/KzShopView",
        "Vip/KzBuyPowerView",
        "Vip/KzBuyCopyView",
        "Vip/KzVipController",
        "Vip/KzVipPageConfig",
        "Vip/KzVipView",
        "VipTreasure/KzVipTreasureModel",
        "VipTreasure/KzVipTreasureView",
        "VipTreasure/KzVipTreasureController",
        "Data/define_skill",
        "GameChat/KzUIChatView",
        "Model/KzSkillModel",
        "BattleField/KzBattleFieldForWorldBoss",
        "Player/KzActions",
    };
    return list;
}

// Boots the way the launcher does: the compatibility layer, which loads the boot module, which
// loads the order. Stored settings go to a private writable folder.
class ModuleOrderTest : public SessionTest {
protected:
    // The base fixture is set up first and the process-wide state is changed afterwards; TearDown
    // undoes this in the opposite direction. At the end nothing counts as loaded, so whatever a
    // test finds in the registry was put there by its own load.
    void SetUp() override {
        SessionTest::SetUp();
        // The process id in the folder name keeps test processes that run at the same time out of
        // each other's settings.
        dir_ = fs::temp_directory_path() / ("kz_module_order_" + std::to_string(::getpid()));
        // Process ids are reused, so a folder left by an earlier run that ended before its
        // TearDown may still be here. It is emptied so that old settings cannot affect the boot.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // The old path has to be read before the next line replaces it, because TearDown has no
        // other source for it.
        previous_ = engine::FileUtils::instance().writablePath();
        // The slash is added by hand, since dir_ was built without a trailing separator and
        // string() returns it that way.
        engine::FileUtils::instance().setWritablePath(dir_.string() + "/");
        // The boot state lives in statics and singletons that outlast a test object. Without these
        // three calls a module loaded by an earlier test could pass for one loaded now, and the
        // check that order[1] is not loaded after a stopped boot would depend on the sequence of
        // the tests.
        LegacyCompat::unload();
        ModuleRegistry::instance().forget_results();
        KzIdConst::clear();
    }
    // Drops what the test loaded with the same three calls as SetUp, so that tests of other
    // fixtures in this process do not meet a booted game.
    void TearDown() override {
        LegacyCompat::unload();
        ModuleRegistry::instance().forget_results();
        KzIdConst::clear();
        // The picture cache is static as well, and one test adds a picture to it. No load follows
        // here that would run the module's initialisation, so it is called directly.
        KzCache::init_module();
        // The path is put back before the folder is deleted, so that FileUtils does not go on
        // pointing to a folder that no longer exists.
        engine::FileUtils::instance().setWritablePath(previous_);
        fs::remove_all(dir_);
        SessionTest::TearDown();
    }

    // Folder for stored settings, created anew in SetUp and deleted with its contents in TearDown.
    // It stays the same for the whole test.
    fs::path dir_;
    // Writable path that was in force before the test. FileUtils is a single shared instance, so
    // the change would otherwise last beyond this fixture.
    std::string previous_;
};

// Compares the order and the expected list in both directions, so a module added to or dropped
// from just one of them is reported by name. Position plays no part here, as both sides are looked
// up as sets; TheOrderIsTheListedOneModuleForModule checks the sequence.
TEST_F(ModuleOrderTest, EveryModuleOfTheOrderIsBuiltAndLoads) {
    const auto& order = Controller::MODULE_ORDER();
    const std::set<std::string> in_order(order.begin(), order.end());
    // This is a copy that can grow, because the loop below adds the order's Layout/ paths to it.
    // There rfind with start position 0 can match only at the very beginning: Layout/UIButton
    // gives 0 and is added, while Battle/KzBattleLayout gives npos and is not.
    std::set<std::string> expected(expected_loaded().begin(), expected_loaded().end());
    // This runs before the Layout/ paths are added, so it tests the hand-written list alone. The
    // loop at the end of the test covers the other direction.
    for (const auto& path : expected) EXPECT_TRUE(in_order.count(path)) << path << " is not in the order";
    // The layout toolkit's modules, one per control class, are filed together.
    for (const auto& path : order)
        if (path.rfind("Layout/", 0) == 0) expected.insert(path);

    engine::LogCapture log;
    // Runs the whole boot. The registry checks below have meaning only after it, because SetUp
    // made the registry forget its results.
    LegacyCompat::load();

    auto& registry = ModuleRegistry::instance();
    // The registry does not use the path itself as its key. module_name turns a path such as
    // Core/KzTask into legacy.Core.KzTask, the form in which other tests here ask for it directly.
    for (const auto& path : expected)
        EXPECT_TRUE(registry.is_loaded(ModuleRegistry::module_name(path))) << path << " did not load";

    // Comparing with an empty vector instead of testing empty() makes a failure print the names of
    // the missing modules.
    EXPECT_EQ(Controller::missing_modules(), std::vector<std::string>{});
    // Every module of the order is expected.
    for (const auto& path : order) EXPECT_TRUE(expected.count(path)) << path << " is not among the expected modules";
}

// A module of the order that the registry does not know stops the boot with the registry's
// error naming it: the modules before it are loaded, those after it and the session table
// are not, and the start ends on the boot-failure screen with a non-zero exit status.
TEST_F(ModuleOrderTest, AMissingModuleStopsTheBootOnTheFailureScreenWithItsName) {
    const auto& order = Controller::MODULE_ORDER();
    // The gap stands between two real modules, Misc/KzBit32 and KzResmng according to the listed
    // order. The first shows that loading had begun, and the second that it did not go on past the
    // gap. With the gap at either end, one of the two could not be shown.
    const std::vector<std::string> with_a_gap{order[0], "Team/KzNoSuchView", order[1]};
    auto& registry = ModuleRegistry::instance();

    engine::TestDriver driver;
    auto& director = engine::Director::instance();
    engine::LogCapture log;
    // The shortened order takes the place of the start function, so the error passes through the
    // same run() that turns a failed start into the failure screen. Capturing by reference is
    // enough, because run() is called while with_a_gap is still alive.
    korin::GameLayerStart::set([&] { Controller::load(with_a_gap); });
    // The failure comes back as false and not as an exception, so the test can go on to look at
    // what the stopped boot left behind.
    EXPECT_FALSE(korin::GameLayerStart::run());
    // The stored function refers to a local of this test. It is taken out again so that a later
    // start cannot call it after that local is gone.
    korin::GameLayerStart::set(nullptr);

    // The text carries the dotted registry name and not the path from the order: Team/KzNoSuchView
    // is reported as legacy.Team.KzNoSuchView.
    EXPECT_TRUE(log.contains("[ERR] [BootFailure] module 'legacy.Team.KzNoSuchView' not found"));
    EXPECT_EQ(director.getExitStatus(), korin::BootFailure::EXIT_STATUS);
    EXPECT_TRUE(registry.is_loaded(ModuleRegistry::module_name(order[0])));
    // This module exists and loads in a normal boot, so its absence can come only from the stop at
    // the entry before it.
    EXPECT_FALSE(registry.is_loaded(ModuleRegistry::module_name(order[1])));
    // After a complete boot names() equals BOOT_MEMBERS(), as a later test shows. An empty result
    // here means the load ended before the session table was filled.
    EXPECT_TRUE(KzSession::names().empty());
    // The director is shared by the whole process. Without the reset, the exit status of this
    // failed start would still be set when the next test begins.
    director.reset();
}

TEST_F(ModuleOrderTest, LoadingRunsTheModulesOwnInitialisation) {
    // The extra picture goes in before the load, so that a module which merely kept the existing
    // set would be noticed afterwards.
    KzCache::add_cache(std::string("res/images/other.png"));
    LegacyCompat::load();

    // The release set is back to the six login and loading pictures it starts with.
    EXPECT_EQ(KzCache::release_set().size(), 6u);
    // The size alone would not settle it: a set of six could still hold the added picture in place
    // of one of the starting ones.
    EXPECT_FALSE(KzCache::release_set().count("res/images/other.png"));
    // The daily-rewards controller brings its two tables with it.
    auto& registry = ModuleRegistry::instance();
    // Neither of these tables stands in the order, so the order's own loop does not load them.
    // They are loaded only if a module that needs them asks for them, which is why they are
    // checked by registry name and not through MODULE_ORDER.
    EXPECT_TRUE(registry.is_loaded("legacy.Data.prop_buy_gold"));
    EXPECT_TRUE(registry.is_loaded("legacy.Data.prop_report"));
    // The layout manager knows the game's layouts and the battle's own controls by name.
    for (const char* symbol : {"battle_scene", "gamepad", "gamepad_skill_button", "battle_drama_conversation",
                               "battle_drama_story", "test"})
        EXPECT_TRUE(UILayoutMng::get_layout(symbol)) << symbol;
    for (const char* cls : {"KzBattleMap", "KzBattleGamepadWeapon", "KzBattleTimer"})
        EXPECT_TRUE(UILayoutMng::get_creator(cls)) << cls;
    // Finding a layout by name does not yet prove that it can be built, so one is built here. The
    // assertion ends the test on a null result, since the next lines read through the pointer.
    auto test = UILayoutMng::create("test");
    ASSERT_TRUE(test);
    // The named parts of a layout are reached through field(). A part that was not built gives a
    // false value instead of an error, which is what lets the next line test for an absent one.
    EXPECT_TRUE(test->control->field("check"));
    EXPECT_FALSE(test->control->field("slider"));  // the builder has no slider
}

// The order as the game's module list gives it: the positions of each group, then its modules
// in order, separated by blanks.
struct OrderGroup {
    // Both positions count from 1 and both belong to the group, so a group holds last - first + 1
    // modules: 4 to 13 is ten. The vector index of a module is its position less one.
    int first, last;
    // Paths separated by blanks. Neighbouring string literals are joined with nothing between
    // them, so each continued line has to end with a blank. Without it the last path of one line
    // and the first of the next would become a single word, and the group would come out one short
    // of its last position.
    const char* modules;
};
const std::vector<OrderGroup>& listed_order() {
    // The groups follow each other without a gap or overlap, as in 1 to 3, 4 to 13, 14 to 14.
    // Putting a module into a group therefore moves that group's last position and both positions
    // of the groups after it, and the total of 342 in the test below.
    static const std::vector<OrderGroup> groups{
        {1, 3, "Misc/KzBit32 KzResmng GlobalDefine"},
        {4, 13,
         "Core/KzEvent Core/Log Core/KzSynthesizer Core/KzEventDispatcher Core/ListenerDelegate "
         "Core/KzArrayList Core/KzTask Core/KzTaskFlow Core/KzAssetMng Core/KzAssetLoader"},
        {14, 14, "Locale/zh_CN/KzStr"},
        {15, 28,
         "Data/define_ai Data/define_athletic Data/define_banquet Data/define_ik "
         "Data/define_monster Data/define_mon_partner Data/define_item Data/define_quest "
         "Data/define_skill Data/define_battle Data/define_special_ai Data/define_stove "
         "Data/define_store Data/define_open"},
        {29, 77,
         "Data/prop_open Data/prop_athletic Data/prop_resource Data/prop_ai "
         "Data/prop_normal_ai_tree Data/prop_boss_ai_tree2 Data/prop_world_boss_ai_tree1 "
         "Data/prop_world_boss_ai_tree2 Data/prop_ai_attack_rate Data/prop_dramas Data/prop_npc "
         "Data/prop_monster Data/prop_mon_partner Data/prop_partner_data Data/prop_item "
         "Data/prop_store Data/prop_store_rre Data/prop_protect Data/prop_quest "
         "Data/prop_daily_task Data/prop_strengthen Data/prop_part_rate Data/prop_stage "
         "Data/prop_scenes Data/prop_special_ai Data/prop_skill Data/prop_stage_close "
         "Data/prop_destiny Data/prop_destiny_prac Data/prop_world_map Data/prop_vip "
         "Data/prop_practice Data/prop_stove_engrave Data/prop_stone_cost Data/prop_banquet "
         "Data/prop_gold_peach Data/prop_pk_level Data/prop_activity_level Data/prop_activity_pay "
         "Data/prop_scene_overview Data/scene_assets Data/ui/prop_ui_map Data/prop_shader "
         "Data/prop_action_overview Data/prop_first_battle Data/prop_money_tree Data/prop_xinmo "
         "Data/prop_test Data/prop_brother"},
        {78, 81, "Common/KzResourceName Common/KzResourcePath Common/KzResourceUtil Common/KzColor"},
        {82, 88,
         "Misc/KzUtil Misc/KzTileUtil Findway/KzFindPath KzCache Misc/KzLoadDelay Audio/KzAudioMng "
         "Timer/KzTimerMng"},
        {89, 106,
         "Layout/UIControlEvent Layout/UILayoutMng Layout/UIControlAlign Layout/UIControlStyle "
         "Layout/UIControl Layout/UIButton Layout/UICheckBox Layout/UIImage Layout/UILayer "
         "Layout/UILayerColor Layout/UIStage Layout/UIBatch Layout/UIProgressTimer Layout/UILabel "
         "Layout/UILabelBMFont Layout/UILabelTTF Layout/UIScale9 Layout/UICreator"},
        {107, 120,
         "Misc/KzNode Layer/KzLayer Misc/KzSprite Misc/KzSpriteBatchNode Misc/KzLabelTTF "
         "Misc/KzButton Misc/KzTextFieldTTF Misc/KzAlert Misc/KzProcessTimer Misc/KzClippingNode "
         "Misc/KzTagBar Misc/KzBitmapFont Misc/KzCursorTextField Misc/KzScale9Sprite"},
        {121, 132,
         "Layer/KzLayerColor Layer/KzLayerView Hud/KzLayerMap Hud/KzLayerUI Hud/KzUIConfig "
         "Layer/KzLayerTips Layer/KzLayerTop Layer/KzLayerMng Hud/KzFigureHeadInfo "
         "Layer/KzLayerStart Layer/KzLayerBegin Layer/KzLayerNotify"},
        {133, 137,
         "Editor/KzUIEditor Editor/KzUIEditorView Misc/KzTipsView Misc/KzChatText Misc/KzLoadImage"},
        {138, 144,
         "GameChat/KzUIChatView GameChat/KzChatView GameChat/KzChatController "
         "GameChat/KzRollAnnountView Annouce/KzAnnouceController Annouce/KzAnnouceView "
         "GameChat/KzDelayMsgController"},
        {145, 153,
         "Scene/KzScene Scene/KzSceneGame Scene/KzSceneMng Scene/KzSceneController Scene/KzExiter "
         "Login/KzSceneLogin Login/KzSceneRole Login/KzSelectRoleLayer Login/KzCreateRoleLayer"},
        {154, 157, "Model/KzPlayerModel Model/KzSkillModel Model/KzAttackerModel Login/KzLoginController"},
        {158, 246,
         "SysSetting/KzSettingView Figure/KzFigureView Figure/KzBagView Figure/KzPartnerView "
         "Figure/KzAtrrView Figure/KzGSView Figure/KzInviteView Figure/KzFigureController "
         "Dress/KzDressModel Dress/KzDressController Dress/KzDressView Mail/KzMailModel "
         "Mail/KzMailList Mail/KzMailSystemView Mail/KzMailView Mail/KzMailController "
         "Friend/KzAddDialog Friend/KzFriend Friend/KzFriendModel Friend/KzFriendList "
         "Friend/KzFriendView Friend/KzFriendController Friend/KzNearbyFriendView "
         "Friend/KzNearbyFriendController WorldMap/KzWorldMapView WorldMap/KzWorldMapController "
         "Practice/KzPracticeView Practice/KzPracticeController Shop/KzShopView Shop/KzShopMng "
         "Shop/KzShopController Gm/KzGmView Gm/KzGmController Quest/KzQuestController "
         "Quest/KzQuestView Quest/KzNpcView Quest/KzDailyQuestView Quest/KzDailyQuestController "
         "Shader/KzShaderMng Destiny/KzDestiny Destiny/KzDestinyVo Destiny/KzDestinyMng "
         "Destiny/KzDestinyController Destiny/KzDestinyShopView Destiny/KzDestinyView "
         "Qujing/KzQujingMng Qujing/KzHusongView Qujing/KzQujingView Qujing/KzQujingController "
         "Athletic/KzAthleticModel Athletic/KzAthleticController Athletic/KzAthleticView "
         "Athletic/KzAthleticDefine AI/KzAI AI/KzAIBaseNode AI/KzAIControlNode AI/KzAIActionNode "
         "AI/KzAIConditionNode AI/KzAIDecoratorNode AI/KzAINodeMng AI/KzAIConfig Stove/KzStoveMng "
         "Stove/KzStoveController Stove/KzStoveView Stove/KzStoveStrengthenView Stove/KzInlayView "
         "Stove/KzEngraveView Rank/KzRankModel Rank/KzRankView Rank/KzRankController "
         "Skill/KzSkillInfo Skill/KzSkillInfoModel Skill/KzSkillView Skill/KzSkillController "
         "VipTreasure/KzVipTreasureModel VipTreasure/KzVipTreasureView "
         "VipTreasure/KzVipTreasureController Hook/KzHookModel Hook/KzHookView "
         "Hook/KzHookController Copy/KzBattleCopyView Copy/KzCopyViewTips Copy/KzBattlePassView "
         "Copy/KzBattleFailView Copy/KzEliteCopyView BattleAssist/KzBattleAssistView "
         "BattleAssist/KzBattleAssistController Brother/KzBrotherController Brother/KzBrotherView"},
        {247, 251,
         "Network/KzNetMsg Network/KzNetHandler Network/KzCenterNetHandler Network/KzNetwork "
         "rpc/loader/clt_load_proto"},
        {252, 253, "DayReward/KzDayRewardController Count/KzCountMng"},
        {254, 279,
         "Battle/KzBattleUtil Battle/KzBattleLayout Battle/KzBattleLoadDelay "
         "Battle/KzBattleResponseTracker Battle/KzBattleSkillType Battle/KzBattleRoleState "
         "Battle/KzBattleRoleType Battle/KzBattleSymbol Battle/KzBattleEvent Battle/KzBattleDriver "
         "Battle/KzBattleTimeline Battle/KzBattleAnimationMng Battle/KzBattleGamepad "
         "Battle/KzBattleScene Battle/KzBattleMap Battle/KzBattleCollisionMng "
         "Battle/KzBattleCommandMng Battle/KzBattleSkillMng Battle/KzBattleSender "
         "Battle/KzBattleElement Battle/KzBattleRole Battle/KzBattleSkill "
         "Battle/KzBattleRepeatSkill Battle/KzBattleController Battle/KzBattleTimer "
         "Battle/KzCountDownLayer"},
        {280, 302,
         "BattleField/KzBattleFieldType BattleField/KzBattleFieldState "
         "BattleField/KzBattleFieldEvent BattleField/KzBattleFieldModel "
         "BattleField/KzBattleFieldTask BattleField/KzBattleFieldDrama BattleField/KzBattleField "
         "BattleField/KzBattleFieldLogic BattleField/KzBattleFieldForPass "
         "BattleField/KzBattleFieldForAthletics BattleField/KzBattleFieldForAct "
         "BattleField/KzBattleFieldForDefend BattleField/KzBattleFieldForDevil "
         "BattleField/KzBattleFieldForFirst BattleField/KzBattleFieldForMoneyTree "
         "BattleField/KzBattleFieldForPVP BattleField/KzBattleFieldForPK "
         "BattleField/KzBattleFieldForQujing BattleField/KzBattleFieldForWorldBoss "
         "BattleField/KzBattleFieldMng BattleField/KzBattleRule BattleField/KzBattleRuleForTeam "
         "BattleField/KzBattleRuleForAssist"},
        {303, 306, "Data/action_skill_class Data/action_assets Data/layouts Data/layout_custom_classes"},
        {307, 313,
         "Player/KzPlayer Player/KzActions Player/KzPlayerMng Player/KzNpc Player/KzNpcPosVo "
         "Player/KzDispacher Player/KzGamepad"},
        {314, 342,
         "Pvp/KzPvpRewardView Pvp/KzPvpController Assist/KzAssistView Assist/KzAssistConfig "
         "Vip/KzBuyPowerView Vip/KzBuyCopyView Activity/KzActivityController "
         "Activity/KzNorMalActivityView Update/KzUpdateController Update/KzDownResourceController "
         "Update/KzUpdateHandler NewGuide/prop_system_open NewGuide/KzNewGuideController "
         "NewGuide/KzOpenController SysSetting/KzVolumeSetting Mutual/KzMutualController "
         "Mutual/KzMutualView Figure/KzOtherFigureView Interaction/KzInteractionView "
         "Interaction/KzInteractionController Hud/KzLayerUpgradeTips "
         "Push/KzPushSettingController Guild/KzGuildController Guild/KzGuildListView "
         "Team/KzTeamController Team/KzTeamListView Vip/KzVipController Vip/KzVipPageConfig "
         "Vip/KzVipView"},
    };
    return groups;
}

// Flattens the groups into one list while checking their stated positions, then compares that list
// with the real order entry by entry. The position checks come first, so that a slip in the table
// is reported at its group and not as a long row of shifted entries.
TEST_F(ModuleOrderTest, TheOrderIsTheListedOneModuleForModule) {
    std::vector<std::string> listed;
    for (const OrderGroup& g : listed_order()) {
        // Adds the group's first position to failures inside the loop, which otherwise would not
        // say which group they belong to.
        SCOPED_TRACE(g.first);
        // Before a group is read, listed holds the modules of the groups before it. After the
        // first group that is 3, so the second has to begin at 4.
        EXPECT_EQ(static_cast<int>(listed.size()) + 1, g.first) << "groups follow each other";
        std::istringstream words(g.modules);
        // Extraction with >> skips any run of blanks and stops at the end of the text, so the
        // trailing blanks of the joined literals do not produce empty paths.
        for (std::string w; words >> w;) listed.push_back(w);
        // Checks the number of words against the stated range. The second group starts with 3
        // entries in listed and adds ten, which gives 13, its last position.
        EXPECT_EQ(static_cast<int>(listed.size()), g.last);
    }
    ASSERT_EQ(listed.size(), 342u);
    const auto& order = Controller::MODULE_ORDER();
    // The sizes have to agree before the loop starts, because it indexes both lists with the same
    // i. An expectation that merely recorded the failure would let order[i] run past the end of a
    // shorter order.
    ASSERT_EQ(order.size(), listed.size());
    // The message adds 1 to the index so that the reported position can be looked up directly in
    // the group ranges.
    for (size_t i = 0; i < listed.size(); ++i) EXPECT_EQ(order[i], listed[i]) << "position " << i + 1;
}

TEST_F(ModuleOrderTest, AfterTheBootTheSevenBootMembersAreThereAndModulesAnswerFromTheCache) {
    LegacyCompat::load();
    // The expected value is the session's own list and not a copy written out here, so this test
    // follows a change to BOOT_MEMBERS by itself.
    EXPECT_EQ(KzSession::names(), KzSession::BOOT_MEMBERS());
    // Asking again answers the kept result: the module does not run a second time.
    const std::any* first = &require_ex("Core/KzTask");
    auto& registry = ModuleRegistry::instance();
    const auto kept = registry.is_loaded("legacy.Core.KzTask");
    EXPECT_TRUE(kept);
    // Addresses are compared because std::any has no equality operator. require_ex answers with a
    // reference, so equal addresses mean that both calls gave the same stored object.
    EXPECT_EQ(&require_ex("Core/KzTask"), first);
}

TEST_F(ModuleOrderTest, OnTheWindowsTargetTheChannelBridgeIsOffAndDebugOn) {
    LegacyCompat::load();
    // This is a reference, so the assignments change the shared platform record itself. They have
    // to come before legacy_main(), which picks debug mode and the bridge state from the platform
    // it finds.
    auto& host = platform();
    host.platform_code = PLATFORM_WIN32;
    host.has_sdk = false;
    engine::LogCapture log;
    legacy_main();
    EXPECT_TRUE(g_debug);
    EXPECT_TRUE(korin::sdk::ChannelSdk::instance().isDisabled());
    EXPECT_TRUE(log.contains("[ChannelSdk] disabling the sdk bridge"));
    // Being disabled is one thing and having no listeners another. With neither listener
    // registered, an account event sent on this target finds no session code to run; the Android
    // test shows the opposite case.
    EXPECT_FALSE(korin::sdk::ChannelSdk::instance().hasEventListener(korin::sdk::ChannelSdk::SWITCH_ACCOUNT));
    EXPECT_FALSE(korin::sdk::ChannelSdk::instance().hasEventListener(korin::sdk::ChannelSdk::LOGOUT_SUCCESS));
    // The platform is logged as a number directly after the colon, and 3 is the value that
    // PLATFORM_WIN32 has here.
    EXPECT_TRUE(log.contains("platform code:3"));
    // The session is shut down while the modules are still loaded. TearDown unloads them only
    // after the test body has ended.
    shutdown_session();
}

// Sends the two account events of the channel bridge one after the other and notes, after each,
// which account the new login scene holds and whether the session has ended. No time is advanced
// between sending and looking, so the listeners have to finish their work inside dispatchEvent.
TEST_F(ModuleOrderTest, OnAndroidAnAccountSwitchEndsTheSessionAndLogsInAgainWithTheNewAccount) {
    LegacyCompat::load();
    auto& host = platform();
    host.platform_code = PLATFORM_ANDROID;
    host.has_sdk = true;
    legacy_main();
    EXPECT_FALSE(g_debug);
    // The session has to exist before the events are sent, because the test is about an account
    // event that ends a running session.
    create_session();
    // Each event brings a new login scene on screen, with the account it is to sign in.
    std::vector<std::string> heard;
    // Holds the scene last seen, at first the one on screen before any event. Because it is a
    // shared pointer the old scene stays alive, so a new scene cannot be given the same address
    // and be taken for the old one.
    std::shared_ptr<KzScene> before = kz_scene_mng()->get_current_scene();
    // Adds two entries to heard per call: the account, then the session state. A failed assertion
    // leaves only this lambda and not the test. The entries are then missing, and the comparison
    // at the end fails as well.
    const auto hear_login_scene = [&] {
        // The cast gives null when the current scene is of another kind, so the assertion below
        // also covers an event that leads to the wrong scene.
        auto login = std::dynamic_pointer_cast<KzSceneLogin>(kz_scene_mng()->get_current_scene());
        ASSERT_TRUE(login);
        EXPECT_NE(login, before) << "a new login scene";
        // Moves the reference point on, so the scene after the logout is compared with the one
        // from the account switch and not with the very first.
        before = login;
        const auto& account = login->token_;
        // The three parts are joined into one text, so u1, n1 and t1 read as u1/n1/t1 and a
        // swapped pair would show. A scene without an account gives none.
        heard.push_back(account ? account->uid + "/" + account->username + "/" + account->token : "none");
        // The session counts as over only if a status record exists and its status_ is false. With
        // no record at all this reads session on, so a listener that merely threw the record away
        // would not pass.
        heard.push_back(KzSession::STATUS() && !KzSession::STATUS()->status_ ? "session over" : "session on");
    };
    auto& sdk = korin::sdk::ChannelSdk::instance();
    sdk.dispatchEvent(korin::sdk::ChannelSdk::SWITCH_ACCOUNT, "u1", "n1", "t1");
    hear_login_scene();
    // The logout carries no account. The second round therefore also proves that the u1 account of
    // the first event is not handed on to the next login scene.
    sdk.dispatchEvent(korin::sdk::ChannelSdk::LOGOUT_SUCCESS);
    hear_login_scene();
    EXPECT_EQ(heard, (std::vector<std::string>{"u1/n1/t1", "session over", "none", "session over"}));
    shutdown_session();
}

TEST_F(ModuleOrderTest, HostEntriesTraceAndReachTheirMembersOnlyWhenThere) {
    LegacyCompat::load();
    engine::LogCapture log;
    resouces_down_progress("res/big.zip", 50);
    // The name and the percentage are written without a separator, so res/big.zip and 50 end as
    // res/big.zip50.
    EXPECT_TRUE(log.contains("[Main] resouces_down_progress!!! res/big.zip50"));
    // The activity update reaches the update controller only while both members exist.
    auto update = kz_update_controller();
    ASSERT_TRUE(update);
    // Clears a poll that the boot may have armed already, so that a timer found later can come
    // only from the call under test.
    update->destroy();
    int checks = 0;
    // Counts a poll if the last call armed one and clears it at once. Without that destroy() the
    // timer of the first call would still be there after the second, and checks would reach 2
    // although nothing new was armed.
    const auto count_armed_poll = [&] {
        if (!update->check_update_timer_) return;
        ++checks;
        update->destroy();
    };
    update_activity_version();
    count_armed_poll();
    EXPECT_EQ(checks, 1);
    EXPECT_TRUE(log.contains("[Main] update_activity_version!!!"));
    // Takes the members away while leaving the modules loaded. The second call then has to return
    // without an error and without arming the poll, so checks stays at 1.
    KzSession::clear();
    update_activity_version();
    count_armed_poll();
    EXPECT_EQ(checks, 1);
}

}  // namespace
}  // namespace session_test
