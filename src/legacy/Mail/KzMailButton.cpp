/*
 * Builds one row of the mail list and turns a tap on it into a call to its owner. The row shares
 * its mail record with the rest of the mailbox, so update_icons reads the current state straight
 * from that record whenever it is called.
 */
#include "src/legacy/Mail/KzMailButton.hpp"

#include "platform/engine/core/CompositeActions.hpp"
#include "platform/engine/core/IntervalAction.hpp"
#include "platform/engine/core/Node.hpp"
#include "src/legacy/Common/KzColor.hpp"
#include "src/legacy/Misc/KzScale9Sprite.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/Misc/KzUtil.hpp"

KzMailButton::KzMailButton(KzMailModelPtr mail, std::function<void(KzMailButton&)> callback)
    : mail_(std::move(mail)), callback_(std::move(callback)) {
    core_ = engine::Node::create();
    name_ = "KzMailButton";
    set_content_size(WIDTH, HEIGHT);
    auto bg = KzUtil::create_bg2_blue(WIDTH, HEIGHT);
    bg->set_anchor_point(0, 0);
    add_child(bg);
    add_label_ttf(mail_->title_, 24, {70, 48}, KzColor::NORMAL, std::make_pair(0.0, 0.5));
    add_label_ttf(KzMailModel::date_text(mail_->send_time_), 21, {70, 18}, KzColor::NORMAL, std::make_pair(0.0, 0.5));
    // Runs last because it adds sprites to the core_ node created above.
    update_icons();
}

void KzMailButton::update_icons() {
    if (state_icon_) state_icon_->remove_from_parent();
    if (attachment_icon_) attachment_icon_->remove_from_parent();
    state_icon_.reset();
    attachment_icon_.reset();
    // A state other than unread or read leaves the row without a state icon.
    if (mail_->mail_state_ == MAIL_UNREAD)
        state_icon_ = add_sprite("frameui_mail_unread", {35, HEIGHT / 2}, std::make_pair(0.5, 0.5), 2);
    else if (mail_->mail_state_ == MAIL_READ)
        state_icon_ = add_sprite("frameui_mail_readed", {35, HEIGHT / 2}, std::make_pair(0.5, 0.5), 2);
    if (mail_->has_attachment())
        attachment_icon_ = add_sprite("frameui_mail_attachment", {WIDTH - 35, HEIGHT / 2}, std::make_pair(0.5, 0.5), 2);
}

bool KzMailButton::item_set_selected(double, double) {
    run_action(engine::Sequence::create({engine::ScaleTo::create(0.05, 1.15), engine::ScaleTo::create(0.05, 1.0)}));
    return true;
}

bool KzMailButton::item_do_callback() {
    // The local copy keeps the callable alive even if the handler replaces callback_ or releases
    // this row.
    if (auto callback = callback_) callback(*this);
    return true;
}
