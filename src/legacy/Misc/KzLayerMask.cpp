/*
 * Turns touches on a clipped view into item taps, free scrolling or page turns by moving the
 * content layer layer_. The constructor registers one touch handler that feeds on_touch_begin,
 * on_touch_move and on_touch_end; these share begin_point_, move_point_ and touch_button_, which
 * are filled at touch-down and emptied at release. A release first settles the item, then hands
 * over to the release function for the current orientation, which reads the layer's position and
 * runs a timed motion. Paging keeps its own state in page_index_ and page_array_, and creates
 * pages through a callback when they are first needed.
 */
#include "src/legacy/Misc/KzLayerMask.hpp"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "platform/engine/core/CompositeActions.hpp"
#include "platform/engine/core/IntervalAction.hpp"
#include "platform/engine/core/Node.hpp"
#include "src/legacy/Layer/KzLayer.hpp"
#include "src/legacy/Layer/KzLayerColor.hpp"
#include "src/legacy/LegacyTouch.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzListItem.hpp"

namespace {

// A touch travelling less than this along the scroll axis is a tap.
constexpr double kTapTravel = 10;
// A page turns when the drag is longer than this.
constexpr double kPageTurn = 50;
// The times add up to 0.25 s. Four equal distances over growing times slow the motion down: the
// last step runs at a quarter of the first one's speed.
constexpr double kFourSteps[4] = {0.025, 0.05, 0.075, 0.1};
constexpr double kPressTime = 0.05;
constexpr double kPressScale = 1.25;

// Null for an empty pointer and for a node that is not a KzListItem, so callers test the result.
// The raw pointer is good only while the node is held elsewhere.
KzListItem* as_item(const std::shared_ptr<KzNode>& node) {
    return dynamic_cast<KzListItem*>(node.get());
}

}  // namespace

// Returns a reference to one shared function, so assigning to it changes the clock of every mask.
// Processor time grows with work done rather than with time passed, and swipe speeds are measured
// against it.
std::function<double()>& KzLayerMask::clock() {
    static std::function<double()> fn = [] { return double(std::clock()) / CLOCKS_PER_SEC; };
    return fn;
}

// The content extents start equal to the view, so there is nothing to scroll until set_move_type
// gives a larger length.
KzLayerMask::KzLayerMask(double width, double height, const LegacyColor& color, std::optional<int> priority)
    : KzScrollView(width, height), color_(color), length_width_(width), length_height_(height) {
    set_content_size(width, height);
    bg_ = std::make_shared<KzLayerColor>(color, width, height);
    add_child(bg_);
    layer_ = std::make_shared<KzLayer>();
    layer_->set_position(0, 0);
    add_child(layer_, 999);
    const auto alive = life_token();
    layer_->register_touch_handler(
        [this, alive](const std::string& phase, double x, double y, int) {
            // The handler holds a raw this, so the token is checked first. Only the began phase
            // can return true and claim the touch.
            if (alive.expired()) return false;
            if (phase == PHASE_BEGAN) return on_touch_begin(x, y);
            if (phase == PHASE_MOVED)
                on_touch_move(x, y);
            else if (phase == PHASE_ENDED)
                on_touch_end(x, y);
            return false;
        },
        priority.value_or(TOUCH_LAYER_VIEW));
    layer_->set_enable_touch(true);
}

void KzLayerMask::set_enable_touch(bool flag) {
    layer_->set_enable_touch(flag);
}

bool KzLayerMask::offer_enable_touch(bool flag) {
    set_enable_touch(flag);
    return true;
}

void KzLayerMask::set_move_type(bool move_enable, std::optional<int> move_type, std::optional<int> bench_mark,
                                std::optional<double> length) {
    // The orientation is stored before the length is read, so one call can set both. In a view 300
    // wide, a horizontal length of 500 becomes the extent, while 200 leaves the earlier extent as
    // it was.
    move_enable_ = move_enable;
    if (move_type) orient_ = *move_type;
    if (bench_mark) bench_mark_ = *bench_mark;
    if (!length) return;
    if (orient_ == MOVE_ORIENT_HORI) {
        if (*length > width_) length_width_ = *length;
    } else if (orient_ == MOVE_ORIENT_VERT) {
        if (*length > height_) length_height_ = *length;
    } else if (orient_ == MOVE_ORIENT_PAGE) {
        page_num_ = int(*length);
    }
}

