/*
 * Builds a hundred-cell grid in a scrolling masked list and keeps the icons, count labels and
 * records in step by cell number. config_bag starts a coroutine that clears the old grid and lays
 * out the new one over frames. add_bag_item and remove_bag_item edit single cells, and serve both
 * that layout and later item changes. Button callbacks capture a life token and a cell number, not
 * a record, so a tap after the view has gone does nothing and any other looks up the cell's
 * current content.
 */
#include "src/legacy/Figure/KzBagView.hpp"

#include "platform/engine/core/Node.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/Data/prop_item.hpp"
#include "src/legacy/Figure/KzFigureController.hpp"
#include "src/legacy/Figure/KzFigureView.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Tips/KzBagTips.hpp"

namespace {
// Only a real stack carries a number: a count of 12 gives "12", a count of 1 gives a single space.
std::string count_text(int count) {
    return count > 1 ? std::to_string(count) : std::string(" ");
}
}  // namespace

KzBagView::KzBagView(double width, double height, const LegacyColor& color, int priority)
    : KzLayerMask(width, height, color, priority) {
    // Cells are square and sized from the width alone; the height decides how many rows are
    // visible, not how large they are.
    cell_width_ = width / COLUMNS;
    cell_height_ = cell_width_;
    if (core_) core_->setName("figure_bag");
}

KzBagView::~KzBagView() = default;

// Cells count from 1, left to right and then down. Cell 7 has column 1 and row 1, so its centre is
// 1.5 cells from the left and 1.5 below the top. Rows beyond the list's height get a negative y
// and are reached by scrolling.
LegacyPoint KzBagView::cell_position(int cell) const {
    const int column = (cell - 1) % COLUMNS, row = (cell - 1) / COLUMNS;
    return {(column + 0.5) * cell_width_, height_ - (row + 0.5) * cell_height_};
}

void KzBagView::stop_layout() {
    if (load_delay_) load_delay_->stop();
}

// A running layout is stopped before its loader is replaced, since both would write the same maps.
// laid_out_ stays false until the new run reaches its end.
void KzBagView::config_bag() {
    stop_layout();
    laid_out_ = false;
    load_delay_ = std::make_unique<KzLoadDelay>([this](KzLoadDelay& loader) { return layout_body(loader); });
}

KzLoadDelay::Body KzBagView::layout_body(KzLoadDelay& loader) {
    // Held by the coroutine across its pauses, so the controller lives at least until the run
    // ends.
    auto controller = kz_figure_controller();
    if (batch_) remove_layer_object(batch_);
    if (label_layer_) remove_layer_object(label_layer_);
    // Icons and locks are registered in the button array as well as being children of the batch,
    // so removing the batch is not enough. This must come before the maps are cleared, as they are
    // how the buttons are found.
    for (auto& [cell, icon] : icons_) remove_array_object(icon);
    for (auto& [cell, lock] : locks_) remove_array_object(lock);
    icons_.clear();
    count_labels_.clear();
    records_.clear();
    locks_.clear();
    batch_ = std::make_shared<KzNode>();
    batch_->set_core(engine::Node::create());
    add_layer_object(batch_);
    label_layer_ = std::make_shared<KzNode>();
    label_layer_->set_core(engine::Node::create());
    add_layer_object(label_layer_, 10);
    co_await loader.delay();

    for (int cell = 1; cell <= CELLS; ++cell) {
        auto back = std::make_shared<KzSprite>();
        back->set_sprite_from_frame_name("ui_gzbg.png");
        const auto p = cell_position(cell);
        back->set_position(p.x, p.y);
        batch_->add_child(back);
        if (cell % 3 == 1) co_await loader.delay();
    }
    const int rows = (CELLS + COLUMNS - 1) / COLUMNS;
    set_move_type(true, MOVE_ORIENT_VERT, BENCH_MARK_TOP, rows * cell_height_);

    // This loop has no pause: it walks the controller's live bag, which a packet handler could
    // change between frames.
    if (controller)
        for (const auto& [cell, item] : controller->get_bag_item_list()) add_bag_item(item);

    // Read after the background pauses, so it is the count current by then. With 40 usable cells
    // the locks go on 41 to 100.
    const int valid = controller ? controller->get_valid_cell() : 0;
    for (int cell = valid + 1; cell <= CELLS; ++cell) {
        if (cell < 1) continue;
        const auto alive = life_token();
        auto lock = std::make_shared<KzSpriteButton>("plist", "ui_lock.png", [this, alive, cell] {
            if (alive.expired()) return;
            auto lock_icon = locks_[cell];
            const auto at =
                lock_icon ? lock_icon->convert_to_world_space({0, 0}).value_or(LegacyPoint{}) : LegacyPoint{};
            if (auto layers = kz_layer_mng()) layers->add_tips(KzBagTips::make_lock_tips(cell, at));
        });
        const auto p = cell_position(cell);
        lock->set_position(p.x, p.y);
        batch_->add_child(lock);
        add_array_object(lock);
        locks_[cell] = lock;
        co_await loader.delay();
    }
    // Reached only by a run that was not stopped, so the sort button stays disabled over a
    // half-built grid.
    laid_out_ = true;
    if (controller) controller->set_adjust_btn_enable(true);
}

