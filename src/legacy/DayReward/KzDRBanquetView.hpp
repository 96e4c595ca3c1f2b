#pragma once
// The peach-banquet window: the state words and the host, four guest frames, the banquet's
// level, its countdown, the silver the player harvests, the start, end and refresh buttons and
// the rules. Every part is redrawn from the banquet model by its refresh operation; the
// controller runs the ones each server reply changes.
#include <array>
#include <memory>
#include <vector>

#include "src/legacy/Layer/KzLayerView.hpp"

class KzButton;
class KzDRBanquetModel;
class KzLabelTTF;
class KzSprite;
class KzTimer;

class KzDRBanquetView : public KzLayerView {
public:
    static constexpr double WIDTH = 760, HEIGHT = 520;

    static std::shared_ptr<KzDRBanquetView> create(std::shared_ptr<KzDRBanquetModel> model);

    // The silver the player harvests in the model's state, at the own level.
    static int64_t harvest(const KzDRBanquetModel& model, int64_t own_level);
    // "15W": the amount in ten-thousands, rounded down.
    static std::string harvest_text(int64_t silver);
    // The start and refresh buttons' rules: (shown, enabled).
    static std::pair<bool, bool> open_button_state(const KzDRBanquetModel& model, int64_t vip, int64_t level,
                                                   int64_t gold);
    static bool refresh_button_enabled(const KzDRBanquetModel& model, int64_t gold);

    void refresh_curren_silver_label(const KzDRBanquetModel& model);
    void refresh_count_down_timer(const KzDRBanquetModel& model);
    void refresh_open_banquet_botton(const KzDRBanquetModel& model);
    void refresh_refresh_banquet_botton(const KzDRBanquetModel& model);
    void refresh_close_banquet_botton(const KzDRBanquetModel& model);
    void refresh_participator_background(const KzDRBanquetModel& model);
    void refresh_participator_list(const KzDRBanquetModel& model);
    void refresh_banquet_level(const KzDRBanquetModel& model);
    void refresh_banquet_state(const KzDRBanquetModel& model);
    void refresh_host_label(const KzDRBanquetModel& model);
    void safe_delete_timer();
    void close() override;

    std::shared_ptr<KzDRBanquetModel> model_;
    std::shared_ptr<KzLabelTTF> silver_label_, count_down_label_, host_label_;
    std::shared_ptr<KzSprite> state_sprite_, level_word_sprite_, level_sprite_;
    std::array<std::shared_ptr<KzSprite>, 4> guest_frames_{};
    std::vector<std::shared_ptr<KzNode>> guest_nodes_;
    std::shared_ptr<KzButton> open_button_, close_banquet_button_, refresh_button_;
    std::shared_ptr<KzTimer> timer_;

private:
    explicit KzDRBanquetView(std::shared_ptr<KzDRBanquetModel> model);
    void build();
    void confirm_and_send(const std::string& text, uint16_t request);
};
