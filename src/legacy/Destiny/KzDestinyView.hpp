#pragma once
// The star chart ("星象图"), the fate-orb window: the main partner's figure inside an orbit of
// 10 slots, the orb bag of 15 cells, five gaze buttons with the gold stage, the one-key merge
// and gaze buttons, the star-stone shop's button, the silver, gold and star-stone counts and
// the number of orbs the partner wears.
//
// Orbs are moved, merged and equipped by dragging: a drop on an orb asks whether to merge, a
// drop on an empty cell or open slot moves, a bag orb dropped on the figure goes to the first
// open empty slot. Every accepted drop becomes one PT_DESTINY_MOVE; no further drag starts
// before its reply (the controller sets the drag state back to idle). While a one-key gaze is
// replayed, drags and the gaze buttons answer "正在观星中".
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "src/legacy/Destiny/KzDestinyVo.hpp"
#include "src/legacy/Layer/KzLayerView.hpp"

class KzDestiny;
class KzDestinyShopView;
class KzLabelTTF;
class KzPlayer;
class KzSprite;

class KzDestinyView : public KzLayerView {
public:
    static constexpr double WIDTH = 947, HEIGHT = 540;
    // Drag states.
    static constexpr int DRAG_IDLE = 1;
    static constexpr int DRAG_MOVING = 2;
    static constexpr int DRAG_DROPPED = 3;  // waiting for the player's answer or the server's reply
    // Where a dragged orb came from.
    static constexpr int FROM_ORBIT = 1;
    static constexpr int FROM_BAG = 2;

    using ButtonList = std::map<int, std::shared_ptr<KzDestiny>>;
    using PlaceList = std::map<int, std::shared_ptr<KzSprite>>;

    KzDestinyView();

    void close() override;
    // Removes the silver and gold listeners.
    void close_clear();

    void set_gaze_button(int stage);
    void show_noet_effect(int level);
    void set_partner_equip(int64_t partner_id);
    // Whether the orbit slot is closed at the main partner's level now.
    bool is_ban(int slot) const;

    void update_all(ButtonList& buttons, const std::map<int, KzDestinyVoPtr>& records,
                    const PlaceList& places);
    void add_destiny(ButtonList& buttons, const std::shared_ptr<KzDestiny>& sprite, int index,
                     const PlaceList& places);
    void del_destiny(ButtonList& buttons, int index);
    bool hit_button_gz(ButtonList& buttons, int index);
    void onekey_merge_effect(const KzDestinyVoPtr& record);
    // The bag and the shown orbit from the model again, the drag state idle.
    void show_model();

    void update_money(std::optional<double> silver, std::optional<double> gold);
    void update_attr();
    void display_time_counter(int hours, int minutes, int seconds);
    void cansel_time_counter();

    // The drop rules' checks; each shows its refusal and answers whether the drop may go on.
    bool check_onekey_gaze_destiny();
    bool check_equip(const KzDestinyVo& dragged);
    bool check_can_merge(const KzDestinyVo& dragged, const KzDestinyVo& target);
    bool check_destiny_repeat(int origin, const KzDestinyVo& dragged, const KzDestinyVo* target);
    // "<winner> 将吞噬 <loser> ?"
    static std::string get_merge_info(const KzDestinyVo& dragged, const KzDestinyVo& target);

    bool on_touch_begin(double x, double y) override;
    void on_touch_move(double x, double y) override;
    void on_touch_end(double x, double y) override;

    // The centre of a bag cell or an orbit slot, on the screen.
    static LegacyPoint cell_center(int cell);
    static LegacyPoint slot_center(int slot);
    // The figure area: a bag orb dropped here goes to the first open empty slot.
    static bool in_figure_area(double x, double y);

    ButtonList bag_button_list_;
    ButtonList equip_button_list_;
    PlaceList bag_gz_list_;
    PlaceList equip_gz_list_;
    std::map<int, bool> is_banned_;  // slots closed when the chart opened
    std::map<int, std::shared_ptr<KzButton>> gaze_buttons_;
    std::shared_ptr<KzButton> curr_gaze_btn_;
    std::shared_ptr<KzButton> gold_destiny_btn_, shop_btn_, onekey_merge_btn_, onekey_gaze_btn_;
    bool onekey_gazing_flag_ = false;
    int touch_stage_lock_ = DRAG_IDLE;
    std::shared_ptr<KzDestiny> tmp_sprite_;
    LegacyPoint tmp_pos_{};
    int src_type_ = 0, src_index_ = 0;
    // The empty cell or slot a plain move aims at, until the reply: 1 bag or 2 orbit, index.
    std::optional<std::pair<int, int>> hit_button_;
    int64_t current_partner_id_ = 0;
    std::shared_ptr<KzPlayer> current_partner_;
    std::shared_ptr<KzDestinyShopView> destiny_shop_view_;
    std::shared_ptr<KzLabelTTF> silver_ttf_, gold_ttf_, destiny_fragment_ttf_, destiny_ttf_;
    std::shared_ptr<KzLabelTTF> lucky_star_label_;
    std::function<int()> order_order_func_;
    std::shared_ptr<KzSprite> guidebg_;
    std::shared_ptr<KzNode> orb_layer_;

private:
    void config_view();
    std::shared_ptr<KzNode> get_batch_node();
    void put_back();
    void forget_drag();
    void press_gaze();
    void press_onekey_merge();
    void press_onekey_gaze();
    void press_gold_stage();
    void open_shop();
    void drop_on_bag(int cell);
    void drop_on_slot(int slot);
    void drop_on_figure();
    // The merge question for a drop on an orb; OK sends the move.
    void ask_merge(const std::shared_ptr<KzDestiny>& target, int target_list, int target_index);
    void send_move(int dst_list, int dst_index);
    ButtonList& list_of(int origin);

    int silver_dispach_ = 0, gold_dispach_ = 0;
};

// A counting function: its first call answers SHOW_LAYER_TOP + 1, each further call one more.
std::function<int()> order_counter();
// The sprite moves to the point in 0.3 s, fading in and out, then leaves the screen.
void run_action_fly_in(const std::shared_ptr<KzNode>& sprite, const LegacyPoint& point);
