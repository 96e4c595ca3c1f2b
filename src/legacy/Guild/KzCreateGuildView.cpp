/*
 * Builds the guild creation form in its constructor and reports what the player does through two
 * callbacks. Confirming reads the name field, runs the name check and then either shows the reason
 * in an alert or hands the name to the create callback. The form neither sends a request nor takes
 * itself off the screen; both are left to the callbacks.
 */
#include "src/legacy/Guild/KzCreateGuildView.hpp"

#include "platform/engine/core/Node.hpp"
#include "src/legacy/Common/KzColor.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Guild/GuildViewHelper.hpp"
#include "src/legacy/Guild/define_guild_ext.hpp"
#include "src/legacy/LegacyTouch.hpp"
#include "src/legacy/Misc/KzAlert.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzCursorTextField.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzScale9Sprite.hpp"
#include "src/legacy/Misc/KzUtil.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Scene/KzSceneMng.hpp"

KzCreateGuildView::KzCreateGuildView(double width, double height) : width_(width), height_(height) {
    name_ = "KzCreateGuildView";
    set_content_size(width, height);
    // Every touch on the form that its buttons and field leave is the form's.
    register_touch_handler([](const std::string& phase, double, double, int) { return phase == PHASE_BEGAN; },
                           TOUCH_LAYER_VIEW - 3);
    set_enable_touch(true);
    auto bg = KzUtil::create_bg1(width, height);
    bg->set_position(width / 2, height / 2);
    add_child(bg);
    auto [plate, label] = GuildViewHelper::create_title("创建帮派");
    plate->set_position(width / 2, height - 36);
    add_child(plate);
    // The token lets a button callback find out that the form is gone before it touches this.
    // Capturing a shared pointer instead would make the form and its own button keep each other
    // alive.
    const auto alive = life_token();
    auto close = GuildViewHelper::create_close_back_button(*this, width, height, true, [this, alive] {
        if (!alive.expired() && close_callback_) close_callback_();
    });
    if (close->core_) close->core_->setName("guild_create_close");
    auto field_bg = KzUtil::create_bg2(345, 48);
    field_bg->set_position(width / 2, 150);
    add_child(field_bg);
    name_input_ = std::make_shared<KzCursorTextField>("输入帮派名字", 335, 40, 0, "Arial", 22);
    name_input_->set_position(width / 2 - 167, 130);
    if (name_input_->core_) name_input_->core_->setName("guild_create_name");
    if (auto scene = kz_current_scene()) name_input_->set_cur_scene(scene.get());
    add_child(name_input_, 2);
    add_label_ttf(guild_data::GUILD_TIPS_CREATE_GUILD, 18, {width / 2, 100}, KzColor::NORMAL, std::make_pair(0.5, 0.5));
    ok_button_ = GuildViewHelper::create_button(
        "确定",
        [this, alive] {
            if (!alive.expired()) on_confirm();
        },
        "guild_create_ok");
    ok_button_->set_position(width / 2, 45);
    add_child(ok_button_, 2);
}

// Refuses a missing or an empty name; the second value is the alert text and stays empty on
// success. Length and characters are not looked at here.
std::pair<bool, std::string> KzCreateGuildView::check_guild_name(const std::optional<std::string>& name) {
    if (!name || name->empty()) return {false, "帮派名字不能为空"};
    return {true, ""};
}

void KzCreateGuildView::on_confirm() {
    const std::string name = name_input_->get_string();
    const auto [ok, why] = check_guild_name(name);
    if (!ok) {
        KzAlert::create(why, ALERT_OK);
        return;
    }
    // Holds the form until the call returns: the create callback may drop the last other
    // reference, which would destroy create_callback_ while it runs.
    auto keep = self();
    if (create_callback_) create_callback_(name);
}

static KzModuleRegistrar registrar("legacy.Guild.KzCreateGuildView", [] { return std::any{}; });
