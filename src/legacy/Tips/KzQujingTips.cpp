/*
 * Builds the card of one escort on the map, with its facts, the gain for this player and a button
 * to rob it. The gain and remaining time are worked out from the escort, the player's own model
 * and a given clock value, then drawn as label and value lines. The press reaches the escort code
 * through a static slot that is read at that moment, so a handler installed after the card was
 * built still works.
 */
#include "src/legacy/Tips/KzQujingTips.hpp"

#include <algorithm>
#include <ctime>

#include "src/legacy/Common/KzColor.hpp"
#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzUtil.hpp"
#include "src/legacy/Model/KzPlayerModel.hpp"
#include "src/legacy/Player/KzPlayerMng.hpp"

namespace {

const utility::Trace log_qujing("[KzQujingTips]");

// Null when there is no player manager or no own model yet. The pointer is borrowed, so use it at
// once and do not store it.
const KzPlayerModel* own_model() {
    auto players = KzSession::get<KzPlayerMng>("KzPlayerMng");
    return players ? players->get_player_owner_model().get() : nullptr;
}

}  // namespace

KzQujingTips::KzQujingTips(double width, double height, int priority) : KzTipsView(width, height, priority) {
    name_ = "KzQujingTips";
    config_tips();
}

void KzQujingTips::set_tips_position(const LegacyPoint& pos) {
    place_beside(pos);
}

std::function<void(int64_t)>& KzQujingTips::sent_qujing_dajie() {
    static std::function<void(int64_t)> slot;
    return slot;
}

// For 1000 money, an escort of level 30 and a player of level 25 the gain is 1000 x (0.1 + 0.05) =
// 150. An escort at or below the player's level gives the plain tenth, 100, since the difference
// is held at 0 or more.
double KzQujingTips::get_dajie_money(double money, int escort_level, int player_level) {
    return money * (0.1 + std::max(0, escort_level - player_level) * 0.01);
}

// An escort runs 15 x 60 = 900 seconds. With 130 gone, 770 are left, shown as 12分50秒.
std::string KzQujingTips::remaining_text(int64_t started, int64_t now) {
    const int64_t r = std::max<int64_t>(0, QUJING_TIME * 60 - (now - started));
    return std::to_string((r / 60) % 60) + "分" + std::to_string(r % 60) + "秒";
}

std::vector<std::pair<std::string, std::string>> KzQujingTips::lines(const Escort& node, int64_t now) {
    const auto* own = own_model();
    // The player's own escort shows its full money, not a robbing share. Without an own model the
    // escort counts as someone else's and the player as level 1.
    const bool own_escort = own && own->player_id_ == node.pid_;
    const int own_level = own ? static_cast<int>(own->level_.value_or(1)) : 1;
    const double gain = own_escort ? node.money_ : get_dajie_money(node.money_, node.level_, own_level);
    return {
        {"职业: ", KzUtil::get_job_name(node.job_)},
        {"战斗力: ", std::to_string(node.gs_)},
        {"被打劫次数: ", std::to_string(node.dajie_times_) + "/1"},
        {"可获得收益: ", kz_number_text(gain)},
        {"剩余时间: ", remaining_text(node.time_, now)},
    };
}

void KzQujingTips::config_qujing_tips(const Escort& node, std::optional<int64_t> now) {
    node_ = node;
    // Read once, so the remaining time on the card does not tick down.
    const int64_t at = now.value_or(static_cast<int64_t>(std::time(nullptr)));
    double offset = add_text(node.name_, -15, 23, KzColor::create(KzColor::TITLE));
    auto level = std::make_shared<KzLabelTTF>("Lv " + std::to_string(node.level_), "Arial", 23.0);
    level->set_anchor_point(0, 1);
    // Starts 12 points past last_right_, so the name has to be added first; both hang from 15
    // points below the top.
    level->set_position(last_right_ + 12, height_ - 15);
    add_child(level, 2);
    for (const auto& [label, value] : lines(node, at)) offset = add_pair(label, value, offset);
    // The press needs only the id, so the action holds neither the card nor the escort.
    const int64_t pid = node.pid_;
    dajie_btn_ = add_action_button(
        "打劫",
        [pid] {
            if (auto& rob = sent_qujing_dajie()) {
                rob(pid);
                return;
            }
            log_qujing("sent_qujing_dajie: KzQujingController:sent_qujing_dajie " + std::to_string(pid));
        },
        24);
    const auto size = dajie_btn_->get_content_size().value_or(LegacySize{110, 45});
    dajie_btn_->set_position(width_ / 2, 12 + size.height / 2);
}
