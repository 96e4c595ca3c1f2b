#pragma once
// The escort map, full screen over the town: the road picture, dragged sideways, carrying one
// picture per escorting player that moves from left to right over the escort's 15 minutes;
// around it the own escort's remaining time, the escorts and robberies left today with a
// button to buy a robbery, the bonus-hour notice, the player's silver, gold and bound gold,
// and the button "护送取经" that opens the set-up window. Tapping a caravan opens its card,
// whose button robs it.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "src/legacy/Layer/KzLayerView.hpp"
#include "src/legacy/Qujing/KzQujingMng.hpp"

class KzButton;
class KzHusongView;
class KzLabelTTF;
class KzLoadDelay;
class KzPlayerModel;
class KzQujing;
class KzSprite;

class KzQujingView : public KzLayerView {
public:
    static std::shared_ptr<KzQujingView> create();
    ~KzQujingView() override;

    // "护送剩余时间: " with minutes and seconds, neither padded ("1:5" for 65 s).
    static std::string remaining_text(int64_t seconds);
    // The bonus-hour notice for the local hour: 12 and 19 announce it, other hours nothing.
    static std::string special_tips_text(int hour);

    // From now on the clock rewrites the remaining time and the notice every second.
    void start();
    void update_all_nodes();
    // kind 1: the caravan's picture placed anew by its start; any other kind: the changed
    // record handed to its picture without moving it. A caravan without a picture gets one.
    void update_node(const KzQujingNode& node, int kind);
    void update_info();
    void update_special_tips();
    void add_node_(const KzQujingNode& node);
    void remove_node_(int64_t pid);
    // The card of the caravan, at its place on the screen.
    void open_tips(int64_t pid);
    void open_husong_view();
    void close() override;

    std::shared_ptr<KzPlayerModel> player_model_;
    std::shared_ptr<KzSprite> qujing_bg_;
    LegacySize bg_size_{0, 0};
    std::map<int64_t, std::shared_ptr<KzQujing>> node_sprite_list_;
    std::shared_ptr<KzHusongView> husong_view_;
    std::unique_ptr<KzLoadDelay> load_delay_;
    double move_begin_ = 0;

    std::shared_ptr<KzLabelTTF> silver_ttf_, gold_ttf_, bind_gold_ttf_;
    std::shared_ptr<KzLabelTTF> dajie_ttf_, qujing_left_ttf_, time_ttf_, special_ttf_;
    std::shared_ptr<KzButton> buy_dajie_btn_;  // "+": one more robbery for gold

private:
    KzQujingView();
    void build();
    void remove_listeners();
    // How far the road's centre may move from the screen's centre either way.
    double drag_limit() const;

    int silver_id_ = 0, gold_id_ = 0, bind_gold_id_ = 0;
    int dajie_id_ = 0, left_id_ = 0;
    bool listening_ = false;
};
