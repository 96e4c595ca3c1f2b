/*
 * Draws one friend row and keeps it in step with a friend record. The constructor makes a divider
 * and two empty labels, set_itemVo fills them from the record and picks the colour, and a tap
 * hands the row itself to the stored callback, which can then read itemVo_.
 */
#include "src/legacy/Friend/KzFriendButton.hpp"

#include "platform/engine/core/CompositeActions.hpp"
#include "platform/engine/core/IntervalAction.hpp"
#include "platform/engine/core/Node.hpp"
#include "src/legacy/Common/KzColor.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Layer/KzLayerColor.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzUtil.hpp"
#include "src/legacy/ModuleRegistry.hpp"

namespace {
constexpr int kOnlineColor = KzColor::NORMAL;
constexpr int kOfflineColor = KzColor::GREEN;
constexpr double kPressScale = 1.15;
constexpr double kPressTime = 0.05;
}  // namespace

KzFriendButton::KzFriendButton(std::function<void(KzFriendButton&)> callback) : callback_(std::move(callback)) {
    core_ = engine::Node::create();
    name_ = "KzFriendButton";
    set_content_size(WIDTH, HEIGHT);
    auto divider = std::make_shared<KzLayerColor>(makeColor4(20, 20, 20, 200), WIDTH, 2);
    divider->set_position(0, 0);
    add_child(divider);
    name_label_ = std::make_shared<KzLabelTTF>("", "Arial", 24);
    name_label_->set_anchor_point(0, 0.5);
    name_label_->set_position(10, HEIGHT / 2);
    add_child(name_label_);
    // Anchored at its right edge, at x = 252 - 10 = 242, so a longer job name grows leftwards
    // towards the name, which starts at x = 10.
    job_label_ = std::make_shared<KzLabelTTF>("", "Arial", 24);
    job_label_->set_anchor_point(1, 0.5);
    job_label_->set_position(WIDTH - 10, HEIGHT / 2);
    add_child(job_label_);
}

void KzFriendButton::set_itemVo(KzFriendModelPtr model) {
    itemVo_ = std::move(model);
    // A null record is stored, but the labels keep their previous text and colour.
    if (!itemVo_) return;
    name_label_->set_string(itemVo_->name_);
    job_label_->set_string(KzUtil::get_job_name(static_cast<int>(itemVo_->job_)));
    // Exactly 1 counts as online; any other value gets the offline colour.
    set_online(itemVo_->online_ == 1);
}

void KzFriendButton::set_online(bool online) {
    const auto color = KzColor::create(online ? kOnlineColor : kOfflineColor);
    name_label_->set_color(color);
    job_label_->set_color(color);
}

void KzFriendButton::set_selected() {
    // Grows to 1.15 and returns within 0.1 seconds. Both targets are absolute scales, so repeated
    // presses do not add up, and the release needs no work.
    run_action(engine::Sequence::create(
        {engine::ScaleTo::create(kPressTime, kPressScale), engine::ScaleTo::create(kPressTime, 1.0)}));
}

void KzFriendButton::do_callback() {
    // Calling a copy keeps the function alive even if the callback replaces callback_ on this row.
    if (auto callback = callback_) callback(*this);
}

namespace {
const KzModuleRegistrar reg("legacy.Friend.KzFriend", [] { return std::any{}; });
}
