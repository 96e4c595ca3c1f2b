#pragma once
// The bag and every item message of the game server, a per-login member of the session. It
// keeps the records the server sends (the bag here, each partner's equipment in its model),
// checks an equip request before sending it, opens the character sheet and passes it every
// change, and opens another player's sheet when that player's details arrive.
//
// The server decides every change: the answers are applied as they state it, their result
// bytes read and not examined.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "src/legacy/Figure/KzItemVo.hpp"

namespace korin {
class Packet;
}
class KzFigureView;
class KzOtherFigureView;
class KzInviteView;
class KzPlayerModel;

class KzFigureController {
public:
    static constexpr const char* MEMBER = "KzFigureController";
    using Bag = std::map<int, KzItemVoPtr>;

    // While no menu on another player is built, a tap on another player's town figure asks
    // for that player's details, which open the player's sheet.
    KzFigureController();

    // The live bag (cell to record), not a copy.
    Bag& get_bag_item_list() { return bag_item_list_; }
    int get_valid_cell() const { return valid_cell_; }
    // Every elixir in the bag, over all its stacks.
    int get_shendan_num() const;

    // The job check, then the level check, each refusing with its floating message and no
    // request; otherwise PT_EQUIP_ITEM to the slot of the item's kind. Answers whether it sent.
    bool send_pt_equip_item(const KzItemVo& item, int partner_id);
    void send_pt_unequip_item(int slot, int partner_id);
    void send_use_item(const KzItemVo& item, int partner_id);
    void send_delete_item(int container_type, int cell, int count);
    void send_adjust_item();
    void get_otherplayer_details(int player_id);
    void send_invite_partner(int sn);
    // No request asks for the recruitable list; it arrives when the server sends it.
    void get_caninvite_list() {}

    void open_figure();
    void close_figure();
    void set_adjust_btn_enable(bool flag);
    void open_other_player_detailsview(std::shared_ptr<KzPlayerModel> player,
                                       std::vector<std::shared_ptr<KzPlayerModel>> partners);
    void open_invite_view();
    void close_invite_view();

    void on_item_bag(korin::Packet& packet);
    void on_bag_valid(korin::Packet& packet);
    void on_equip_item(korin::Packet& packet);
    void on_unequip_item(korin::Packet& packet);
    void on_delete_item(korin::Packet& packet);
    void on_create_item(korin::Packet& packet);
    void on_other_all_partner(korin::Packet& packet);
    void on_can_invite_list(korin::Packet& packet);

    void destroy() { forget_views(); }
    void release() { forget_views(); }

    Bag bag_item_list_;
    int valid_cell_ = 0;
    std::shared_ptr<KzFigureView> figure_view_;
    std::shared_ptr<KzOtherFigureView> other_details_view_;
    std::shared_ptr<KzInviteView> invite_view_;
    std::optional<int> partner_dispacher_id_;
    // Absent until the first ST_PTN_CAN_INVITE.
    std::optional<std::vector<int>> can_invite_list_;

private:
    void forget_views();
    // The partner's equipment list; nullptr (logged) for a partner without a model.
    std::map<int, KzItemVoPtr>* partner_equip(int partner_id, const char* what);
};

// KzSession.KzFigureController; nullptr while the session has none.
std::shared_ptr<KzFigureController> kz_figure_controller();
