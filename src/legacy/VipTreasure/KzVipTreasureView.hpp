#pragma once
// The treasure-hunt panel, shown inside the operations-activity window: the ring of 12 prize
// cells (clockwise from the top-left corner of a 4 x 4 square) with each prize's remaining
// count, the highlight that spins three laps onto a drawn prize, the page selector (one page
// per VIP level), the page's token count, the button "寻宝" and the two record boxes. It builds
// itself over five frames; refreshes asked for before that are skipped.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "src/legacy/Layer/KzLayer.hpp"

class KzButton;
class KzItemTips;
class KzLabelTTF;
class KzLayerMask;
class KzLoadDelay;
class KzSprite;
class KzTimer;
class KzVipTreasureModel;
struct KzTreasureCell;

class KzVipTreasureView : public KzLayer {
public:
    static constexpr double WIDTH = 640, HEIGHT = 440;
    static constexpr double CELL = 72;

    // One step of a spin: the cell the highlight moves to and its fade-in time.
    struct SpinStep {
        int cell = 0;
        double seconds = 0;
    };
    // The steps of a spin onto the first cell in ring order holding the prize, three laps from
    // cell 1. A prize in no cell ends on cell 12 of the third lap.
    static std::vector<SpinStep> spin_plan(const std::vector<KzTreasureCell>* cells, int64_t prize);
    // Ring position 1..12 -> its column and row on the 4 x 4 square (0,0 the top left).
    static std::pair<int, int> ring_slot(int cell);

    explicit KzVipTreasureView(std::shared_ptr<KzVipTreasureModel> model);
    ~KzVipTreasureView() override;

    void show_cur_page();
    // The ring fill: the highlight sweeps cells 1 to 12, each taking its prize as it passes.
    static constexpr double FILL_FADE = 0.01, FILL_END_FADE = 0.2;
    void load_item_list(const std::vector<KzTreasureCell>& cells);
    bool filling() const { return static_cast<bool>(fill_sweep_); }
    // The centre of a ring cell (1 to 12, clockwise from the top-left corner).
    LegacyPoint cell_position(int cell) const;
    void move_to_item(int64_t prize);
    void update_xunbaofu_num();
    void update_my_record();
    void update_other_record();
    void lock_btn(bool lock);
    void stop_building();
    bool built() const { return built_; }
    bool spinning() const { return static_cast<bool>(spin_timer_); }

    std::shared_ptr<KzVipTreasureModel> model_;
    int cur_page_ = 1;
    int cur_idx_ = 2;
    std::vector<std::shared_ptr<KzSprite>> gz_list_;
    struct Prize {
        std::shared_ptr<KzSprite> icon;
        int64_t item_id = 0;
        int64_t reward_num = 0;
    };
    std::vector<Prize> item_sprite_list_;
    std::vector<std::shared_ptr<KzLabelTTF>> item_num_ttf_;
    std::shared_ptr<KzSprite> selected_bg_;
    std::shared_ptr<KzLayerMask> mask_layer_;
    std::shared_ptr<KzLabelTTF> xunbaofu_ttf_, page_ttf_;
    std::shared_ptr<KzButton> treasure_btn_;
    bool btn_lock_ = false;
    std::shared_ptr<KzLabelTTF> my_record_ttf_, other_record_ttf_;
    std::shared_ptr<KzLayerMask> my_record_view_, other_record_view_;
    std::shared_ptr<KzItemTips> item_tip_;
    std::unique_ptr<KzLoadDelay> load_;

private:
    void build_ring();
    void build_pager();
    void build_records();
    void build_token_line();
    void build_button();
    void fill_cell(int cell, const KzTreasureCell& content);
    void spin_step();
    void end_spin();
    void update_record(const std::shared_ptr<KzLayerMask>& box, const std::shared_ptr<KzLabelTTF>& label,
                       const std::string& text);
    bool on_touch(const std::string& phase, double x, double y);

    bool built_ = false;
    LegacyPoint origin_;  // the panel's bottom-left corner
    std::vector<SpinStep> spin_;
    size_t spin_at_ = 0;
    int64_t spin_prize_ = 0;
    std::shared_ptr<KzTimer> spin_timer_;
    std::shared_ptr<engine::Action> fill_sweep_;
};
