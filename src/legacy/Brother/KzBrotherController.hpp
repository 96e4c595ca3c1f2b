#pragma once
// The hired companions, a per-login member of the session: which companions of propBrother
// the player owns and which of them are set to fight, exactly as the server's last
// ST_BROTHER_LIST gave them, the list, buy and fight requests, and the companion window.
// Buying or changing the fight state changes nothing here until the server's next list,
// which also refreshes the open window.
#include <cstdint>
#include <functional>
#include <memory>
#include <set>

namespace korin {
class Packet;
}

class KzBrotherView;

class KzBrotherController {
public:
    static constexpr const char* MEMBER = "KzBrotherController";

    // Handlers: the list replaces both sets (a malformed list is dropped whole); the buy and
    // fight answers carry nothing.
    void on_brother_list(korin::Packet& packet);
    void on_brother_buy(korin::Packet&) {}
    void on_brother_fight(korin::Packet&) {}

    bool has_brother(int64_t id) const { return brothers_.count(id) != 0; }
    bool is_fighting(int64_t id) const { return fight_brothers_.count(id) != 0; }

    void get_brother_list();
    void buy_brother(int64_t id);
    void brother_fight(int64_t id, bool fight);

    // Builds the companion window and shows it (one at a time: a second call while one is
    // open does nothing); its close button clears view_.
    void open_brother();
    void close_view();

    // Runs after every list the controller took, after the open window's refresh.
    std::function<void()> on_list_changed;

    void destroy();
    void release() {}

    std::shared_ptr<KzBrotherView> view_;

    std::set<int64_t> brothers_;
    std::set<int64_t> fight_brothers_;
};

std::shared_ptr<KzBrotherController> kz_brother_controller();
