#pragma once
// The own VIP state, a per-login member of the session: the VIP level (0 to MAX_VIP_LV) read
// from the own character, the paid gold still needed for the next level and the progress
// towards it, the pending VIP gifts the server names (0 the first-recharge gift, n the gift of
// VIP level n), their claim, the level digits other screens draw, and the purchases of
// stamina and of one more attempt at a limited stage. Nothing is tested locally: the server
// decides every claim and purchase.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace korin {
class Packet;
}
class KzSprite;
class KzVipView;

class KzVipController {
public:
    static constexpr const char* MEMBER = "KzVipController";

    // Reads the own VIP level, keeps it in vip_level_ and answers it (0 without an own model).
    int get_vip_level();
    // Paid gold still needed for the next level from vip_level_; 0 at the top level. Keeps
    // the paid gold in pay_gold_.
    int64_t get_next_need();
    // Progress from vip_level_ towards the next level in per cent, neither rounded nor
    // clamped; 100 at the top level.
    double get_vip_process();

    // The level in small ("vip_level_<d>") or large ("vip_big_<d>") digit pictures: one
    // sprite below 10, from 10 the tens digit with the units digit attached at its right.
    static std::shared_ptr<KzSprite> config_vip_level(int level);
    static std::shared_ptr<KzSprite> config_big_vip_level(int level);

    void open_vip_view();
    void open_buypower_view();
    // PT_BUY_POWER.
    void buy_power();
    // PT_STAGE_INCR_TIMES for one attempt at the stage.
    void buy_copy(int stage_id);
    const std::vector<int>& get_vip_gift_array() const { return vip_gift_arry_; }
    // PT_VIP_GET_GIFT with the gift level; -1 claims every pending gift.
    void receive_vip_gift(int gift = -1);

    void on_vip_gift_info(korin::Packet& packet);
    void on_get_vip_gift(korin::Packet& packet);
    void on_stage_incr_times(korin::Packet& packet);

    void destroy();
    void release();

    // Every maximal run of decimal digits of the text, in order; anything else separates.
    static std::vector<int> parse_gift_text(const std::string& text);

    int vip_level_ = 0;
    int64_t pay_gold_ = 0;
    std::string vip_gift_list_;
    std::vector<int> vip_gift_arry_;
    std::shared_ptr<KzVipView> vip_view_;

private:
    void set_gift_text(const std::string& text);
};

// KzSession.KzVipController; nullptr while the session has none.
std::shared_ptr<KzVipController> kz_vip_controller();
