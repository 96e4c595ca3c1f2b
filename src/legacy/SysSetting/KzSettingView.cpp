/*
 * Builds the whole settings window in its constructor: a batch layer carries the frame picture,
 * and two buttons are laid over it at TOUCH_LAYER_VIEW - 1. Positions start from the screen centre
 * g_pos_center and the window size scaled by g_res, so width_ and height_ must be set before
 * anything is placed. open_setting makes a fresh window at every call.
 */
#include "src/legacy/SysSetting/KzSettingView.hpp"

#include "platform/engine/core/Node.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzScale9Sprite.hpp"
#include "src/legacy/Misc/KzUtil.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Scene/KzSceneMng.hpp"

KzSettingView::KzSettingView() {
    name_ = "KzSettingView";
    config_view();
}

void KzSettingView::config_view() {
    width_ = WIDTH * g_res;
    height_ = HEIGHT * g_res;
    register_touch_func([](double, double) { return true; });
    batch_node_ =
        std::make_shared<KzLayer>("texture", std::string(RESOURCE_PATH) + "frameui/frameui.png", 30);
    add_child(batch_node_);
    const LegacyPoint C = g_pos_center;
    auto bg = KzUtil::create_bg1(width_, height_);
    bg->set_anchor_point(0.5, 0.5);
    bg->set_position(C.x, C.y);
    batch_node_->add_child(bg);

    // The callback holds a bare this and tests the token first. A shared_ptr to the window in
    // there would form a cycle, since the window owns the button.
    const auto alive = life_token();
    auto close = std::make_shared<KzCloseButton>(
        "plist", "frameui_close",
        [this, alive] {
            if (!alive.expired()) this->close();
        },
        TOUCH_LAYER_VIEW - 1);
    close->set_anchor_point(1, 1);
    // With g_res 1 the button's top right corner lands at C.x + 265, C.y + 193. The inset of 10 is
    // not scaled.
    close->set_position(C.x + width_ / 2 - 10, C.y + height_ / 2 - 10);
    if (close->core_) close->core_->setName("setting_close_button_");
    close_button_ = close;
    add_child(close_button_, 10);

    swich_button_ = std::make_shared<KzButton>(
        "plist", "frameui_normalbutton",
        [] {
            // A channel account is switched through the channel; nothing happens here then.
            const auto* status = KzSession::STATUS();
            if (platform().has_sdk || !status || !status->status_) return;
            if (auto mng = kz_scene_mng()) mng->replay_by_login();
        },
        TOUCH_LAYER_VIEW - 1, std::string("切换账号"), 24);
    swich_button_->set_position(C.x, C.y);
    if (swich_button_->core_) swich_button_->core_->setName("setting_swich_button_");
    add_child(swich_button_, 5);
}

void open_setting() {
    // The temporary is the sole reference held here, so the window outlives this statement only
    // through a reference taken during show().
    std::make_shared<KzSettingView>()->show();
}

static KzModuleRegistrar registrar("legacy.SysSetting.KzSettingView", [] { return std::any{}; });
