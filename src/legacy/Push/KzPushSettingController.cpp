/*
 * Supplies the push switch and hands the host the stamina figure and the texts of its local
 * notifications. The model is built on demand by init_push, and create_view fetches it through
 * get_model, so the toggle starts from a loaded choice and reports presses back to the same model.
 * The stamina record goes straight to the host and does not involve the model.
 */
#include "src/legacy/Push/KzPushSettingController.hpp"

#include <chrono>

#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/Login/KzLoginFrames.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Push/KzPushSettingModel.hpp"
#include "src/legacy/Push/KzToggleButton.hpp"

namespace {

// The host's local-notification types.
constexpr int PUSH_TYPE_POWER_FULL = 1;
constexpr int PUSH_TYPE_COME_BACK = 2;

}  // namespace

void KzPushSettingController::init_push() {
    // Building the model loads the stored choice and passes it to the host, so the first call has
    // that side effect. Later calls keep the same model until destroy or release drops it.
    if (!model_) model_ = std::make_shared<KzPushSettingModel>();
}

std::shared_ptr<KzPushSettingModel> KzPushSettingController::get_model() {
    init_push();
    return model_;
}

std::shared_ptr<KzToggleButton> KzPushSettingController::create_view() {
    auto model = get_model();
    auto toggle = std::make_shared<KzToggleButton>("plist", KzLoginFrames::SETTING_SELECT_BG,
                                                   KzLoginFrames::SETTING_SELECTED, "消息推送: ", "开", "关");
    // Turned before anything is registered: showing the toggle changes nothing.
    toggle->turn_on(model->get_is_on().value_or(true));
    // The toggle must not keep the model alive: once the model is dropped, a press still moves the
    // marks but stores nothing.
    std::weak_ptr<KzPushSettingModel> weak = model;
    toggle->register_func(
        [weak] {
            if (auto m = weak.lock()) m->change_value(true);
        },
        [weak] {
            if (auto m = weak.lock()) m->change_value(false);
        });
    return toggle;
}

void KzPushSettingController::update_power_record(std::optional<double> value) {
    if (!value) return;
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    // Milliseconds made from whole seconds: 12 s past the epoch is written as 12000, so nothing
    // finer than a second is kept.
    platform().write_push_setting("push_record_power_time", std::to_string(seconds * 1000));
    platform().write_push_setting("push_record_power", kz_number_text(*value));
}

std::string KzPushSettingController::get_local_push_string(int type) const {
    switch (type) {
        case PUSH_TYPE_POWER_FULL:
            return "体力已经回满，快来继续西行之路吧！";
        case PUSH_TYPE_COME_BACK:
            return "师父被妖怪抓走了，快回来救师父！";
        default:
            return "";
    }
}

namespace {

struct FileMember {
    FileMember() { KzSession::file_member<KzPushSettingController>(KzPushSettingController::MEMBER); }
} file_member;

}  // namespace

static KzModuleRegistrar registrar("legacy.Push.KzPushSettingController", [] { return std::any{}; });
