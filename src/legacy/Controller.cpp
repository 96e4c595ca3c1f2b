/*
 * Boots the game layer by requiring its modules in a fixed order, and starts, releases or ends a
 * play session. load walks the list and then makes the boot members; create_session makes the
 * login members on top of a new status. The three ways of ending share KzSession and the small
 * scene and animation helpers, and differ in what they do with connections, timers and the notify
 * layer. Scene, connections and battle animations are reached through KzUpcall, and a step whose
 * upcall is null is skipped. The teardown functions depend on the order of their steps.
 */
#include "src/legacy/Controller.hpp"

#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Core/KzUpcall.hpp"
#include "src/legacy/Data/KzPatchedCopy.hpp"
#include "src/legacy/Layer/KzLayerNotify.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Timer/KzTimerMng.hpp"

namespace Controller {

// Paths are written with slashes and without the legacy prefix; ModuleRegistry::module_name turns
// each into the name the registry is asked for. Common/KzColor, for instance, belongs to the
// registrar named legacy.Common.KzColor. A new path must match a registrar in this way, or load
// stops at it.
const std::vector<std::string>& MODULE_ORDER() {
    // Position is load order: load requires the entries from front to back, so a module whose
    // loading uses another belongs after it. The list has no entry for the controller itself,
    // whose own loading is what walks it. The static is built on the first call and returned by
    // reference, so callers share one list.
    static const std::vector<std::string> order{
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
        "Data/define_skill",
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
        "Layout/UIControlEvent",
        "Layout/UILayoutMng",
        "Layout/UIControlAlign",
        "Layout/UIControlStyle",
        "Layout/UIControl",
        "Layout/UIButton",
        "Layout/UICheckBox",
        "Layout/UIImage",
        "Layout/UILayer",
        "Layout/UILayerColor",
        "Layout/UIStage",
        "Layout/UIBatch",
        "Layout/UIProgressTimer",
        "Layout/UILabel",
        "Layout/UILabelBMFont",
        "Layout/UILabelTTF",
        "Layout/UIScale9",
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
        "Hud/KzLayerMap",
        "Hud/KzLayerUI",
        "Hud/KzUIConfig",
        "Layer/KzLayerTips",
        "Layer/KzLayerTop",
        "Layer/KzLayerMng",
        "Hud/KzFigureHeadInfo",
        "Layer/KzLayerStart",
        "Layer/KzLayerBegin",
        "Layer/KzLayerNotify",
        "Editor/KzUIEditor",
        "Editor/KzUIEditorView",
        "Misc/KzTipsView",
        "Misc/KzChatText",
        "Misc/KzLoadImage",
        "GameChat/KzUIChatView",
        "GameChat/KzChatView",
        "GameChat/KzChatController",
        "GameChat/KzRollAnnountView",
        "Annouce/KzAnnouceController",
        "Annouce/KzAnnouceView",
        "GameChat/KzDelayMsgController",
        "Scene/KzScene",
        "Scene/KzSceneGame",
        "Scene/KzSceneMng",
        "Scene/KzSceneController",
        "Scene/KzExiter",
        "Login/KzSceneLogin",
        "Login/KzSceneRole",
        "Login/KzSelectRoleLayer",
        "Login/KzCreateRoleLayer",
        "Model/KzPlayerModel",
        "Model/KzSkillModel",
        "Model/KzAttackerModel",
        "Login/KzLoginController",
        "SysSetting/KzSettingView",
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
        "Mail/KzMailModel",
        "Mail/KzMailList",
        "Mail/KzMailSystemView",
        "Mail/KzMailView",
        "Mail/KzMailController",
        "Friend/KzAddDialog",
        "Friend/KzFriend",
        "Friend/KzFriendModel",
        "Friend/KzFriendList",
        "Friend/KzFriendView",
        "Friend/KzFriendController",
        "Friend/KzNearbyFriendView",
        "Friend/KzNearbyFriendController",
        "WorldMap/KzWorldMapView",
        "WorldMap/KzWorldMapController",
        "Practice/KzPracticeView",
        "Practice/KzPracticeController",
        "Shop/KzShopView",
        "Shop/KzShopMng",
        "Shop/KzShopController",
        "Gm/KzGmView",
        "Gm/KzGmController",
        "Quest/KzQuestController",
        "Quest/KzQuestView",
        "Quest/KzNpcView",
        "Quest/KzDailyQuestView",
        "Quest/KzDailyQuestController",
        "Shader/KzShaderMng",
        "Destiny/KzDestiny",
        "Destiny/KzDestinyVo",
        "Destiny/KzDestinyMng",
        "Destiny/KzDestinyController",
        "Destiny/KzDestinyShopView",
        "Destiny/KzDestinyView",
        "Qujing/KzQujingMng",
        "Qujing/KzHusongView",
        "Qujing/KzQujingView",
        "Qujing/KzQujingController",
        "Athletic/KzAthleticModel",
        "Athletic/KzAthleticController",
        "Athletic/KzAthleticView",
        "Athletic/KzAthleticDefine",
        "AI/KzAI",
        "AI/KzAIBaseNode",
        "AI/KzAIControlNode",
        "AI/KzAIActionNode",
        "AI/KzAIConditionNode",
        "AI/KzAIDecoratorNode",
        "AI/KzAINodeMng",
        "AI/KzAIConfig",
        "Stove/KzStoveMng",
        "Stove/KzStoveController",
        "Stove/KzStoveView",
        "Stove/KzStoveStrengthenView",
        "Stove/KzInlayView",
        "Stove/KzEngraveView",
        "Rank/KzRankModel",
        "Rank/KzRankView",
        "Rank/KzRankController",
        "Skill/KzSkillInfo",
        "Skill/KzSkillInfoModel",
        "Skill/KzSkillView",
        "Skill/KzSkillController",
        "VipTreasure/KzVipTreasureModel",
        "VipTreasure/KzVipTreasureView",
        "VipTreasure/KzVipTreasureController",
        "Hook/KzHookModel",
        "Hook/KzHookView",
        "Hook/KzHookController",
        "Copy/KzBattleCopyView",
        "Copy/KzCopyViewTips",
        "Copy/KzBattlePassView",
        "Copy/KzBattleFailView",
        "Copy/KzEliteCopyView",
        "BattleAssist/KzBattleAssistView",
        "BattleAssist/KzBattleAssistController",
        "Brother/KzBrotherController",
        "Brother/KzBrotherView",
        "Network/KzNetMsg",
        "Network/KzNetHandler",
        "Network/KzCenterNetHandler",
        "Network/KzNetwork",
        "rpc/loader/clt_load_proto",
        "DayReward/KzDayRewardController",
        "Count/KzCountMng",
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
        "Battle/KzBattleScene",
        "Battle/KzBattleMap",
        "Battle/KzBattleCollisionMng",
        "Battle/KzBattleCommandMng",
        "Battle/KzBattleSkillMng",
        "Battle/KzBattleSender",
        "Battle/KzBattleElement",
        "Battle/KzBattleRole",
        "Battle/KzBattleSkill",
        "Battle/KzBattleRepeatSkill",
        "Battle/KzBattleController",
        "Battle/KzBattleTimer",
        "Battle/KzCountDownLayer",
        "BattleField/KzBattleFieldType",
        "BattleField/KzBattleFieldState",
        "BattleField/KzBattleFieldEvent",
        "BattleField/KzBattleFieldModel",
        "BattleField/KzBattleFieldTask",
        "BattleField/KzBattleFieldDrama",
        "BattleField/KzBattleField",
        "BattleField/KzBattleFieldLogic",
        "BattleField/KzBattleFieldForPass",
        "BattleField/KzBattleFieldForAthletics",
        "BattleField/KzBattleFieldForAct",
        "BattleField/KzBattleFieldForDefend",
        "BattleField/KzBattleFieldForDevil",
        "BattleField/KzBattleFieldForFirst",
        "BattleField/KzBattleFieldForMoneyTree",
        "BattleField/KzBattleFieldForPVP",
        "BattleField/KzBattleFieldForPK",
        "BattleField/KzBattleFieldForQujing",
        "BattleField/KzBattleFieldForWorldBoss",
        "BattleField/KzBattleFieldMng",
        "BattleField/KzBattleRule",
        "BattleField/KzBattleRuleForTeam",
        "BattleField/KzBattleRuleForAssist",
        "Data/action_skill_class",
        "Data/action_assets",
        "Data/layouts",
        "Data/layout_custom_classes",
        "Player/KzPlayer",
        "Player/KzActions",
        "Player/KzPlayerMng",
        "Player/KzNpc",
        "Player/KzNpcPosVo",
        "Player/KzDispacher",
        "Player/KzGamepad",
        "Pvp/KzPvpRewardView",
        "Pvp/KzPvpController",
        "Assist/KzAssistView",
        "Assist/KzAssistConfig",
        "Vip/KzBuyPowerView",
        "Vip/KzBuyCopyView",
        "Activity/KzActivityController",
        "Activity/KzNorMalActivityView",
        "Update/KzUpdateController",
        "Update/KzDownResourceController",
        "Update/KzUpdateHandler",
        "NewGuide/prop_system_open",
        "NewGuide/KzNewGuideController",
        "NewGuide/KzOpenController",
        "SysSetting/KzVolumeSetting",
        "Mutual/KzMutualController",
        "Mutual/KzMutualView",
        "Figure/KzOtherFigureView",
        "Interaction/KzInteractionView",
        "Interaction/KzInteractionController",
        "Hud/KzLayerUpgradeTips",
        "Push/KzPushSettingController",
        "Guild/KzGuildController",
        "Guild/KzGuildListView",
        "Team/KzTeamController",
        "Team/KzTeamListView",
        "Vip/KzVipController",
        "Vip/KzVipPageConfig",
        "Vip/KzVipView",
    };
    return order;
}

// Reports, in list order and in the list's own slash spelling, the paths the registry has no
// module for. It only asks has_module and does not call require, so it shows all the gaps at once,
// where load would stop at the first. An empty result means that each listed path is known, not
// that it loads without an error.
std::vector<std::string> missing_modules() {
    std::vector<std::string> out;
    const auto& registry = ModuleRegistry::instance();
    for (const auto& path : MODULE_ORDER())
        if (!registry.has_module(ModuleRegistry::module_name(path))) out.push_back(path);
    return out;
}

void load() {
    // The overload that takes an order does the work, so another list goes through the same steps,
    // boot members included.
    load(MODULE_ORDER());
}

// An exception ends the walk where it happens. With paths A, B and C and a failure in B that gets
// past the patch handling, A stays required, C is not reached and no boot members are made;
// nothing here undoes A.
void load(const std::vector<std::string>& order) {
    auto& registry = ModuleRegistry::instance();
    for (const auto& path : order) {
        // Stands outside the lambda, which holds it by reference: the string lives until the end
        // of this turn of the loop, so the call has to be made within it.
        const std::string name = ModuleRegistry::module_name(path);
        // A module the registry does not know stops the load with the registry's error, as
        // one that fails while loading does. A patched data file that fails its checks gives
        // way to its packaged copy.
        kz_load_refusing_bad_patches([&] { registry.require(name); });
    }
    // Reached only once the whole order has loaded, so a boot member can use the modules of that
    // order while it is being made. An empty order skips the loop and still makes the members.
    KzSession::make_members(KzSession::BOOT_MEMBERS());
}

}  // namespace Controller

