#pragma once
// What the activity windows ask of features built elsewhere: the VIP controller's gift list
// and gift claim (the first-recharge tab), the treasure hunt's panel (the treasure tab) and
// the escort map (the hub's escort row). Each owner fills its slots when its module is built;
// an empty slot answers nothing and does nothing.
#include <functional>
#include <memory>
#include <vector>

class KzNode;

struct KzActivitySeams {
    static KzActivitySeams& instance() {
        static KzActivitySeams seams;
        return seams;
    }

    // get_vip_gift_array of the VIP controller: the claimable VIP gift levels.
    std::function<std::vector<int>()> vip_gift_array;
    // receive_vip_gift of the VIP controller (0: the first-recharge gift).
    std::function<void(int gift_level)> receive_vip_gift;
    // open_view / close_view of the treasure-hunt controller: the panel the treasure tab shows.
    std::function<std::shared_ptr<KzNode>()> open_treasure;
    std::function<void()> close_treasure;
    // open_qujing of the escort controller.
    std::function<void()> open_qujing;
};
