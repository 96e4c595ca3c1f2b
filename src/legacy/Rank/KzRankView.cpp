/*
 * Builds the leaderboard window and fills its list from the model in small steps. Creation lays
 * out the frame, list, buttons and tabs, starts a timer that makes the row widgets, selects the
 * first tab and then adds the labels. A tab either requests its board or calls update_rank, which
 * copies the rows and lets redraw_step write them into the widgets made so far, with a second
 * timer for the rest. A touch on the list picks the row index that the worship button sends
 * together with the current tab.
 */
#include "src/legacy/Rank/KzRankView.hpp"

#include <algorithm>

#include "platform/engine/core/IntervalAction.hpp"
#include "platform/engine/core/Node.hpp"
#include "src/legacy/Common/KzColor.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Layer/KzLayer.hpp"
#include "src/legacy/Layer/KzLayerColor.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzLayerMask.hpp"
#include "src/legacy/Misc/KzScale9Sprite.hpp"
#include "src/legacy/Misc/KzTagBar.hpp"
#include "src/legacy/Misc/KzUtil.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Rank/KzRankController.hpp"
#include "src/legacy/Timer/KzTimerMng.hpp"

namespace {

constexpr const char* kScreen = "rank";
constexpr double kTextSize = 22;
constexpr double kNameSize = 26;
constexpr uint32_t kArena = 1;
// Board ids double as tab numbers: the tab callbacks pass their tag on as the board id, so the
// tabs must be added in this order.
constexpr uint32_t kLevel = 2, kMoney = 3, kPower = 4;
// The columns' centres across the window: rank, name, level, power, coins.
constexpr double kColumns[] = {70, 240, 420, 560, 700};

// A list that reports where each touch begins before it scrolls.
class KzRankList : public KzLayerMask {
public:
    using KzLayerMask::KzLayerMask;
    bool on_touch_begin(double x, double y) override {
        // The base class decides whether the touch belongs to the list, and its answer is passed
        // on unchanged, so picking a row does not disturb scrolling.
        const bool claimed = KzLayerMask::on_touch_begin(x, y);
        if (claimed && began_) began_(x, y);
        return claimed;
    }
    std::function<void(double, double)> began_;
};

}  // namespace

std::shared_ptr<KzRankView> KzRankView::create(std::shared_ptr<KzRankModel> model) {
    auto view = std::shared_ptr<KzRankView>(new KzRankView(std::move(model)));
    // Run after construction because config_view calls shared_from_this(), which needs a
    // shared_ptr that already owns the window.
    view->config_view();
    view->config_ttf();
    return view;
}

KzRankView::KzRankView(std::shared_ptr<KzRankModel> model) : model_(std::move(model)) {
    name_ = "KzRankView";
    width_ = WIDTH * g_res;
    height_ = HEIGHT * g_res;
    // Claims a touch at any point, also outside the window's frame.
    register_touch_func([](double, double) { return true; });
}

// Ties share a rank and the next different value takes its position: levels 60, 60, 58 give 1, 1,
// 3. A board without a key here, such as the arena, is numbered 1, 2, 3 whatever its values.
std::vector<int> KzRankView::rank_numbers(uint32_t tbl_id, const std::vector<KzRankRow>& rows) {
    const auto key = [tbl_id](const KzRankRow& r) -> std::optional<uint32_t> {
        switch (tbl_id) {
            case kLevel:
                return r.level;
            case kMoney:
                return r.gold;
            case kPower:
                return r.gs;
            default:
                return std::nullopt;
        }
    };
    std::vector<int> ranks;
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto k = key(rows[i]);
        // The test of k is needed because two empty keys compare equal, which would give every
        // arena row rank 1. The test of i protects both rows[i - 1] and ranks.back().
        if (i > 0 && k && k == key(rows[i - 1]))
            ranks.push_back(ranks.back());
        else
            ranks.push_back(static_cast<int>(i + 1));
    }
    return ranks;
}

std::string KzRankView::gold_text(uint32_t gold) {
    // Integer division drops the remainder: 9999 stays "9999", while 25999 becomes "2万".
    return gold < 10000 ? std::to_string(gold) : std::to_string(gold / 10000) + "万";
}

std::string KzRankView::my_rank_text(uint32_t rank) {
    return rank == 0 ? "未上榜" : std::to_string(rank);
}