// Makes only LOGIN_MEMBERS; the boot members come from load. The scene, the timers and the
// connections are not touched here, as ending those is the work of destroy_session.
void create_session() {
    // The old members get their destroy call before anything new exists; placed after make_members
    // it would hit the new ones as well.
    KzSession::destroy_all();
    // Set before the members are made, so one that asks for STATUS() while it is being made meets
    // the new status and not the last session's.
    KzSession::new_status();
    KzSession::make_members(KzSession::LOGIN_MEMBERS());
}

namespace {

void destroy_current_scene() {
    // With no teardown set, get() gives null and the step does nothing. Going through the upcall
    // also spares this code an include of the scene headers.
    if (auto* scene = KzUpcall<KzSceneTeardown>::get()) scene->destroy_current_scene();
}

void purge_battle_animations() {
    if (auto* animations = KzUpcall<KzAnimationPurge>::get()) animations->purge_battle_animations();
}

}  // namespace

// The lighter ending: members get release_all in place of destroy_all, and the status flag, the
// connections, the timers and the notify layer are left as they are.
void release_session() {
    destroy_current_scene();
    KzSession::release_all();
    // Purged last, when the scene and the members that might still be using an animation have been
    // dealt with.
    purge_battle_animations();
}

namespace {

// The current scene's data and the scene, then destroy() on every member.
void destroy_scene_and_members() {
    // A scene torn down after destroy_all would work on members that have already been destroyed.
    // release_session keeps the same order.
    destroy_current_scene();
    KzSession::destroy_all();
}

}  // namespace

