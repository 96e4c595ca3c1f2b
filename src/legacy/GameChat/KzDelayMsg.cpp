/*
 * Keeps a stack of callbacks and rebuilds its notice icon from scratch after a push, pop or clear,
 * so the badge follows count_. A tap on the icon comes back through pop_msg, which runs the newest
 * callback.
 */
#include "src/legacy/GameChat/KzDelayMsg.hpp"

#include "src/legacy/GameChat/KzNoticeButton.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"

KzDelayMsg::KzDelayMsg(std::string icon_name) : icon_name_(std::move(icon_name)) {}

void KzDelayMsg::push_msg(std::function<void()> callback) {
    if (!callback) return;
    call_back_list_.push_back(std::move(callback));
    ++count_;
    show_notice();
}

void KzDelayMsg::pop_msg() {
    if (count_ <= 0 || call_back_list_.empty()) return;
    // The callback leaves the stack first and runs last, so one that pushes or clears finds the
    // stack and icon up to date. With three parked, the badge already reads 2 when it runs.
    auto callback = std::move(call_back_list_.back());
    call_back_list_.pop_back();
    --count_;
    show_notice();
    callback();
}

void KzDelayMsg::clear_msg() {
    call_back_list_.clear();
    count_ = 0;
    show_notice();
}

void KzDelayMsg::show_notice() {
    if (auto icon = std::move(notice_button_)) {
        if (!icon->is_removed()) icon->remove_from_parent();
    }
    notice_button_.reset();
    if (count_ <= 0) return;
    auto layers = kz_layer_mng();
    auto hud = layers ? layers->get_layer(SHOW_LAYER_UI) : nullptr;
    if (!hud) return;
    std::weak_ptr<const bool> alive = life_;
    notice_button_ = std::make_shared<KzNoticeButton>(icon_name_, [this, alive] {
        if (!alive.expired()) pop_msg();
    });
    notice_button_->set_point_position(point_);
    hud->add_child(notice_button_);
    notice_button_->update_button(count_);
}
