#pragma once
// The hired companions, a per-login member of the session: which companions of propBrother
// the player owns and which of them are set to fight, exactly as the server's last
// ST_BROTHER_LIST gave them, and the list, buy and fight requests. Buying or changing the
// fight state changes nothing here until the server's next list.
#include <cstdint>
#include <functional>
#include <memory>
#include <set>

namespace korin {
class Packet;
}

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

    // Runs after every list the controller took (the companion window refreshes from it).
    std::function<void()> on_list_changed;

    void destroy() { on_list_changed = nullptr; }
    void release() {}

    std::set<int64_t> brothers_;
    std::set<int64_t> fight_brothers_;
};

std::shared_ptr<KzBrotherController> kz_brother_controller();
