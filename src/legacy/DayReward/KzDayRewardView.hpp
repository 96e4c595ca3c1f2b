#pragma once
// The daily-rewards hub: a column of five tabs (money tree, heart demon, exchange, banquet,
// sign-in) beside the page of the selected entry. An entry page shows the entry's picture,
// its description (the exchange its price lines), its reward, today's remaining uses and the
// enter button, which counts the stage's cool-down down while one runs; the sign-in tab shows
// the sign-in panel. A change of the exchange counter turns the hub to the exchange page.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "src/legacy/Layer/KzLayerView.hpp"

class KzButton;
class KzSprite;
class KzTimer;
struct KzDayRewardEntry;

class KzDayRewardView : public KzLayerView {
public:
    static constexpr double WIDTH = 820, HEIGHT = 540;
    static constexpr double TAB_COLUMN = 190;

    static std::shared_ptr<KzDayRewardView> create();

    // Selects the entry (from 1) and builds its page.
    void config_enter(int index);
    // Puts a new sign-in panel on the page.
    void config_dayreport();
    void safe_delete_money_tree_timer();
    void safe_delete_xinmo_timer();
    void close() override;

    // "mm:ss" of the seconds left (hours dropped).
    static std::string cooldown_text(int64_t seconds);

    std::map<std::string, std::shared_ptr<KzButton>> tab_buttons_;  // by entry Id
    std::shared_ptr<KzSprite> select_bg_;
    std::shared_ptr<KzNode> activity_layer_;
    std::shared_ptr<KzButton> enter_button_;
    std::shared_ptr<KzTimer> money_tree_timer_, xinmo_timer_;
    std::optional<int> dp_gtos_id_;
    int selected_ = 0;

private:
    KzDayRewardView();
    void build();
    void build_page(const KzDayRewardEntry& entry);
    // The enter button's cool-down countdown against the end time; the timer slot it runs in.
    void run_cooldown(int64_t end_time, std::shared_ptr<KzTimer>& timer, const KzDayRewardEntry& entry);
};
