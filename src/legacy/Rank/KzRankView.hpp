#pragma once
// The leaderboard window: four tabs (arena, level, wealth, combat power), a scrolling list of
// up to 50 players, the own place on the selected board, the worships used and the worship
// button. The 50 row widgets are made one per tick of a 0.01 s timer after the window opens;
// a redraw that needs a row not made yet waits for it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "src/legacy/Layer/KzLayerView.hpp"
#include "src/legacy/Rank/KzRankModel.hpp"

class KzButton;
class KzLabelTTF;
class KzLayerColor;
class KzLayerMask;
class KzTagBar;
class KzTimer;

class KzRankView : public KzLayerView {
public:
    static constexpr int MAX_RANK_NUM = 50;
    // Row pitch, also the height of a row's highlight strip.
    static constexpr double OFFSET = 60;
    static constexpr double WIDTH = 800, HEIGHT = 500;
    static constexpr double LIST_WIDTH = 800, LIST_HEIGHT = 250;
    static constexpr uint32_t MAX_KISS = 5;
    static constexpr double TICK = 0.01;

    // The widgets of one row.
    struct RankRow {
        std::shared_ptr<KzLabelTTF> rank_ttf, name_ttf, level_ttf, gs_ttf, gold_ttf;
        std::shared_ptr<KzLayerColor> highlight;
        int rank_ = 0;
    };

    static std::shared_ptr<KzRankView> create(std::shared_ptr<KzRankModel> model);

    // The rank each row shows: its position, or on the level, wealth and power boards the rank
    // of the row above when the compared value equals that row's.
    static std::vector<int> rank_numbers(uint32_t tbl_id, const std::vector<KzRankRow>& rows);
    // The coins column: the number below 10000, else whole ten-thousands and "万".
    static std::string gold_text(uint32_t gold);
    static std::string my_rank_text(uint32_t rank);

    void load_view(uint32_t tbl_id);
    // Scrolls to the top and redraws the board from the model; `wait`: rows not made yet are
    // drawn as they appear (a background task; a new redraw ends a waiting one).
    void update_rank(uint32_t tbl_id, bool wait);
    void select_player(int idx) { select_idx_ = idx; }
    void update_kiss();
    void clean_rank();
    void set_model(std::shared_ptr<KzRankModel> model) { model_ = std::move(model); }
    void close() override;

    // The built rows, row i at index i - 1.
    std::vector<RankRow> rank_obj_;
    std::optional<int> select_idx_;
    std::shared_ptr<KzTagBar> tag_bar_;
    std::shared_ptr<KzButton> kiss_btn_;
    std::shared_ptr<KzLabelTTF> my_rank_ttf_, kiss_ttf_;
    std::shared_ptr<KzLayerMask> rank_view_;
    std::shared_ptr<KzTimer> load_timer_, update_timer_;

private:
    explicit KzRankView(std::shared_ptr<KzRankModel> model);
    void config_view();
    void config_ttf();
    void build_row();
    // Draws the rows that exist of the redraw under way; true once the redraw ended.
    bool redraw_step();
    void touch_list(double x, double y);
    void on_kiss();
    void stop_update();

    std::shared_ptr<KzRankModel> model_;
    // The redraw under way: its board, its rows and ranks, the next row to draw.
    uint32_t redraw_tbl_ = 0;
    std::vector<KzRankRow> redraw_rows_;
    std::vector<int> redraw_ranks_;
    size_t redraw_next_ = 0;
};
