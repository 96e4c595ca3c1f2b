#pragma once
// The per-login owner of the friend feature: keeps the friend list for the login, sends
// friend requests by id or by name, answers and shows the requests of other players, deletes
// friends and carries private messages with their stored history. An event that needs the
// player's attention (a request, its acceptance or refusal, a private message not on screen)
// shows at once in a town and otherwise waits on the "general" parked-message stack.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "src/legacy/Friend/KzFriendList.hpp"

namespace korin {
class Packet;
}
class KzFriendView;

class KzFriendController : public std::enable_shared_from_this<KzFriendController> {
public:
    static constexpr const char* MEMBER = "KzFriendController";

    KzFriendController();

    // ---- views ----
    // A new friends view for the social window's tab; asks for the list.
    std::shared_ptr<KzFriendView> create_view();
    // A new friends view shown as a window of its own; asks for the list.
    void open_friend();
    void close_view() { friend_view_.reset(); }
    void close_friend() { friend_view_.reset(); }
    // The add dialog with the input filled with the name (empty without one).
    void open_add_friend(const std::optional<std::string>& name = std::nullopt);

    // ---- requests ----
    void send_get_friend_list();
    // Id 0 asks by name. A known friend or the own id is refused locally.
    void send_friend_request(uint32_t player_id, const std::optional<std::string>& name);
    void send_agree_request(int agree, uint32_t requester_id);
    void send_delete_friend_request(uint32_t player_id, uint32_t relation_type);
    void send_private_chat_by_id(uint32_t friend_id, const std::string& text);
    void send_chat_history(uint32_t friend_id);

    // ---- server messages ----
    void on_get_friend_list(korin::Packet& packet);
    void on_friend_request(korin::Packet& packet);
    void on_response_friend(korin::Packet& packet);
    void on_agree_request(korin::Packet&) {}
    void on_delete_friend_request(korin::Packet& packet);
    void on_search_friend(korin::Packet& packet);
    void on_private_chat(korin::Packet& packet);
    void on_chat_history(korin::Packet& packet);

    void destroy() { friend_view_.reset(); }
    void release() { friend_view_.reset(); }

    // Runs the action now in a town, else parks it on the "general" stack.
    static void show_or_park(std::function<void()> action);

    KzFriendList friend_mng_;
    std::shared_ptr<KzFriendView> friend_view_;
};

// KzSession.KzFriendController; nullptr while the session has none.
std::shared_ptr<KzFriendController> kz_friend_controller();