void KzRankView::config_view() {
    const double res = g_res;
    const LegacyPoint c = g_pos_center;
    const double left = c.x - width_ / 2, bottom = c.y - height_ / 2;
    // Turns design units counted from the window's lower left corner into screen points. With res
    // 2 and the centre at (1000, 600), left is 200 and bottom 100, so at(690, 50) is (1580, 200).
    const auto at = [&](double x, double y) { return LegacyPoint{left + x * res, bottom + y * res}; };
    auto bg = KzUtil::create_bg1(width_, height_);
    bg->set_position(c.x, c.y);
    add_child(bg);
    auto inner = KzUtil::create_bg2((LIST_WIDTH - 20) * res, (LIST_HEIGHT + 45) * res);
    inner->set_position(c.x, bottom + (105 + (LIST_HEIGHT + 45) / 2) * res);
    add_child(inner);

    // The list: rows hang down from its top edge; the content layer scrolls up.
    auto list = std::make_shared<KzRankList>(LIST_WIDTH * res, LIST_HEIGHT * res, makeColor4(0, 0, 0, 0),
                                             TOUCH_LAYER_VIEW);
    // In design units the list covers heights 110 to 360, which leaves room for the column headers
    // at 378.
    list->set_position(left, bottom + 110 * res);
    list->set_move_type(true, MOVE_ORIENT_VERT, BENCH_MARK_TOP);
    list->set_editor(kScreen, "rank_view");
    // The widget callbacks below hold a plain this, so each checks this token before using it. A
    // shared pointer in them would let the window own itself through its children.
    const auto alive = life_token();
    list->began_ = [this, alive](double x, double y) {
        if (!alive.expired()) touch_list(x, y);
    };
    rank_view_ = list;
    add_child(rank_view_);

    kiss_btn_ = std::make_shared<KzButton>(
        "plist", "frameui_normalbutton",
        [this, alive] {
            if (!alive.expired()) on_kiss();
        },
        TOUCH_LAYER_VIEW - 1, std::string("膜拜"), kTextSize * res);
    kiss_btn_->set_position(at(690, 50).x, at(690, 50).y);
    kiss_btn_->set_editor(kScreen, "update_btn");
    if (kiss_btn_->core_) kiss_btn_->core_->setName("rank_kiss_btn");
    add_child(kiss_btn_);

    // The tabs, in board order: the first selection asks for the board, a later one redraws
    // it from the model.
    tag_bar_ = std::make_shared<KzTagBar>(std::nullopt, std::nullopt, false, TOUCH_LAYER_VIEW - 1);
    for (const char* text : {"竞技排行", "等级排行", "财富排行", "战力排行"})
        tag_bar_->add_tag(
            text, nullptr,
            [this, alive](int tag) {
                if (!alive.expired()) load_view(static_cast<uint32_t>(tag));
            },
            [this, alive](int tag) {
                if (!alive.expired()) update_rank(static_cast<uint32_t>(tag), true);
            });
    tag_bar_->set_anchor_point(0, 0.5);
    tag_bar_->set_position(at(110, 432).x, at(110, 432).y);
    add_child(tag_bar_);

    close_button_ = std::make_shared<KzCloseButton>(
        "plist", "frameui_close",
        [this, alive] {
            if (!alive.expired()) close();
        },
        TOUCH_LAYER_VIEW - 1);
    close_button_->set_position(c.x + width_ / 2 - 20 * res, c.y + height_ / 2 - 20 * res);
    if (close_button_->core_) close_button_->core_->setName("rank_close");
    add_child(close_button_, 9999);

    // The rows, one per tick.
    const std::weak_ptr<KzRankView> weak = std::static_pointer_cast<KzRankView>(shared_from_this());
    // The timer holds the window weakly, so a pending tick does not keep it alive.
    load_timer_ = KzTimerMng::add_timer(TICK, [weak](double) {
        if (auto self = weak.lock()) self->build_row();
    });
    // Selected last, so the list and the row timer exist before a tab callback can run.
    tag_bar_->set_select(1);
}

