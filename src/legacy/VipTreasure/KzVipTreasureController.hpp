#pragma once
// The VIP treasure hunt, a per-login member of the session: a token of a VIP level draws one
// prize of that level's ring of 12. The controller sends the enter, search and leave requests,
// keeps the model while a panel is open and feeds the panel the server's rings, draws and
// records. The operations-activity window shows the panel open_view answers in its tab.
#include <memory>

#include "src/legacy/VipTreasure/KzVipTreasureModel.hpp"

namespace korin {
class Packet;
}
class KzVipTreasureView;

class KzVipTreasureController {
public:
    static constexpr const char* MEMBER = "KzVipTreasureController";

    // Sends PT_VIP_TREASURE_ENTER, starts a new model with the bag's tokens and answers a new
    // panel for the caller to add to its screen.
    std::shared_ptr<KzVipTreasureView> open_view();
    // Only with a panel open: PT_VIP_TREASURE_LEAVE, the panel's builder stopped, the panel
    // forgotten.
    void close_view();
    KzVipTreasureModel* get_model() { return model_.get(); }
    // The local tests ("寻宝符不足", then "需要vip" and the page), then PT_VIP_TREASURE_SEARCH;
    // true when sent.
    bool treasure_search(int page);
    void treasure_enter();
    void treasure_leave();
    void treasure_status();
    void treasure_self_record();
    void treasure_all_record();

    void on_treasure_status(korin::Packet& packet);
    void on_treasure_search(korin::Packet& packet);
    void on_treasure_boradcast(korin::Packet& packet);
    void on_treasure_self_record(korin::Packet& packet);
    void on_treasure_all_record(korin::Packet&) {}
    void on_treasure_enter(korin::Packet&) {}
    void on_treasure_leave(korin::Packet&) {}

    void destroy();
    void release();

    std::shared_ptr<KzVipTreasureModel> model_;
    std::shared_ptr<KzVipTreasureView> view_;
};

// KzSession.KzVipTreasureController; nullptr while the session has none.
std::shared_ptr<KzVipTreasureController> kz_vip_treasure_controller();
