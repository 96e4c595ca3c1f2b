#pragma once
// The per-login owner of the nearby-players tab: builds its rows from the other players the
// player registry holds (at most MAX_NEARBY - 1 at the opening), adds players who come into
// view while the tab is open and takes the add button from a player who became a friend.
#include <cstdint>
#include <memory>
#include <string>

class KzNearbyFriendView;
class KzPlayerModel;

inline constexpr int MAX_NEARBY = 100;

// One nearby player as the tab shows it.
struct KzNearbyRow {
    uint32_t pid = 0;
    int job = 1;
    std::string name;
    int level = 1;
    bool is_friend = false;
};

class KzNearbyFriendController {
public:
    static constexpr const char* MEMBER = "KzNearbyFriendController";

    // A new view filled from the players in view; asks for the friend list.
    std::shared_ptr<KzNearbyFriendView> create_view();
    void close_view() { view_.reset(); }
    void update_view();
    void add_other_player_model(const std::shared_ptr<KzPlayerModel>& model);
    void became_friend(uint32_t pid);

    void destroy() { view_.reset(); }
    void release() { view_.reset(); }

    static KzNearbyRow row_of(const KzPlayerModel& model);

    std::shared_ptr<KzNearbyFriendView> view_;
};

// KzSession.KzNearbyFriendController; nullptr while the session has none.
std::shared_ptr<KzNearbyFriendController> kz_nearby_friend_controller();