void KzRankView::config_ttf() {
    const double res = g_res;
    const LegacyPoint c = g_pos_center;
    const double left = c.x - width_ / 2, bottom = c.y - height_ / 2;
    const auto label = [&](const std::string& text, double x, double y, int color, const char* element,
                           std::pair<double, double> anchor, double size = kTextSize) {
        auto l = add_label_ttf(text, size * res, {left + x * res, bottom + y * res}, color, anchor);
        if (element) l->set_editor(kScreen, element);
        return l;
    };
    label("排行榜", WIDTH / 2, HEIGHT - 28, KzColor::TITLE, "title", {0.5, 0.5}, 26);
    const char* headers[] = {"排名", "昵称", "等级", "战力", "金币"};
    // Headers and row cells share kColumns. The list starts at the window's left edge, so both
    // line up.
    for (int i = 0; i < 5; ++i) label(headers[i], kColumns[i], 378, KzColor::TITLE, nullptr, {0.5, 0.5});
    auto mine = label("我的排名：", 60, 75, KzColor::TITLE, "my_rank_label", {0, 0.5});
    // The value starts where the caption ends. The measured width is in pixels and is divided by
    // res: 220 pixels at res 2 give 60 + 110 = 170. If the size is unknown, 110 units are assumed.
    const double after = 60 + mine->get_content_size().value_or(LegacySize{110 * res, 0}).width / res;
    my_rank_ttf_ = label("未上榜", after, 75, KzColor::VALUE, nullptr, {0, 0.5});
    if (my_rank_ttf_->core_) my_rank_ttf_->core_->setName("rank_my_rank");
    auto kiss = label("膜拜次数", 330, 75, KzColor::TITLE, "kiss_label", {0, 0.5});
    // 340 is the caption's start at 330 plus a gap of 10.
    const double kiss_after = 340 + kiss->get_content_size().value_or(LegacySize{90 * res, 0}).width / res;
    kiss_ttf_ = label("", kiss_after, 75, KzColor::VALUE, "kiss_ttf", {0, 0.5});
    if (kiss_ttf_->core_) kiss_ttf_->core_->setName("rank_kiss_num");
    label("膜拜一次可获取2万金币", 60, 35, KzColor::NORMAL, "reward_ttf", {0, 0.5}, 18);
}

void KzRankView::build_row() {
    // The tick after the fiftieth row finds the list full and ends the timer.
    if (rank_obj_.size() >= static_cast<size_t>(MAX_RANK_NUM)) {
        KzTimerMng::del_timer(load_timer_);
        load_timer_.reset();
        return;
    }
    const double res = g_res;
    const int i = static_cast<int>(rank_obj_.size()) + 1;
    // Row i's strip spans [top - i * OFFSET, top - (i - 1) * OFFSET] of the content layer.
    const double top = LIST_HEIGHT * res;
    // At res 1, row 1 is centred at 220 and row 5 at -20, below the visible part until the content
    // scrolls up.
    const double mid = top - (i - 0.5) * OFFSET * res;
    RankRow row;
    row.highlight = std::make_shared<KzLayerColor>(makeColor4(255, 210, 90, 70), LIST_WIDTH * res, OFFSET * res);
    row.highlight->set_position(0, top - i * OFFSET * res);
    row.highlight->set_visible(false);
    rank_view_->add_layer_object(row.highlight);
    const auto cell = [&](int column, double size) {
        auto l = rank_view_->layer_->add_label_ttf("", size * res, {kColumns[column] * res, mid},
                                                    column == 1 ? KzColor::NORMAL : KzColor::VALUE,
                                                    std::make_pair(0.5, 0.5));
        // A cell stays hidden and empty until redraw_step has data for it.
        l->set_visible(false);
        return l;
    };
    row.rank_ttf = cell(0, kTextSize);
    row.name_ttf = cell(1, kNameSize);
    row.level_ttf = cell(2, kTextSize);
    row.gs_ttf = cell(3, kTextSize);
    row.gold_ttf = cell(4, kTextSize);
    if (row.name_ttf->core_) row.name_ttf->core_->setName("rank_name_" + std::to_string(i));
    // Appended only when complete, because redraw_step takes the size of rank_obj_ as the number
    // of rows it may write to.
    rank_obj_.push_back(std::move(row));
}

void KzRankView::load_view(uint32_t tbl_id) {
    if (auto c = kz_rank_controller()) c->req_rank(tbl_id);
}

