#include "src/legacy/Activity/KzNorMalActivityConfig.hpp"

#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/DayReward/KzDayRewardConfig.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Scene/KzSceneController.hpp"

namespace {

const utility::Trace log_activity("[KzNorMalActivityConfig]");

std::function<void()> chooser(void (KzSceneController::*open)()) {
    return [open] {
        if (auto scenes = KzSession::get<KzSceneController>(KzSceneController::MEMBER)) ((*scenes).*open)();
    };
}

std::string level_text(const char* gate) {
    return std::to_string(kz_open_value(gate)) + "级可以参加";
}

}  // namespace

const std::vector<KzNorMalActivityRow>& KzNorMalActivityConfig() {
    static const std::vector<KzNorMalActivityRow> rows{
        {"elite_button_", "精英副本", "activity_hero_bg", "天庭精锐镇守四方，唯有勇者与强者方能在精英副本中取胜。",
         "宝石、经验、金币、修为", level_text("SYS_ELITE_ECTYPE"), "SYS_ELITE_ECTYPE",
         chooser(&KzSceneController::open_elite_stage_view)},
        {"mw_button_", "魔王副本", "activity_mw_bg",
         "神魔大战之后，一些魔王坠入深渊。它们在等待一位英雄将其解脱。", "大量符石、经验、金币、修为",
         level_text("SYS_DEVIL_ECTYPE"), "SYS_DEVIL_ECTYPE", chooser(&KzSceneController::open_mw_stage_view)},
        {"tangsheng_button_", "保卫唐僧", "activity_mw_bg", "保卫唐僧", "大量符石、经验、金币、修为",
         level_text("SYS_TANGSHENG"), "SYS_TANGSHENG", chooser(&KzSceneController::open_tangsheng_stage_view)},
        {"qishier_button_", "七十二变", "activity_mw_bg", "七十二变", "大量符石、经验、金币、修为",
         level_text("SYS_QISHIER"), "SYS_QISHIER", chooser(&KzSceneController::open_qishier_stage_view)},
        {"qujing_button_", "西天取经", "activity_mw_bg", "西天取经不容易，一走就是几万里。", "大量金币",
         level_text("SYS_QUJING"), "SYS_QUJING",
         [] { log_activity("open_qujing: the escort map is not built yet"); }},
    };
    return rows;
}

static KzModuleRegistrar registrar("legacy.Activity.KzNorMalActivityConfig", [] { return std::any{}; });
