/*
 * Shows the question before a role is deleted and acts on the answer. The constructor hangs the
 * text, the field and both buttons on body_, and show() puts the dialog on the current scene.
 * on_delete() compares the typed text with CONFIRM_WORD, then either sends the request through the
 * login controller and closes, or shows an alert that gives the buttons back. on_cancel() runs the
 * caller's callback and closes as well.
 */
#include "src/legacy/Login/KzDeleteDialog.hpp"

#include "platform/engine/core/CompositeActions.hpp"
#include "platform/engine/core/IntervalAction.hpp"
#include "platform/engine/core/Node.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/LegacyTouch.hpp"
#include "src/legacy/Misc/KzAlert.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzScale9Sprite.hpp"
#include "src/legacy/Misc/KzTextFieldTTF.hpp"
#include "src/legacy/Misc/KzUtil.hpp"
#include "src/legacy/Player/KzPlayer.hpp"
#include "src/legacy/Scene/KzSceneMng.hpp"

KzDeleteDialog::KzDeleteDialog(KzRoleRecord model, std::function<void()> cancel_callback)
    : model_(std::move(model)), cancel_callback_(std::move(cancel_callback)) {
    const LegacyPoint C = g_pos_center;
    // A plain node at the screen centre: its children are placed by offsets from the centre, and
    // the scaling in show() grows from there.
    body_ = std::make_shared<KzNode>();
    body_->set_core(engine::Node::create());
    body_->set_position(C.x, C.y);
    add_child(body_);

    auto bg = KzUtil::create_bg1(WIDTH, HEIGHT);
    bg->set_anchor_point(0.5, 0.5);
    bg->set_position(0, 0);
    body_->add_child(bg);

    auto text = std::make_shared<KzLabelTTF>("一旦删除，将不可恢复！请慎用！如确定删除，请输入delete!",
                                             "Arial", 25, LegacySize{430, 0}, 0, 0);
    text->set_color(COLOR_PLAYER_NAME);
    text->set_anchor_point(0, 1);
    // With the top left anchor the text starts at x = -265 + 50 = -215 and y = 150 - 35 = 115; its
    // width of 430 ends at 215, so both margins are equal.
    text->set_position(-WIDTH / 2 + 50, HEIGHT / 2 - 35);
    body_->add_child(text, 1);

    auto field_bg = KzUtil::create_bg2(250, 50);
    field_bg->set_anchor_point(0.5, 0.5);
    field_bg->set_position(0, 0);
    body_->add_child(field_bg, 1);
    name_input = std::make_shared<KzTextFieldTTF>("在此输入delete", LegacySize{220, 0}, 1, "Arial", 25);
    name_input->set_anchor_point(0.5, 0.5);
    name_input->set_position(0, 0);
    if (name_input->core_) name_input->core_->setName("delete_input");
    body_->add_child(name_input, 2);

    const auto alive = life_token();
    ok_button_ = std::make_shared<KzButton>(
        "plist", "frameui_normalbutton",
        [this, alive] {
            if (!alive.expired()) on_delete();
        },
        TOUCH_LAYER_VIEW - 1, std::string("删除"), 24);
    ok_button_->set_position(100, -80);
    body_->add_child(ok_button_, 3);
    cancel_button_ = std::make_shared<KzButton>(
        "plist", "frameui_normalbutton",
        [this, alive] {
            if (!alive.expired()) on_cancel();
        },
        TOUCH_LAYER_VIEW - 1, std::string("取消"), 24);
    cancel_button_->set_position(-100, -80);
    body_->add_child(cancel_button_, 3);

    register_touch_handler(
        [this, alive](const std::string& phase, double x, double y, int) {
            if (alive.expired()) return false;
            if (phase == PHASE_BEGAN && name_input)
                name_input->is_in_pos(x, y);  // opens or closes the keyboard
            return true;
        },
        TOUCH_LAYER_VIEW);
    set_enable_touch(true);
}

void KzDeleteDialog::show() {
    auto scene = kz_current_scene();
    if (!scene) return;
    // shared_from_this() needs the dialog to be owned by a shared_ptr already, so show() cannot be
    // called from the constructor.
    scene->add_child(shared_from_this(), SHOW_LAYER_VIEW);
    body_->set_scale(0.9);
    body_->run_action(
        engine::Sequence::create({engine::ScaleTo::create(0.15, 1.1), engine::ScaleTo::create(0.1, 1.0)}));
}

void KzDeleteDialog::close() {
    if (name_input) name_input->detach_with_ime();
    // The scene may hold the last reference to the dialog, so no member may be used after this
    // call.
    remove_from_parent();
}

void KzDeleteDialog::set_btn_enable(bool flag) {
    if (ok_button_) ok_button_->set_enable(flag);
    if (cancel_button_) cancel_button_->set_enable(flag);
}

void KzDeleteDialog::on_delete() {
    // Switched off first, so a second press cannot send the request twice. The right word closes
    // the dialog; a wrong one leaves the buttons off until the alert is answered.
    set_btn_enable(false);
    const std::string typed = name_input ? name_input->get_string() : std::string();
    if (typed == CONFIRM_WORD) {
        if (auto login = kz_login_controller()) login->send_delete_player(model_);
        close();
        return;
    }
    const auto alive = life_token();
    KzAlert::create("输入错误，请重新输入delete！", ALERT_OK, [this, alive] {
        if (!alive.expired()) set_btn_enable(true);
    });
}

void KzDeleteDialog::on_cancel() {
    if (cancel_callback_) {
        // Runs a copy, so a callback that clears or replaces cancel_callback_ does not destroy the
        // function it is running in. The dialog has not yet been closed at that moment.
        auto cancel = cancel_callback_;
        cancel();
    }
    close();
}
