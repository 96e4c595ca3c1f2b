/*
 * Shows a number as rolling digit strips and rolls them to the next number. The constructor
 * measures one glyph and builds the strips from it, and convert_number then starts each change.
 * The digit_ of a position holds the value its strip rests on or is rolling to, so the distances
 * for a new roll are counted from it. A repeating timer shifts strips that leave their ten-line
 * range while the move actions run.
 */
#include "src/legacy/Figure/KzGSView.hpp"

#include <cstdlib>
#include <string>

#include "platform/engine/core/EaseAction.hpp"
#include "platform/engine/core/IntervalAction.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzUtil.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Timer/KzTimerMng.hpp"

namespace {
// Position 1 is the units digit. For 4725 and position 3, two divisions leave 47 and the result is
// 7. The sign is dropped.
int digit_at(long long number, int position) {
    for (int i = 1; i < position; ++i) number /= 10;
    return static_cast<int>(std::llabs(number) % 10);
}
}  // namespace

// Full extra turns by size of change. The first row whose limit exceeds the difference applies: a
// change of 350 takes the 1000 row, giving the units 4 turns, the tens 2 and the hundreds none.
const std::vector<KzGSView::Turns>& KzGSView::TURN_TIMES() {
    static const std::vector<Turns> rows{{10, {0}},
                                         {100, {2, 0}},
                                         {1000, {4, 2, 0}},
                                         {10000, {8, 4, 2, 0}},
                                         {100000, {16, 8, 4, 2, 0}},
                                         {1000000, {32, 16, 8, 4, 2, 0}}};
    return rows;
}

KzGSView::KzGSView(double width, double height, long long number) : KzScrollView(width, height) {
    now_num_ = number;
    // The glyph size has to be known before config_init_number, which places the strips by it.
    KzLabelTTF probe(std::string("0"), "Arial", height);
    const auto size = probe.get_content_size().value_or(LegacySize{height * 0.6, height});
    font_width_ = size.width;
    font_height_ = size.height;
    config_init_number(number);
}

void KzGSView::config_init_number(long long number) {
    const std::string strip = "0\n9\n8\n7\n6\n5\n4\n3\n2\n1\n0";
    const int length = KzUtil::get_int_number_len(static_cast<double>(number));
    for (int k = 1; k <= MAX_LEN; ++k) {
        auto& pos = label_list_[static_cast<size_t>(k - 1)];
        if (pos.label_) pos.label_->remove_from_parent();
        pos.label_ = std::make_shared<KzLabelTTF>(strip, "Arial", height_);
        pos.label_->set_anchor_point(0, 0);
        pos.digit_ = k <= length ? digit_at(number, k) : 0;
        // With the anchor at the lower left, y = 0 shows the bottom "0" and each line further down
        // shows the next digit, so 7 rests at -7 line heights. Units take the rightmost column.
        pos.label_->set_position((MAX_LEN - k) * font_width_, get_number_pos_y(pos.digit_));
        add_child(pos.label_);
    }
    show_visible_label(length);
}

void KzGSView::show_visible_label(int n) {
    for (int k = 1; k <= MAX_LEN; ++k) label_list_[static_cast<size_t>(k - 1)].label_->set_visible(k <= n);
}

void KzGSView::calc_total_len(long long number, int n, long long difference, bool rising) {
    const std::vector<int>* turns = nullptr;
    for (const auto& row : TURN_TIMES())
        if (row.limit > difference) {
            turns = &row.turns;
            break;
        }
    for (int k = 1; k <= n && k <= MAX_LEN; ++k) {
        auto& pos = label_list_[static_cast<size_t>(k - 1)];
        const int t = digit_at(number, k);
        // Steps wrap modulo ten in the direction of the roll: rising from 5 to 2 takes 7 steps,
        // falling from 5 to 2 takes 3.
        const int steps = rising ? ((t - pos.digit_) % 10 + 10) % 10 : ((pos.digit_ - t) % 10 + 10) % 10;
        // Positions beyond the row's list, and differences of 1000000 or more, get no full turns.
        const int full =
            turns && static_cast<size_t>(k - 1) < turns->size() ? (*turns)[static_cast<size_t>(k - 1)] : 0;
        pos.total_len_ = (steps + 10 * full) * font_height_;
    }
}

void KzGSView::add_check_timer() {
    const auto alive = life_token();
    timer_ = KzTimerMng::add_timer(0.1, [this, alive](double) {
        if (alive.expired()) return;
        for (auto& pos : label_list_) {
            if (!pos.label_ || pos.label_->is_removed()) continue;
            const double y = pos.label_->get_point_positionY();
            if (y < -10 * font_height_)
                pos.label_->set_point_positionY(y + 10 * font_height_);
            else if (y > 0)
                pos.label_->set_point_positionY(y - 10 * font_height_);
        }
    });
}

void KzGSView::convert_number(long long number) {
    if (number == now_num_) return;
    add_check_timer();
    const int n = KzUtil::get_int_number_len(static_cast<double>(number));
    show_visible_label(n);
    const bool rising = number > now_num_;
    // The distances must be computed before the loop below overwrites digit_, their starting
    // point.
    calc_total_len(number, n, std::llabs(number - now_num_), rising);
    for (int k = 1; k <= n && k <= MAX_LEN; ++k) {
        auto& pos = label_list_[static_cast<size_t>(k - 1)];
        const double dy = rising ? -pos.total_len_ : pos.total_len_;
        pos.label_->run_action(engine::EaseInOut::create(engine::MoveBy::create(LAST_TIME, 0, dy), 3));
        pos.digit_ = digit_at(number, k);
    }
    now_num_ = number;
}

static KzModuleRegistrar registrar("legacy.Figure.KzGSView", [] { return std::any{}; });
