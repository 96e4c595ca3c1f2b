/*
 * Builds the fixed table of daily modes, each with its texts, its opening level and the action
 * that enters it. rows() fills the table through row(), which asks open_value for the level and
 * puts it into the caption. Controllers are looked up when a mode is entered, not when the table
 * is built.
 */
#include "src/legacy/Activity/KzNorMalActivityConfig.hpp"

#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Data/KzIdConst.hpp"
#include "src/legacy/Data/prop_open.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Qujing/KzQujingController.hpp"
#include "src/legacy/Scene/KzSceneController.hpp"

namespace {

const utility::Trace log_modes("[KzNorMalActivityConfig]");

// Binds only the method, so a row can be made before the scene controller exists; with no
// controller at the time of the call, nothing happens.
std::function<void()> scene_call(void (KzSceneController::*operation)()) {
    return [operation] {
        if (auto scenes = kz_scene_controller()) ((*scenes).*operation)();
    };
}

KzNorMalActivityRow row(std::string id, std::string name, std::string logo, std::string desc,
                        std::string rewards, std::string gate, std::function<void()> enter) {
    KzNorMalActivityRow r;
    r.Id = std::move(id);
    r.Name = std::move(name);
    r.Logobg = std::move(logo);
    r.descMsg = std::move(desc);
    r.RewStr = std::move(rewards);
    // The level is read before `gate` is moved into the row below; after the move the name could
    // no longer be relied on. A level of 35 gives the caption "35级可以参加".
    r.gate_level = KzNorMalActivityConfig::open_value(gate);
    r.LevelStr = std::to_string(r.gate_level) + "级可以参加";
    r.gate = std::move(gate);
    r.EnterCallback = std::move(enter);
    return r;
}

}  // namespace

namespace KzNorMalActivityConfig {

int64_t open_value(const std::string& sys) {
    // The table defines the SYS_ constants when it loads.
    const auto& table = propOpen();
    const auto id = KzIdConst::resolve(sys);
    // An unresolved name and an id without a row both give 0.
    const auto* r = id ? table.get(*id) : nullptr;
    return r ? r->OpenValue : 0;
}

const std::vector<KzNorMalActivityRow>& rows() {
    // Built once, on the first call, so the opening levels are fixed from then on and the returned
    // reference stays valid.
    static const std::vector<KzNorMalActivityRow> table{
        row("elite_button_", "精英副本", "activity_hero_bg",
            "天庭精锐把守四方，唯有勇者与强者方能在精英副本中取胜。", "宝石、经验、金币、修为",
            "SYS_ELITE_ECTYPE", scene_call(&KzSceneController::open_elite_stage_view)),
        row("mw_button_", "魔王副本", "activity_mw_bg",
            "神魔大战之后，一些魔王坠入深渊。它们在黑暗中等待，等待一位英雄前来解开封印。",
            "大量符石、经验、金币、修为", "SYS_DEVIL_ECTYPE",
            scene_call(&KzSceneController::open_mw_stage_view)),
        row("tangsheng_button_", "保卫唐僧", "activity_mw_bg", "保卫唐僧", "大量符石、经验、金币、修为",
            "SYS_TANGSHENG", scene_call(&KzSceneController::open_tangsheng_stage_view)),
        row("qishier_button_", "七十二变", "activity_mw_bg", "七十二变", "大量符石、经验、金币、修为",
            "SYS_QISHIER", scene_call(&KzSceneController::open_qishier_stage_view)),
        row("qujing_button_", "西天取经", "activity_mw_bg", "西天取经不容易，一走就是几万里。", "大量金币",
            "SYS_QUJING",
            [] {
                // This mode has its own controller, so scene_call does not suit it, and a missing
                // one is logged.
                if (auto escort = kz_qujing_controller())
                    escort->open_qujing();
                else
                    log_modes("西天取经: the escort map is not built yet");
            }),
    };
    return table;
}

}  // namespace KzNorMalActivityConfig

static KzModuleRegistrar registrar("legacy.Activity.KzNorMalActivityConfig", [] { return std::any{}; });
