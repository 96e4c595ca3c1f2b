/*
 * Turns player models into display rows and passes them to the tab's view. Opening the tab fills
 * the view from the player registry and then requests the friend list; later arrivals and new
 * friendships are forwarded one at a time. With no view open, these updates are dropped.
 */
#include "src/legacy/Friend/KzNearbyFriendController.hpp"

#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Friend/KzFriendController.hpp"
#include "src/legacy/Friend/KzNearbyFriendView.hpp"
#include "src/legacy/Model/KzPlayerModel.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Player/KzPlayerMng.hpp"

std::shared_ptr<KzNearbyFriendController> kz_nearby_friend_controller() {
    return KzSession::get<KzNearbyFriendController>(KzNearbyFriendController::MEMBER);
}

KzNearbyRow KzNearbyFriendController::row_of(const KzPlayerModel& model) {
    KzNearbyRow row;
    row.pid = static_cast<uint32_t>(model.player_id_.value_or(0));
    row.job = model.job_.value_or(1);
    row.name = model.player_name_.value_or("");
    row.level = model.level_.value_or(1);
    auto friends = kz_friend_controller();
    // Reflects the friend list at the moment the row is built, and is false without a friend
    // controller.
    row.is_friend = friends && friends->friend_mng_.has_friend(row.pid);
    return row;
}

std::shared_ptr<KzNearbyFriendView> KzNearbyFriendController::create_view() {
    view_ = std::make_shared<KzNearbyFriendView>();
    // Filled before the request goes out, so the first rows use the friend list already held.
    update_view();
    if (auto friends = kz_friend_controller()) friends->send_get_friend_list();
    return view_;
}

void KzNearbyFriendController::update_view() {
    if (!view_) return;
    std::vector<KzNearbyRow> rows;
    auto players = KzSession::get<KzPlayerMng>("KzPlayerMng");
    if (players) {
        int counter = 1;
        for (const auto& [id, model] : players->get_other_player_models()) {
            // Counting starts at 1, so the loop ends after 99 entries; null models use up a place
            // too.
            if (counter >= MAX_NEARBY) break;
            if (model) rows.push_back(row_of(*model));
            ++counter;
        }
    }
    view_->set_friends_info(std::move(rows));
}

void KzNearbyFriendController::add_other_player_model(const std::shared_ptr<KzPlayerModel>& model) {
    if (view_ && model) view_->add_friends_info(row_of(*model));
}

void KzNearbyFriendController::became_friend(uint32_t pid) {
    if (view_) view_->became_friend(pid);
}

namespace {
// Files the class with the session during static initialization, under the name the accessor looks
// up.
const bool filed = [] {
    KzSession::file_member<KzNearbyFriendController>(KzNearbyFriendController::MEMBER);
    return true;
}();
const KzModuleRegistrar reg("legacy.Friend.KzNearbyFriendController", [] { return std::any{}; });
}  // namespace