// ---- touch ----

bool KzLayerMask::on_touch_begin(double x, double y) {
    if (!is_in_pos(x, y)) return false;
    begin_time_ = clock()();
    begin_point_ = LegacyPoint{x, y};
    move_point_ = LegacyPoint{x, y};
    // Items may change the list while they react (a card opening, a row removing itself).
    const auto items = button_array_;
    // The loop does not stop at the first hit: of several enabled items under the finger the last
    // in the list becomes touch_button_. An item without an enable state counts as disabled, and
    // nodes that are not list items are passed over.
    for (const auto& item : items) {
        KzListItem* ops = as_item(item);
        const bool inside = item->is_in_pos(x, y);
        if (inside && ops && ops->item_get_enable().value_or(false)) {
            touch_button_ = item;
            // An item that returns false here gets the standard press effect, growing to 1.25
            // times its size.
            if (!ops->item_set_selected(x, y))
                item->run_action(engine::ScaleTo::create(kPressTime, kPressScale));
        } else if (ops) {
            ops->item_set_unselected(x, y);
        }
    }
    return true;
}

void KzLayerMask::on_touch_move(double x, double y) {
    if (!move_point_) return;
    // Measured from the previous event, not from touch-down, so at release these hold the last
    // step, whose sign gives the glide its direction. Moving from 100 to 110 and then 105 leaves
    // disx_ at -5.
    disx_ = x - move_point_->x;
    disy_ = y - move_point_->y;
    if (move_enable_) {
        // The drag itself has no limits; content pulled past an end is brought back at release.
        const LegacyPoint p = layer_->get_point_position();
        if (orient_ == MOVE_ORIENT_VERT)
            layer_->set_position(p.x, p.y + disy_);
        else
            layer_->set_position(p.x + disx_, p.y);
    }
    move_point_ = LegacyPoint{x, y};
}

void KzLayerMask::on_touch_end(double x, double y) {
    if (!begin_point_) return;
    std::shared_ptr<KzNode> keep = self();  // an item's action may close the list's window
    // A second reference keeps the item alive through its own callback, since ops is only a raw
    // pointer into it.
    std::shared_ptr<KzNode> touched = touch_button_;
    KzListItem* ops = as_item(touched);
    if (ops) ops->item_set_end_unselected();

    // Only the scroll axis counts. In a horizontal list, going down at x 100 and up at x 108 is a
    // tap even if y changed by more, as long as the release is still on the item and inside the
    // view.
    const double travel = orient_ == MOVE_ORIENT_VERT ? y - begin_point_->y : x - begin_point_->x;
    if (is_in_pos(x, y) && touched && std::abs(travel) < kTapTravel && touched->is_in_pos(x, y) && ops)
        ops->item_do_callback();

    if (move_enable_) {
        if (orient_ == MOVE_ORIENT_HORI)
            release_horizontal(x);
        else if (orient_ == MOVE_ORIENT_VERT)
            release_vertical(y);
        else if (orient_ == MOVE_ORIENT_PAGE)
            release_page(x);
    }

    // Cleared last, because the release functions still read the begin point, begin time and last
    // step.
    disx_ = 0;
    disy_ = 0;
    begin_time_.reset();
    move_point_.reset();
    begin_point_.reset();
    touch_button_.reset();
}

// ---- release motions ----

void KzLayerMask::move_to_in_four(const LegacyPoint (&points)[4]) {
    std::vector<engine::FiniteActionPtr> steps;
    for (int i = 0; i < 4; ++i)
        steps.push_back(engine::MoveTo::create(kFourSteps[i], points[i].x, points[i].y));
    // The targets are absolute, so the motion ends on the last point given.
    layer_->run_action(engine::Sequence::create(steps));
}

// dx and dy are the distance of one step, so callers pass a quarter of the whole way.
void KzLayerMask::move_by_in_four(double dx, double dy) {
    std::vector<engine::FiniteActionPtr> steps;
    for (double t : kFourSteps) steps.push_back(engine::MoveBy::create(t, dx, dy));
    layer_->run_action(engine::Sequence::create(steps));
}