// Adds a new cell or updates one already shown. A shown cell keeps its icon and changes only its
// count and record, so a caller putting a different item there removes the cell first.
void KzBagView::add_bag_item(const KzItemVoPtr& item) {
    if (!item || !batch_ || batch_->is_removed()) return;
    const int cell = item->index_;
    if (icons_.count(cell) && count_labels_.count(cell)) {
        if (item->item_num_ <= 0) {
            remove_bag_item(cell);
            return;
        }
        count_labels_[cell]->set_string(count_text(item->item_num_));
        records_[cell] = item;
        return;
    }
    if (cell < 1 || cell > CELLS) return;
    const auto* row = propItem().get(item->id_);
    const auto alive = life_token();
    auto icon = std::make_shared<KzSpriteButton>("plist", std::to_string(row ? row->ResId : 0) + ".png",
                                                 [this, alive, cell] {
                                                     if (!alive.expired()) open_tips(cell);
                                                 });
    const auto p = cell_position(cell);
    icon->set_scale(0.8);
    icon->set_position(p.x, p.y + 4);
    if (icon->core()) icon->core()->setName("bag_cell_" + std::to_string(cell));
    batch_->add_child(icon, 5);
    add_array_object(icon);
    auto label = std::make_shared<KzLabelTTF>(count_text(item->item_num_), "Arial", 15.0);
    // Anchored at its lower right corner, so longer counts grow to the left and stay inside the
    // cell.
    label->set_anchor_point(1, 0);
    label->set_position(p.x + cell_width_ / 2 - 5, p.y - cell_height_ / 2 + 1);
    label_layer_->add_child(label);
    icons_[cell] = icon;
    count_labels_[cell] = label;
    records_[cell] = item;
}

// The icon decides whether the cell is shown; without one nothing is touched. The button leaves
// the touch array as well as its parent.
void KzBagView::remove_bag_item(int cell) {
    auto it = icons_.find(cell);
    if (it == icons_.end()) return;
    if (auto icon = it->second) {
        icon->stop_all_actions();
        remove_array_object(icon);
        icon->remove_from_parent();
    }
    icons_.erase(it);
    if (auto l = count_labels_.find(cell); l != count_labels_.end()) {
        if (l->second) l->second->remove_from_parent();
        count_labels_.erase(l);
    }
    records_.erase(cell);
}

void KzBagView::open_tips(int cell) {
    auto item = records_[cell];
    auto icon = icons_[cell];
    if (!item || !icon) return;
    std::optional<int> partner;
    if (auto controller = kz_figure_controller())
        if (controller->figure_view_) partner = controller->figure_view_->get_selected_partner();
    const auto at = icon->convert_to_world_space({-45 * g_res, 45 * g_res}).value_or(LegacyPoint{});
    if (auto layers = kz_layer_mng())
        layers->add_tips(KzBagTips::make_bag_tips(item, partner.value_or(0), at));
}

static KzModuleRegistrar registrar("legacy.Figure.KzBagView", [] { return std::any{}; });
