#pragma once
// The daily-rewards controller: the hub of the money tree, the heart-demon trial, the
// gold-to-silver exchange, the peach banquet and the daily sign-in. It keeps the two stages'
// cool-downs, the player's banquet, the invitation to another player's banquet and the sign-in
// state; it opens and closes the hub and the banquet window; it shows the two stages' results
// in the box whose OK leaves the stage.
//
// A per-login member of the session.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

namespace korin {
class Packet;
}
class KzButton;
class KzDayRewardView;
class KzDRBanquetModel;
class KzDRBanquetView;
class KzDRDayReportView;
class KzSprite;

class KzDayRewardController {
public:
    static constexpr const char* MEMBER = "KzDayRewardController";
    static constexpr const char* SHEET = "dayreward/dayreward_resource.plist";
    static constexpr const char* PICTURE = "dayreward/dayreward_resource.jpg";

    virtual ~KzDayRewardController() = default;

    // ---- the hub ----
    // Behind the wait overlay: the hub's sheet, then the hub, on the entry (1 to 5) when given.
    void syn_open_dayreward_view(std::optional<int> index = std::nullopt);
    void open_dayreward_view();
    void close_dayreward_view();
    // The sign-in (when it is open): the hub on its last entry.
    void open_dayreport_view();

    // ---- exchange ----
    // Exchanges left today: the VIP level's allowance minus the day's exchanges.
    int64_t get_buy_gold_lefttime() const;
    void send_buy_gold(int count = 1);
    // Called by the server counters on every change of CNT_GOLD_TO_SILVER; the hub listens
    // to the counter itself.
    virtual void update_buygold_count(int64_t value);

    // ---- banquet ----
    void send_banquet_info();
    // Asks to join the announced banquet: a box, and PT_BANQUET_PARTICIPATE on its OK.
    void send_banquet_participate();
    void close_banquet_view();
    void safe_clear_banquet_button();
    // An announced banquet may be offered: in a town, not the host, past the participation
    // cool-down, the own banquet ready.
    bool can_show() const;

    // ---- sign-in ----
    std::tuple<std::optional<bool>, std::optional<int64_t>, std::optional<int64_t>> get_report_info() const;
    void send_report_done(int day);
    // The automatic opening of the sign-in: in a town, not signed today, not a new character.
    void check_dayreport();

    // ---- server messages ----
    void on_buy_gold(korin::Packet& packet);
    void on_money_tree_info(korin::Packet& packet);
    void on_money_tree_result(korin::Packet& packet);
    void on_xinmo_info(korin::Packet& packet);
    void on_xinmo_result(korin::Packet& packet);
    void on_banquet_info(korin::Packet& packet);
    void on_banquet_refresh(korin::Packet& packet);
    void on_banquet_open(korin::Packet& packet);
    void on_banquet_close(korin::Packet& packet);
    void on_banquet_participate(korin::Packet& packet);
    void on_banquet_participate_cd(korin::Packet& packet);
    void on_banquet_id_broadcast(korin::Packet& packet);
    void on_banquet_id_delete(korin::Packet& packet);
    void on_report_info(korin::Packet& packet);

    void destroy();
    void release();

    // The texts of the two stages' result boxes.
    static std::string money_tree_result_text(uint32_t silver);
    static std::string xinmo_result_text(uint32_t exp);
    // Today's day of the five-day cycle (1 to 5) of a login day.
    static int64_t report_day_of(int64_t login_day);

    // Times are the client clock in whole seconds.
    int64_t money_tree_cooldown_end_time_ = 0;
    int64_t xinmo_cooldown_end_time_ = 0;
    int64_t banquet_participate_cd_ = 0;
    uint32_t banquet_id_ = 0;
    std::string host_name_;
    std::shared_ptr<KzDayRewardView> dayreward_view_;
    std::shared_ptr<KzDRDayReportView> dayreport_view_;
    std::shared_ptr<KzDRBanquetModel> banquet_model_;
    std::shared_ptr<KzDRBanquetView> banquet_view_;
    std::shared_ptr<KzButton> banquet_button_;
    std::optional<bool> report_flag_;
    std::optional<int64_t> report_value_;
    std::optional<int64_t> report_current_day_;

private:
    void clear_scene_part();
    void show_banquet_view();
    std::shared_ptr<KzSprite> banquet_effect_;
};

// KzSession.KzDayRewardController; nullptr while the session has none.
std::shared_ptr<KzDayRewardController> kz_dayreward_controller();

// The client clock in whole seconds.
int64_t kz_dayreward_now();
