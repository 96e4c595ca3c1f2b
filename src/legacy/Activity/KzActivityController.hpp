#pragma once
// The operations activities and the daily-modes hub, a per-login member of the session: the
// level gifts and accumulated-recharge gifts the server says may be claimed now, the claim and
// gift-code requests, and the two windows (the activity window and the hub).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace korin {
class Packet;
}
class KzActivityView;
class KzNorMalActivityView;

class KzActivityController {
public:
    static constexpr const char* MEMBER = "KzActivityController";
    static constexpr const char* SHEET = "yyactivity/yyactivity.plist";
    static constexpr const char* PICTURE = "yyactivity/yyactivity.png";
    static constexpr const char* HUB_SHEET = "activity/activity_resource.plist";
    static constexpr const char* HUB_PICTURE = "activity/activity_resource.png";

    // The numbers of a text, in order: each maximal run of decimal digits is one number and
    // every other character only separates ("10,20,30" -> 10, 20, 30).
    static std::vector<int64_t> numbers_of(const std::string& text);

    // ---- the activity window ----
    void syn_open_activity_view();
    void open_activity_view();
    void close_activity_view();

    // ---- the daily-modes hub ----
    void syn_open_normalactivity_view();
    void open_normalactivity_view();
    void close_normalactivtiy_view();

    // ---- packets ----
    void on_reward_tbl_info(korin::Packet& packet);
    void on_cdkey_valid(korin::Packet& packet);

    const std::vector<int64_t>& get_level_reward_array() const { return level_reward_arry_; }
    const std::vector<int64_t>& get_pay_reward_array() const { return pay_reward_arry_; }
    bool check_current_level_reward(int64_t level) const;
    // Row numbers count from 1; a row without a flag is not claimable.
    bool check_current_pay_reward(int64_t row) const;

    void send_level_reward(int64_t level);
    void send_pay_reward(int64_t row);
    void send_cdkey(const std::string& text);

    void release();
    void destroy();

    std::shared_ptr<KzActivityView> activity_view_;
    std::shared_ptr<KzNorMalActivityView> normalacitvity_view_;
    std::string level_reward_list_;
    std::string pay_reward_list_;
    std::vector<int64_t> level_reward_arry_;
    std::vector<int64_t> pay_reward_arry_;
};

// KzSession.KzActivityController; nullptr while the session has none.
std::shared_ptr<KzActivityController> kz_activity_controller();