void KzLayerMask::release_horizontal(double x) {
    const double px = layer_->get_point_positionX();
    const double W = width_, E = length_width_;
    const bool left = bench_mark_ == BENCH_MARK_LEFT, right = bench_mark_ == BENCH_MARK_RIGHT;
    // Content was pulled past its starting edge, so it returns to 0. From px = 40 the stops are
    // 30, 20, 10 and 0.
    if ((left && px > 0) || (right && px < 0)) {
        move_to_in_four({{0.75 * px, 0}, {0.5 * px, 0}, {0.25 * px, 0}, {0, 0}});
        return;
    }
    if ((left && px < W - E) || (right && px > E - W)) {
        // The far edge was passed. With W = 300, E = 500 and the left bench mark the limit is
        // -200: from px = -240, d is 40 and the stops are -230, -220, -210 and -200.
        const double d = left ? W - E - px : E - W - px;
        move_to_in_four({{px + d / 4, 0}, {px + d / 2, 0}, {px + 3 * d / 4, 0}, {px + d, 0}});
        return;
    }
    const double t = clock()() - begin_time_.value_or(0);
    // Prevents a division by zero when the clock did not advance, and skips the glide when the
    // last step has no direction.
    if (!(t > 0) || disx_ == 0) return;
    // 100 points in 0.2 s is a speed of 500, which gives a glide of 500 / 5 * 0.3 = 30 points.
    double s = std::abs(x - begin_point_->x) / t / 5 * 0.3;
    if (disx_ > 0) {
        // With the left bench mark this stops the glide at the start: at px = -20 a glide of 30 is
        // cut to 20. The other direction is cut the same way at W - E.
        if (px + s > 0) s = -px;
        move_by_in_four(s / 4, 0);
    } else {
        if (px - s < W - E) s = E - W + px;
        move_by_in_four(-s / 4, 0);
    }
}

void KzLayerMask::release_vertical(double y) {
    const double py = layer_->get_point_positionY();
    const double H = height_, E = length_height_, O = off_set_;
    const bool top = bench_mark_ == BENCH_MARK_TOP, bottom = bench_mark_ == BENCH_MARK_BOTTOM;
    // The resting edge here is off_set_ rather than 0. With the top bench mark and an offset of 0,
    // py = -40 gives d = 40 and the content returns to 0.
    if ((top && py < O) || (bottom && py > O)) {
        const double d = top ? std::abs(py - O) : -std::abs(py - O);
        move_to_in_four({{0, py + d / 4}, {0, py + d / 2}, {0, py + 3 * d / 4}, {0, py + d}});
        return;
    }
    // With H = 200, E = 500 and the top bench mark, the far limit is 300, so py = 340 gives d =
    // -40. The offset plays no part at this end.
    if ((bottom && py < H - E) || (top && py > E - H)) {
        const double d = bottom ? H - E - py : E - H - py;
        move_to_in_four({{0, py + d / 4}, {0, py + d / 2}, {0, py + 3 * d / 4}, {0, py + d}});
        return;
    }
    const double t = clock()() - begin_time_.value_or(0);
    if (!(t > 0) || disy_ == 0) return;
    double s = std::abs(y - begin_point_->y) / t / 5 * 0.3;
    // Upwards the glide stops at the content's extent; downwards it is not clamped, and
    // the next release springs it back.
    if (disy_ > 0) {
        if (py + s > E) s = E - py;
    } else {
        s = -s;
    }
    // Two equal halves over 0.1 s and 0.2 s, so the second runs at half the speed.
    layer_->run_action(engine::Sequence::create(
        {engine::MoveBy::create(0.1, 0, s / 2), engine::MoveBy::create(0.2, 0, s / 2)}));
}

void KzLayerMask::release_page(double x) {
    const double px = layer_->get_point_positionX();
    const double W = width_;
    const double len = x - begin_point_->x;
    // Page n rests at -(n - 1) * W. With W = 300 on page 2, dragging left by 80 gives px = -380,
    // base 2 and target 3; dragging right by 80 gives px = -220, base 1 and target 1.
    const int base = W > 0 ? int(std::ceil(std::abs(px) / W)) : 1;
    int target = page_index_.value_or(1);
    if (len > kPageTurn)
        target = base;
    else if (len < -kPageTurn)
        target = base + 1;
    // The upper limit is applied before the lower one, so a page count of 0 still gives page 1.
    if (page_num_ && target > *page_num_) target = *page_num_;
    if (target < 1) target = 1;
    if (std::abs(len) > kPageTurn) {
        // Stored before the callbacks run, so they already see the new page in page_index_. A drag
        // of 50 points or less skips all this and glides back to the current page.
        page_index_ = target;
        add_page(target);
        change_page(target);
    }
    page_glide(target);
}

