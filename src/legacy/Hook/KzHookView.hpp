#pragma once
// The sweep window of one stage: the run count (or all runs the remaining power pays for), the
// power and time they take, the start button that turns into the speed-up button while the
// sweep runs with its countdown, and the report list of the runs done.
//
// The countdown belongs to the timer module, not to the window: it keeps sending the run
// requests when the window has gone with its scene, until it runs down or the login ends.
#include <memory>
#include <string>
#include <vector>

#include "src/legacy/Layer/KzLayerView.hpp"

class KzAlert;
class KzButton;
class KzCoolDownTimer;
class KzLabelTTF;
class KzLayerMask;

class KzHookView : public KzLayerView {
public:
    static constexpr int SINGLE_POWER = 5;
    static constexpr double WIDTH = 800, HEIGHT = 400;
    static constexpr double LIST_WIDTH = 304, LIST_HEIGHT = 272;

    static std::shared_ptr<KzHookView> create(int stage_id);

    // Seconds one run takes: 1 for a VIP, else 60 (fixed when the window is made).
    int single_time() const { return single_time_; }
    void update_data();
    // Enters (true) or leaves the running state.
    void hook_start(bool flag);
    void clean_battle_info();
    void add_battle_info(int idx, int silver, int xiuwei, int exp);
    void finish();
    void close() override;

    // The report text of one run: the parts above 0.
    static std::string reward_text(int silver, int xiuwei, int exp);
    // "%02d:%02d:%02d".
    static std::string clock_text(int seconds);

    // The choice: 1 the run count, 2 every run the remaining power pays for.
    void choose(int type);
    void add_num();
    void sub_num();
    void on_hook_button();
    void on_close_button();

    int stage_id_ = 0;
    int single_time_ = 60;
    int hook_num_ = 1;
    int max_hook_num_ = 0;
    int chose_type_ = 1;
    int need_power_ = 0;
    int need_time_ = 0;
    bool is_hooking_ = false;
    int tick_count_ = 0;
    std::shared_ptr<KzCoolDownTimer> timer_;
    int info_num_ = 0;
    std::vector<std::shared_ptr<KzNode>> info_text_list_;

    std::shared_ptr<KzLabelTTF> need_time_text_, left_time_title_, left_time_text_, hook_num_text_,
        need_power_text_, max_hook_num_text_;
    std::shared_ptr<KzButton> hook_btn_, add_btn_, sub_btn_;
    std::shared_ptr<KzSprite> tick1_, tick2_, tick1_bg_, tick2_bg_;
    std::shared_ptr<KzLayerMask> battle_info_view_;
    // The last question asked (speed-up or stop).
    std::shared_ptr<KzAlert> alert_;

private:
    explicit KzHookView(int stage_id);
    void build();
    void start_countdown();
    bool touch_began(double x, double y);
};
