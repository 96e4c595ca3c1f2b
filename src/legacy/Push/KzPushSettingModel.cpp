/*
 * Keeps one on/off choice in step between memory, the host's push hook and the key-value store,
 * with both loading and later changes going through change_value.
 */
#include "src/legacy/Push/KzPushSettingModel.hpp"

#include "platform/engine/base/UserDefault.hpp"
#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/LegacyCompat.hpp"

namespace {
const utility::Trace log_push("[KzPushSettingModel]");
}

KzPushSettingModel::KzPushSettingModel() {
    load_setting();
}

void KzPushSettingModel::load_setting() {
    const std::string stored = engine::UserDefault::instance().getStringForKey("pushsetting_is_on");
    change_value(stored != "false");
}

void KzPushSettingModel::change_value(std::optional<bool> choice) {
    if (!choice) {
        log_push("pushsetting value must be true or false ");
        return;
    }
    // turn_on_ starts empty, which equals neither true nor false, so the choice loaded by the
    // constructor passes this check and reaches the host.
    if (turn_on_ == choice) return;
    turn_on_ = choice;
    platform().turn_on_push(*choice);
    auto& store = engine::UserDefault::instance();
    store.setStringForKey("pushsetting_is_on", *choice ? "true" : "false");
    store.flush();
}
