/*
 * Builds the whole board in one pass from the hero list and the own rank. The frame, title, close
 * button and header are placed around the screen centre; the rows are placed in the list's own
 * coordinates, from its top edge down. Their text heights are summed on the way, because the list
 * gets its scroll length after the last row. Sizes are design units multiplied by g_res.
 */
#include "src/legacy/Athletic/KzAthleticHeroBoard.hpp"

#include "platform/engine/core/Node.hpp"
#include "src/legacy/Athletic/KzAthleticDefine.hpp"
#include "src/legacy/Common/KzColor.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Layer/KzLayerColor.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzLayerMask.hpp"
#include "src/legacy/Misc/KzScale9Sprite.hpp"
#include "src/legacy/Misc/KzUtil.hpp"

namespace D = KzAthleticDefine;

namespace {
// The columns' centres across the panel, under the header's words: position, name, level,
// streak.
constexpr double kColumns[] = {48, 158, 258, 328};
// In design units; at a row height of 30 the list shows 11 rows at a time.
constexpr double kListHeight = 330;
}  // namespace

std::shared_ptr<KzAthleticHeroBoard> KzAthleticHeroBoard::create(const std::vector<KzAthleticHero>& heroes,
                                                                 uint32_t own_rank) {
    // The constructor is private, so make_shared cannot be used. config_view runs once the shared
    // pointer owns the board, since it takes a life token.
    auto board = std::shared_ptr<KzAthleticHeroBoard>(new KzAthleticHeroBoard());
    board->config_view(heroes, own_rank);
    return board;
}

void KzAthleticHeroBoard::config_view(const std::vector<KzAthleticHero>& heroes, uint32_t own_rank) {
    name_ = "KzAthleticHeroBoard";
    const double res = g_res;
    width_ = WIDTH * res;
    height_ = HEIGHT * res;
    // Answers true for a touch at any point, which is what makes the panel modal.
    register_touch_func([](double, double) { return true; });
    const LegacyPoint c = g_pos_center;
    const double left = c.x - width_ / 2, top = c.y + height_ / 2;
    auto bg = KzUtil::create_bg1(width_, height_);
    bg->set_position(c.x, c.y);
    add_child(bg);
    add_label_ttf("英雄榜", D::BIG_FONT_SIZE * res, {c.x, top - 28 * res}, KzColor::TITLE,
                  std::make_pair(0.5, 0.5));
    // The close function holds a bare this, and the token tells it whether the board still exists.
    // A shared pointer in its place would form a cycle through close_button_.
    const auto alive = life_token();
    close_button_ = std::make_shared<KzCloseButton>(
        "plist", "frameui_close",
        [this, alive] {
            if (!alive.expired()) close();
        },
        TOUCH_LAYER_VIEW - 2);
    close_button_->set_position(c.x + width_ / 2 - 20 * res, top - 20 * res);
    if (close_button_->core_) close_button_->core_->setName("athletic_hero_close");
    add_child(close_button_, 9999);
    add_label_ttf(HEADER, D::SMALL_FONT_SIZE * res, {left + 30 * res, top - 70 * res}, KzColor::TITLE,
                  std::make_pair(0.0, 0.5));

    // The list hangs down from its top edge; its content scrolls up.
    const double list_top = top - 90 * res;
    list_ = std::make_shared<KzLayerMask>(WIDTH * res, kListHeight * res, makeColor4(0, 0, 0, 0),
                                          TOUCH_LAYER_VIEW - 1);
    // The position is the list's lower edge, hence the height taken off list_top.
    list_->set_position(left, list_top - kListHeight * res);
    add_child(list_);
    const double row_h = ROW_HEIGHT * res;
    scroll_length_ = 0;
    for (size_t i = 0; i < heroes.size(); ++i) {
        const auto& h = heroes[i];
        // At a scale of 1 the first row's top is at 330, the second's at 300, and the twelfth's at
        // 0, just below the visible part.
        const double row_top = kListHeight * res - static_cast<double>(i) * row_h;
        auto bar =
            std::make_shared<KzLayerColor>(makeColor4(20, 16, 12, 150), (WIDTH - 30) * res, row_h - 2 * res);
        // The bar is 2 units lower than the row and raised by 1, which leaves a gap of 1 unit at
        // both edges.
        bar->set_position(15 * res, row_top - row_h + 1 * res);
        list_->add_layer_object(bar);
        auto line =
            std::make_shared<KzLayerColor>(makeColor4(200, 170, 110, 160), (WIDTH - 30) * res, 1 * res);
        line->set_position(15 * res, row_top);
        list_->add_layer_object(line);
        const int color = h.online_ == 1 ? ONLINE_COLOR : OFFLINE_COLOR;
        // The first cell is the place in the list, counted from 1, and not the hero's rank_.
        const std::string cells[] = {std::to_string(i + 1), h.player_name_, std::to_string(h.player_level_),
                                     std::to_string(h.series_)};
        // The row height stands in if the name label reports no size; of the four cells, the name
        // alone sets the row's share of the scroll length.
        double text_h = row_h;
        for (int k = 0; k < 4; ++k) {
            auto l = list_->layer_->add_label_ttf(cells[k], D::SMALL_FONT_SIZE * res,
                                                  {kColumns[k] * res, row_top - row_h / 2}, color,
                                                  std::make_pair(0.5, 0.5));
            if (k == 1) {
                if (l->core_) l->core_->setName("athletic_hero_" + std::to_string(i + 1));
                text_h = l->get_content_size().value_or(LegacySize{0, row_h}).height;
            }
        }
        scroll_length_ += text_h;
        // The last row gets a short closing line, centred by (520 - 120) / 2 = 200. An empty list
        // draws no line and keeps a scroll length of 0.
        if (i + 1 == heroes.size()) {
            auto end = std::make_shared<KzLayerColor>(makeColor4(200, 170, 110, 160), 120 * res, 1 * res);
            end->set_position((WIDTH - 120) / 2 * res, row_top - row_h);
            list_->add_layer_object(end);
        }
    }
    list_->set_move_type(true, MOVE_ORIENT_VERT, BENCH_MARK_TOP, scroll_length_);
    auto mine = add_label_ttf("我的排名", D::FONT_SIZE * res, {left + 40 * res, c.y - height_ / 2 + 30 * res},
                              KzColor::TITLE, std::make_pair(0.0, 0.5));
    // The number starts behind the measured caption: a caption 100 wide at a scale of 1 puts it 40
    // + 100 + 12 = 152 from the left edge.
    const double after =
        40 * res + mine->get_content_size().value_or(LegacySize{100 * res, 0}).width + 12 * res;
    auto rank =
        add_label_ttf(std::to_string(own_rank), D::FONT_SIZE * res,
                      {left + after, c.y - height_ / 2 + 30 * res}, KzColor::VALUE, std::make_pair(0.0, 0.5));
    if (rank->core_) rank->core_->setName("athletic_hero_own_rank");
}

void KzAthleticHeroBoard::close() {
    // Leaving the parent may drop the last reference, so this one keeps the board alive while
    // close_callback_ is read. The callback is called through a copy, so it may replace the
    // member.
    auto keep = self();
    remove_from_parent();
    if (auto callback = close_callback_) callback();
}