void KzLayerMask::page_glide(int target) {
    // For page 3 with W = 300 and px = -380 the distance is -600 + 380 = -220, or -55 a step. It
    // is measured once, so the layer lands on the page only if nothing else moves it meanwhile.
    const double distance = -(target - 1) * width_ - layer_->get_point_positionX();
    move_by_in_four(distance / 4, 0);
}

// ---- items and objects ----

void KzLayerMask::add_mask_child(const std::shared_ptr<KzNode>& child) {
    if (!child) return;
    layer_->add_child(child);
    button_array_.push_back(child);
}

void KzLayerMask::remove_mask_child(const std::shared_ptr<KzNode>& child) {
    if (!child) return;
    child->remove_from_parent();
    remove_array_object(child);
}

void KzLayerMask::add_layer_object(const std::shared_ptr<KzNode>& object, std::optional<int> order) {
    layer_->add_child(object, order);
}

void KzLayerMask::remove_layer_object(const std::shared_ptr<KzNode>& object) {
    if (!object) return;
    // An object that sits under another parent is left where it is, and button_array_ is not
    // changed.
    if (object->get_parent().get() == layer_.get()) object->remove_from_parent();
}

void KzLayerMask::add_array_object(const std::shared_ptr<KzNode>& object) {
    if (object) button_array_.push_back(object);
}

void KzLayerMask::remove_array_object(const std::shared_ptr<KzNode>& object) {
    // Drops only the first match, so an object added twice stays touchable until it is removed
    // twice; an unknown object changes nothing.
    auto it = std::find(button_array_.begin(), button_array_.end(), object);
    if (it != button_array_.end()) button_array_.erase(it);
}

// ---- pages ----

void KzLayerMask::set_page_func(std::function<void(int)> create_func, std::function<void(int)> change_func) {
    page_create_func_ = std::move(create_func);
    page_change_func_ = std::move(change_func);
}

void KzLayerMask::add_page(int page) {
    if (!page_array_) page_array_.emplace();
    // Each page is created once. Without a create function the page is not recorded, so it can
    // still be created after set_page_func has supplied one.
    if (page_array_->count(page)) return;
    if (page_create_func_) {
        // Called through a copy, so the callback may replace the page functions without destroying
        // the one that is running.
        auto create = page_create_func_;
        create(page);
        page_array_->insert(page);
    }
    if (!page_index_) page_index_ = page;
}

void KzLayerMask::change_page(int page) {
    if (page_change_func_) {
        auto change = page_change_func_;
        change(page);
    }
}

void KzLayerMask::set_current_page(int page) {
    // Jumps without a motion: page 3 of a view 300 wide puts the layer at -600. The number is not
    // checked against the page count, and the change function is not called.
    layer_->set_position(-width_ * (page - 1), 0);
    add_page(page);
    page_index_ = page;
}

void KzLayerMask::next_or_pre_page(int step) {
    // With no current page a step of 1 leads to page 1. The range is not checked here; next_page
    // and pre_page do that before calling.
    const int page = page_index_.value_or(0) + step;
    add_page(page);
    page_index_ = page;
    page_glide(page);
}

std::shared_ptr<KzButton> KzLayerMask::make_page_button(const std::shared_ptr<KzLayerMask>& mask, bool next,
                                                        int priority) {
    // A weak pointer keeps the button from holding the pane alive; locking it in the callback
    // holds the pane for the length of the turn.
    const std::weak_ptr<KzLayerMask> pane = mask;
    auto button = std::make_shared<KzButton>(
        "plist", "frameui_nextpage",
        [pane, next] {
            auto shown = pane.lock();
            if (!shown) return;
            if (next)
                shown->next_page();
            else
                shown->pre_page();
        },
        priority);
    if (next) button->set_rotation(180);
    return button;
}

void KzLayerMask::next_page() {
    // Without a page count there is no upper limit, but there must be a current page.
    if (!page_index_ || (page_num_ && *page_index_ >= *page_num_)) return;
    next_or_pre_page(1);
}

void KzLayerMask::pre_page() {
    if (!page_index_ || *page_index_ <= 1) return;
    next_or_pre_page(-1);
}
