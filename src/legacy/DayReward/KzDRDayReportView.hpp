#pragma once
// The daily sign-in panel of the daily-rewards hub: one row per day of the five-day cycle with
// its three ordinary gifts, the three gifts of the VIP page in view and the claim button that
// only today's row offers until today is signed; a strip of fifteen VIP pages (one per VIP
// level) turned by its arrows or a swipe. Touching a gift shows its tip with the count at the
// own level.
#include <array>
#include <memory>
#include <optional>

#include "src/legacy/Layer/KzLayer.hpp"

class KzButton;
class KzLabelTTF;
class KzSprite;
struct KzSignGift;

class KzDRDayReportView : public KzLayer {
public:
    static constexpr int DAYS = 5;
    static constexpr int VIP_PAGES = 15;
    static constexpr double WIDTH = 600, HEIGHT = 430;
    // A swipe this long turns one page.
    static constexpr double SWIPE = 50;

    static std::shared_ptr<KzDRDayReportView> create();

    // Re-reads the level and the sign-in state and applies the claim rule to every row.
    void update_require_btn();
    void set_general_reward_items();
    void set_vip_reward_items(int vip_page);
    // Turns the VIP strip to the page (1 to 15; outside, nothing).
    void turn_to(int page);

    // The bit of a day in the claimed bits (day 1 -> 1 ... day 5 -> 16).
    static int64_t report_value_bit(int day);
    // The claim button of a day: shown (and enabled), or hidden with the claimed mark or without.
    enum class Claim { OFFERED, HIDDEN, CLAIMED };
    static Claim claim_state(int day, bool signed_today, int64_t claimed_bits, int64_t today);
    // The gift's count at a level.
    static int64_t gift_count(const KzSignGift& gift, int64_t level);

    int64_t player_level_ = 1;
    std::optional<bool> report_flag_;
    std::optional<int64_t> report_value_, report_current_day_;
    int vip_page_ = 1;
    std::array<std::array<LegacyPoint, 3>, DAYS> general_cell_{}, vip_cell_{};
    std::array<std::shared_ptr<KzButton>, DAYS> reward_bnt_{};
    std::array<std::shared_ptr<KzSprite>, DAYS> claimed_mark_{};
    std::array<std::array<std::shared_ptr<KzButton>, 3>, DAYS> general_reward_item_{}, vip_reward_item_{};
    std::shared_ptr<KzLabelTTF> vip_title_;
    std::shared_ptr<KzNode> mask_layer_;

private:
    KzDRDayReportView();
    void build();
    void claim(int day);
    std::shared_ptr<KzButton> gift_icon(const KzSignGift& gift, const LegacyPoint& at);
    void read_state();
    std::optional<double> swipe_from_;
};