void KzRankView::update_rank(uint32_t tbl_id, bool wait) {
    if (auto& layer = rank_view_->layer_) {
        // A movement still running would compete with the return to the top, so it is stopped
        // first.
        layer->stop_all_actions();
        layer->run_action(engine::MoveTo::create(0.2, 0, 0));
    }
    // The redraw_ fields are shared by all redraws, so a waiting one must end before they are
    // filled again.
    stop_update();
    const auto* rows = model_ ? model_->get_rank(tbl_id) : nullptr;
    // A board without a reply leaves the rows on screen as they are.
    if (!rows) return;
    redraw_tbl_ = tbl_id;
    // Copied because drawing can stretch over several ticks, and a new reply in between would
    // replace the model's rows.
    redraw_rows_.assign(rows->begin(), rows->begin() + std::min<size_t>(rows->size(), MAX_RANK_NUM));
    redraw_ranks_ = rank_numbers(tbl_id, redraw_rows_);
    redraw_next_ = 0;
    // The scroll height follows the rows shown, not the widgets made: 10 rows give 600 units in a
    // list 250 high.
    rank_view_->set_move_type(true, MOVE_ORIENT_VERT, BENCH_MARK_TOP,
                              static_cast<double>(redraw_rows_.size()) * OFFSET * g_res);
    // Without this, a board of 8 rows shown after one of 50 would leave 42 old rows below it.
    clean_rank();
    if (redraw_step() || !wait) {
        // Without waiting only the rows made so far are drawn.
        if (!wait) stop_update();
        return;
    }
    const std::weak_ptr<KzRankView> weak = std::static_pointer_cast<KzRankView>(shared_from_this());
    // Each tick draws the rows built since the last one. If 20 of 50 widgets exist, the call above
    // draws 20 and this timer the other 30.
    update_timer_ = KzTimerMng::add_timer(TICK, [weak](double) {
        if (auto self = weak.lock(); self && self->redraw_step()) self->stop_update();
    });
}

bool KzRankView::redraw_step() {
    while (redraw_next_ < redraw_rows_.size()) {
        // The widget is not made yet. redraw_next_ keeps its value, so the next call resumes at
        // this row.
        if (redraw_next_ >= rank_obj_.size()) return false;
        const KzRankRow& data = redraw_rows_[redraw_next_];
        RankRow& row = rank_obj_[redraw_next_];
        row.rank_ = redraw_ranks_[redraw_next_];
        row.rank_ttf->set_string(std::to_string(row.rank_));
        row.name_ttf->set_string(data.name);
        row.level_ttf->set_string(std::to_string(data.level));
        row.gs_ttf->set_string(std::to_string(data.gs));
        row.gold_ttf->set_string(gold_text(data.gold));
        for (const auto& l : {row.rank_ttf, row.name_ttf, row.level_ttf, row.gs_ttf, row.gold_ttf})
            l->set_visible(true);
        ++redraw_next_;
    }
    // Reached once the last row is drawn, or at once for an empty board; until then the own rank
    // and the worship count keep their old text.
    update_kiss();
    my_rank_ttf_->set_string(my_rank_text(model_->get_my_rank(redraw_tbl_)));
    return true;
}

void KzRankView::stop_update() {
    // There may be no timer, since redraws that finish at once never start one.
    if (update_timer_) KzTimerMng::del_timer(update_timer_);
    update_timer_.reset();
}

// Hides the texts only; a highlighted strip stays lit through a redraw.
void KzRankView::clean_rank() {
    for (auto& row : rank_obj_)
        for (const auto& l : {row.rank_ttf, row.name_ttf, row.level_ttf, row.gs_ttf, row.gold_ttf})
            l->set_visible(false);
}

void KzRankView::update_kiss() {
    const uint32_t count = model_ ? model_->get_kiss() : 0;
    kiss_ttf_->set_string(std::to_string(count) + "/" + std::to_string(MAX_KISS));
    // Three worships show "3/5"; at five the button is disabled, and on_kiss tests the same limit.
    if (count >= MAX_KISS) kiss_btn_->set_enable(false);
}

void KzRankView::touch_list(double x, double y) {
    std::optional<int> hit;
    // Goes through every row without stopping at the hit, so the strip lit before goes dark in the
    // same pass.
    for (size_t i = 0; i < rank_obj_.size(); ++i) {
        const bool under = rank_obj_[i].highlight->is_in_pos(x, y);
        rank_obj_[i].highlight->set_visible(under);
        if (under) hit = static_cast<int>(i + 1);
    }
    if (hit) select_player(*hit);
}

void KzRankView::on_kiss() {
    // Nothing is sent before a row has been picked or once the worships are used up. The count
    // shown changes only with the server's reply.
    if (!select_idx_ || (model_ && model_->get_kiss() >= MAX_KISS)) return;
    if (auto c = kz_rank_controller())
        c->req_kiss(static_cast<uint32_t>(tag_bar_->get_cur_tag()), static_cast<uint32_t>(*select_idx_));
}

void KzRankView::close() {
    auto keep = self();  // the close callback drops the controller's reference to this window
    // The row timer is still running if the window closes before all its rows are made.
    if (load_timer_) KzTimerMng::del_timer(load_timer_);
    load_timer_.reset();
    stop_update();
    KzLayerView::close();
}

static KzModuleRegistrar registrar("legacy.Rank.KzRankView", [] { return std::any{}; });
