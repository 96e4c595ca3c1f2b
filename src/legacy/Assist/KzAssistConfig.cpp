/*
 * Supplies the list of shortcuts for the assist panel and the global functions that they and other
 * callers run. The list is built anew at each call, so the practice entry takes its unlock rule
 * from the table every time. Functions that need a controller look it up when they run and skip
 * that step when there is none.
 */
#include "src/legacy/Assist/KzAssistConfig.hpp"

#include "src/korin/sdk/ChannelSdk.hpp"
#include "src/legacy/Annouce/KzAnnouceController.hpp"
#include "src/legacy/Assist/KzAssistView.hpp"
#include "src/legacy/Controller.hpp"
#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Data/KzIdConst.hpp"
#include "src/legacy/Data/prop_open.hpp"
#include "src/legacy/Data/prop_test.hpp"
#include "src/legacy/GameChat/KzChatController.hpp"
#include "src/legacy/Gm/KzGmController.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/Login/KzLoginFrames.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Practice/KzPracticeController.hpp"
#include "src/legacy/Practice/KzPracticeView.hpp"
#include "src/legacy/Scene/KzSceneMng.hpp"
#include "src/legacy/Shop/KzShopController.hpp"
#include "src/legacy/Shop/KzShopView.hpp"

namespace {
const utility::Trace log_assist("[KzAssistConfig]");
}  // namespace

namespace KzAssistConfig {

std::vector<KzAssistEntry> entries() {
    // Level 20 is the fallback. A table row replaces type and value together, because is_open
    // reads the value as a level or a quest id depending on the type.
    KzAssistEntry practice{
        "practice_button_", KzLoginFrames::SETTING_XIULIAN, "修炼", open_practice, "level", 20};
    if (const auto id = KzIdConst::resolve("SYS_LEAVE_REWARD")) {
        if (const auto* row = propOpen().get(*id)) {
            practice.openType = row->OpenType;
            practice.openValue = row->OpenValue;
        }
    }
    // Level 1 hides an entry only from a caller that passes level 0, as the panel does when it
    // knows no player.
    return {
        {"swich_button_", KzLoginFrames::SETTING_SWITCH, "切换账号", switch_user, "level", 1},
        {"annouce_button_", KzLoginFrames::SETTING_ANNOUNCE, "公告", open_annouceview, "level", 1},
        {"shop_button_", KzLoginFrames::SETTING_SHOP, "商店", open_shop, "level", 1},
        practice,
    };
}

}  // namespace KzAssistConfig

void switch_user() {
    if (platform().has_sdk) {
        // The channel's logout event ends the session and shows the login scene.
        korin::sdk::ChannelSdk::instance().logout();
        return;
    }
    destroy_session();
    // The scene manager is looked up after the session has ended, so no pointer from before that
    // is used.
    if (auto mng = kz_scene_mng()) mng->replay_by_login();
}

void open_shop() {
    auto shop = kz_shop_controller();
    if (!shop) return;
    shop->open_shop();
    // The tab is chosen on the shop's view, so this has to follow open_shop and is left out if no
    // view exists.
    if (shop->shop_view_) shop->shop_view_->config_goods("装备商店");
}

void open_practice() {
    auto& flag = KzAssistView::NEW_GUIDE_FLAG;
    // Null and false both mean that no guide is running; any other value is handed over. That
    // happens before the window opens, so the practice flag is already set by then, and clearing
    // the panel's flag makes it pass on once.
    if (!flag.is_null() && flag != false) {
        flag = nullptr;
        KzPracticeView::NEW_GUIDE_FLAG = 1;
    }
    if (auto practice = kz_practice_controller()) practice->open_practice();
}

void open_gm() {
    if (auto gm = kz_gm_controller()) gm->open_gm();
}

void gm_test() {
    const auto* row = propTest().get(1);
    // Without row 1, or when that row yields no command, nothing is sent.
    if (!row) return;
    const auto command = row->command();
    if (!command) return;
    if (auto chat = KzSession::get<KzChatController>(KzChatController::MEMBER)) chat->send_gmcmd(*command);
}

static KzModuleRegistrar registrar("legacy.Assist.KzAssistConfig", [] { return std::any{}; });
