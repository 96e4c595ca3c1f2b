#pragma once
// The arena screen: the own standing, the five offered opponents as standing figures (a touch
// on one challenges it), the challenges left with the buy button, the rank reward with its
// claim button, the running cool-down with its clear button, and the buttons of the record
// board and the hero board. Everything it shows comes from the arena controller.
#include <cstdint>
#include <memory>
#include <vector>

#include "src/legacy/Layer/KzLayerView.hpp"

class KzButton;
class KzLabelTTF;
class KzPlayer;
class KzSprite;
class KzTimer;

class KzAthleticView : public KzLayerView {
public:
    // Slot pitch of the opponents, before the resolution factor.
    static constexpr double SLOT_PITCH = 180;
    static constexpr int SLOTS = 5;
    static constexpr double DIMMED = 110;
    // The opponents' figures stand smaller than in town, each name line just above its own
    // figure's head (NAME_GAP over the head point of the figure's look; NAME_ROW above the foot
    // without a figure).
    static constexpr double FIGURE_SCALE = 0.7;
    static constexpr double NAME_GAP = 12;
    static constexpr double NAME_ROW = 120;

    static std::shared_ptr<KzAthleticView> create();
    // Slot i (from 0) of n opponents: five slots centred on the screen, a sixth or later in
    // the fifth.
    static double slot_x(size_t index);
    // "冷却时间: hh:mm:ss".
    static std::string cool_down_text(int64_t seconds);
    // "第%d位奖励：%4dW" of the rank and the silver in whole ten-thousands.
    static std::string reward_text(uint32_t rank, uint32_t silver);

    void close() override;
    void reset_reward_button();
    void set_reward_enable(bool flag);
    void reset_challenge_time(uint32_t left, uint32_t buys);
    void set_add_time_enable(bool flag);
    void clear_challenge_time();
    void show_record();
    void init_hero_list();
    void safe_del_count_down_timer();
    void safe_del_count_down_label();
    void safe_del_cd_button();
    // A touch that begins on a figure challenges it; answers whether it hit one.
    bool touch_opponent(double x, double y);
    // The board closed itself.
    void board_closed(const KzLayerView* board);

    std::vector<std::shared_ptr<KzPlayer>> challenge_list_;
    size_t challenge_list_len_ = 0;
    std::shared_ptr<KzLabelTTF> left_challenge_label_;
    std::shared_ptr<KzButton> add_time_button_;
    std::shared_ptr<KzSprite> add_time_plus_sign_;
    std::shared_ptr<KzButton> reward_button_;
    std::shared_ptr<KzTimer> count_down_timer_;
    std::shared_ptr<KzLabelTTF> count_down_label_;
    std::shared_ptr<KzButton> clear_cd_button;
    std::shared_ptr<KzLayerView> pop_layer;

private:
    KzAthleticView();
    void config_view();
    void config_standing();
    void config_reward();
    void config_opponents();
    void start_count_down();
    void count_down_step();
    void open_board(std::shared_ptr<KzLayerView> board);
    void ask_add_time();
    void ask_clear_cd();
};