// Ends the session but keeps the program going: the notify layer is made again at the end and
// KzSession::clear is not called, in contrast to shutdown_session.
void destroy_session() {
    // STATUS() can be null, and then there is no flag to drop. The flag goes first, so code that
    // checks it during the following steps sees the session as over.
    if (auto* status = KzSession::STATUS()) status->status_ = false;
    // The connections first: nothing may arrive for a member while it is being destroyed.
    if (auto* connections = KzUpcall<KzSessionConnections>::get()) connections->reset_connections();
    destroy_scene_and_members();
    destroy_notify_layer();
    // Cleared after the scene, the members and the notify layer are gone, which also removes
    // timers that their teardown started.
    KzTimerMng::clear_all_timer();
    purge_battle_animations();
    // Has to come after the timer clear: a timer started by the new layer would be lost if the
    // layer were made earlier.
    init_notify_layer();
}

// Ends the session without preparing for another: the notify layer is destroyed and not made
// again, and KzSession::clear follows the destroy calls. A caller that goes on afterwards has to
// run init_notify_layer itself to get the layer back.
void shutdown_session() {
    if (auto* status = KzSession::STATUS()) status->status_ = false;
    // Takes the same place in the order as the reset in destroy_session, ahead of the members'
    // destruction, but restarts the connections instead of resetting them.
    if (auto* connections = KzUpcall<KzSessionConnections>::get()) connections->restart_connections();
    // This first clear keeps a pending timer from firing into a scene or a member that is halfway
    // through its teardown.
    KzTimerMng::clear_all_timer();
    destroy_scene_and_members();
    // Comes after destroy_scene_and_members, since destroy_all has to find the members while
    // KzSession still holds them.
    KzSession::clear();
    destroy_notify_layer();
    purge_battle_animations();
    // The second clear catches timers started since the first one: a member that sets a timer in
    // its destroy() would otherwise leave it running after the shutdown.
    KzTimerMng::clear_all_timer();
}

// The lambda runs when the module is loaded, not when this static is constructed. At construction
// the registrars of other files may not exist yet, and load would find their modules unknown. An
// error from load leaves through the lambda, so it also fails the loading of this module. The
// empty std::any means there is no value to keep.
static KzModuleRegistrar registrar(Controller::MODULE, [] {
    Controller::load();
    return std::any{};
});
