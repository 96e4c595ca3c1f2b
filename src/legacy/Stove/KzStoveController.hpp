#pragma once
// The forge's packets, a per-login member of the session: it opens the forge window, sends the
// strengthen, inlay, upgrade, merge and engrave requests, applies the answers to the worn
// records in place (every window holding them sees the change), refreshes the open window and
// its pages, and tells per forge button whether work is waiting (the promote icons, the tab
// notes and the HUD's badge).
#include <array>
#include <cstdint>
#include <memory>

namespace korin {
class Packet;
}
class KzItemVo;
class KzStoveView;

class KzStoveController {
public:
    static constexpr const char* MEMBER = "KzStoveController";
    using ButtonFlags = std::array<bool, 6>;  // by forge button 1..6 at 0..5

    void open_stove();
    void close_stove() { stove_view_.reset(); }
    void destroy() { stove_view_.reset(); }
    void release() { stove_view_.reset(); }

    void send_strengthen(int partner_id, int slot);
    void send_inlay_info(int partner_id);
    void send_inlay(int partner_id, int slot, int hole);
    void send_inlay_upgrade(int partner_id, int slot, int hole);
    void send_inlay_stone_merge(int cell, int count);
    void send_engrave(int partner_id, int slot, int type, int count);

    void on_strengthen(korin::Packet& packet);
    void on_inlay_info(korin::Packet& packet);
    void on_inlay(korin::Packet& packet);
    void on_inlay_upgrade(korin::Packet& packet);
    void on_inlay_stone_merge(korin::Packet& packet);
    void on_engrave(korin::Packet& packet);
    // The server's equipment-building notice: the client builds no equipment, so it is taken
    // and left without effect.
    void on_build_equip(korin::Packet& packet);

    // Every engrave stone of that id in the bag.
    static int get_engrave_amount(int64_t stone_id);
    // Whether one strengthen step of the worn item is allowed now: the wearer's level above the
    // strengthen level and the own silver at least the cost.
    static bool can_strengthen(const KzItemVo& item, int wearer_level, int64_t silver);
    ButtonFlags can_strengthen_tbl() const;
    ButtonFlags can_inlay_tbl() const;
    ButtonFlags can_engrave_tbl() const;
    bool has_equip_upgrade() const;
    bool has_equip_inlay() const;
    bool has_equip_engrave() const;

    std::shared_ptr<KzStoveView> stove_view_;
    bool is_first_load_ = false;

private:
    void on_hole(korin::Packet& packet, const char* what);
};

// KzSession.KzStoveController; nullptr while the session has none.
std::shared_ptr<KzStoveController> kz_stove_controller();
