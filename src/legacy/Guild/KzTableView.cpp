/*
 * Turns column templates and records into header cells and scrolling rows, and tracks which row is
 * selected. The order matters: bind_header stores the columns that create_data_item lays rows out
 * with, so it has to come before bind_data. Binding data replaces the old rows, stacks the new
 * ones downwards and selects the first. Taps and set_selected_index both end in
 * set_selected_layer, which stores the record, reports it and moves the bar. Rows point back to
 * the table weakly, so the two do not keep each other alive.
 */
#include "src/legacy/Guild/KzTableView.hpp"

#include <algorithm>

#include "src/legacy/Common/KzColor.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzLayerMask.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/ModuleRegistry.hpp"

namespace {

const utility::Trace log_table("[KzTableView]");
// The header titles stand out on the dark panel in the title colour.
constexpr int kHeaderColor = KzColor::TITLE;

}  // namespace

// ---- the strip ----

KzRectCombinationLayer::KzRectCombinationLayer(double width, const std::string& left_frame,
                                               const std::string& center_frame, std::optional<double> height)
    : width_(width) {
    auto left = add_sprite(left_frame, {0, 0}, std::make_pair(0.0, 0.0));
    const LegacySize cap = left->get_content_size().value_or(LegacySize{4, 4});
    // Without a height the cap keeps its own size. With a 4 by 4 cap, a height of 46 and a width
    // of 200, the scale is 11.5, each cap is 46 wide and the centre fills the remaining 108.
    const double sy = height && cap.height > 0 ? *height / cap.height : 1;
    // A cap keeps its proportions when the strip is stretched to a height.
    const double cap_width = std::min(cap.width * sy, width / 2);
    // In a strip too narrow for two caps in proportion, each cap is squeezed to half the width and
    // the centre shrinks to nothing.
    const double sx = cap.width > 0 ? cap_width / cap.width : 1;
    left->set_scaleX(sx);
    left->set_scaleY(sy);
    auto center = add_sprite(center_frame, {cap_width, 0}, std::make_pair(0.0, 0.0));
    const LegacySize piece = center->get_content_size().value_or(LegacySize{1, cap.height});
    const double stretched = std::max(0.0, width - 2 * cap_width);
    if (piece.width > 0) center->set_scaleX(stretched / piece.width);
    if (piece.height > 0) center->set_scaleY(cap.height * sy / piece.height);
    // The right end reuses the left frame, mirrored, so a strip needs only two pictures.
    auto right = add_sprite(left_frame, {cap_width + stretched, 0}, std::make_pair(0.0, 0.0));
    right->set_scaleX(sx);
    right->set_scaleY(sy);
    right->set_flipX(true);
    height_ = cap.height * sy;
    width_ = 2 * cap_width + stretched;
    set_content_size(width_, height_);
}

// ---- the table ----

bool KzTableView::Row::item_do_callback() {
    // The row may outlive its table; the tap then selects nothing but still counts as handled.
    if (auto table = table_.lock()) {
        auto self = std::static_pointer_cast<Row>(shared_from_this());
        table->on_click_item(self);
    }
    return true;
}

// The constructor is private so that a table is owned by a shared_ptr from the start;
// create_mask_layer_button relies on this when it calls shared_from_this.
std::shared_ptr<KzTableView> KzTableView::create(double width, double height) {
    auto table = std::shared_ptr<KzTableView>(new KzTableView(width, height));
    table->build();
    return table;
}

KzTableView::KzTableView(double width, double height) : width_(width), height_(height) {
    name_ = "KzTableView";
    set_content_size(width, height);
}

void KzTableView::build() {
    header_ = std::make_shared<KzLayer>();
    header_->set_content_size(0, 0);
    // The header node sits at the top edge with no size of its own, and its cells hang below it at
    // negative y.
    header_->set_position(PADDING, height_ - PADDING);
    add_child(header_, 1);
    // bind_data uses the same height_ - 50 as the top from which it hangs the rows, so the two
    // must change together.
    body_ = std::make_shared<KzLayerMask>(width_, height_ - 50, makeColor4(125, 125, 125, 0), TOUCH_LAYER_VIEW);
    body_->set_position(PADDING, PADDING);
    body_->set_move_type(true, MOVE_ORIENT_VERT, BENCH_MARK_TOP);
    add_child(body_, 1);
}

std::shared_ptr<KzLayer> KzTableView::create_header_item(const KzTableColumn& column) {
    auto cell = std::make_shared<KzLayer>();
    cell->set_content_size(column.width, column.height);
    cell->add_label_ttf(column.title, FONT_SIZE, {column.width / 2, column.height / 2}, kHeaderColor,
                        std::make_pair(0.5, 0.5));
    return cell;
}

void KzTableView::bind_header(const std::optional<KzTableHeader>& header) {
    // No header means keep the present one; remove_bind_header is the way to clear it.
    if (!header) return;
    // The loop walks a copy of the child map, because removing a child changes the original.
    for (const auto& [key, child] : std::map<KzNode*, std::shared_ptr<KzNode>>(header_->children()))
        child->remove_from_parent();
    double x = 0, tallest = 0;
    for (const auto& column : *header) {
        auto cell = create_header_item(column);
        // Hung below the header node, its top-left corner at the running x.
        cell->set_position(x, -column.height);
        header_->add_child(cell);
        // One pixel is left after each cell: widths of 100 and 80 put the cells at 0 and 101 and
        // make the header 182 wide.
        x += column.width + 1;
        tallest = std::max(tallest, column.height);
    }
    header_width_ = x;
    header_height_ = tallest;
    header_->set_content_size(x, tallest);
    auto line =
        std::make_shared<KzRectCombinationLayer>(x, "guild_gold_line_left", "guild_gold_line_center", LINE_HEIGHT);
    // Centres the line on the lower edge of the tallest cell: for a cell of 46 and a line of 3 it
    // covers -47.5 to -44.5.
    line->set_position(0, -tallest - line->height_ / 2);
    header_->add_child(line);
    // Rows already shown keep their old columns until the next bind_data, which reads the
    // templates from here.
    bind_header_ = header;
}

void KzTableView::remove_bind_header() {
    if (!bind_header_) return;
    for (const auto& [key, child] : std::map<KzNode*, std::shared_ptr<KzNode>>(header_->children()))
        child->remove_from_parent();
    bind_header_.reset();
}

std::shared_ptr<KzTableView::Row> KzTableView::create_mask_layer_button() {
    auto row = std::make_shared<Row>();
    row->table_ = std::static_pointer_cast<KzTableView>(shared_from_this());
    return row;
}

std::shared_ptr<KzTableView::Row> KzTableView::create_data_item(const KzTableRecordPtr& item, int order_num,
                                                                int item_total) {
    // Without a bound header there are no columns to lay out, so there is no row; bind_data skips
    // such a result.
    if (!bind_header_) return nullptr;
    auto row = create_mask_layer_button();
    row->order_num_ = order_num;
    row->data_ = item;
    double x = 0, tallest = 0;
    for (const auto& column : *bind_header_) {
        auto cell = std::make_shared<KzLayer>();
        cell->set_content_size(column.width, column.height);
        cell->set_position(x, 0);
        // A null record still makes a row, with blank cells, so the numbering of the rows stays in
        // step with the list.
        cell->add_label_ttf(item ? item->text(column.key) : std::string(), FONT_SIZE,
                            {column.width / 2, column.height / 2}, column.color.value_or(KzColor::NORMAL),
                            std::make_pair(0.5, 0.5));
        row->add_child(cell);
        x += column.width;
        tallest = std::max(tallest, column.height);
    }
    // The line belongs to the bottom of a row and separates it from the next, so the last row goes
    // without.
    if (order_num != item_total) {
        auto line = std::make_shared<KzRectCombinationLayer>(x, "guild_dark_line_left", "guild_dark_line_center",
                                                             LINE_HEIGHT);
        line->set_position(0, 0);
        row->add_child(line);
    }
    row->width_ = x;
    row->height_ = tallest;
    row->set_content_size(x, tallest);
    return row;
}

void KzTableView::remove_bind_data() {
    if (!bind_data_) return;
    for (auto& [index, row] : bind_data_items_) {
        // bind_data enters each row in the body twice, as an array object and as a layer object,
        // so both entries have to be taken out.
        body_->remove_array_object(row);
        body_->remove_layer_object(row);
    }
    // The bar is dropped with the rows, since its size came from them; the next selection builds
    // one that fits the new rows.
    if (select_layer_) select_layer_->remove_from_parent();
    select_layer_.reset();
    body_->set_move_type(true, MOVE_ORIENT_VERT, BENCH_MARK_TOP, 0);
    bind_data_.reset();
    bind_data_items_.clear();
    selected_data_.reset();
}

void KzTableView::bind_data(const std::optional<KzTableRecords>& data) {
    // Nothing given leaves the table alone, whereas an empty list clears it and leaves no
    // selection.
    if (!data) return;
    remove_bind_data();
    const double top = height_ - 50;
    double y = top, summed = 0, widest = 0;
    const int n = static_cast<int>(data->size());
    for (int i = 1; i <= n; ++i) {
        auto row = create_data_item((*data)[i - 1], i, n);
        if (!row) continue;
        // Rows are placed by their lower edge, going down: with a top of 250 and rows of 46 they
        // stand at 204, 158, 112 and so on.
        y -= row->height_;
        row->set_position(0, y);
        body_->add_layer_object(row);
        body_->add_array_object(row);
        // Keys count from 1, like order_num_, so the record of a row is at its key minus one in
        // the list.
        bind_data_items_[i] = row;
        summed += row->height_;
        widest = std::max(widest, row->width_);
    }
    // The summed height of the rows is handed over as the scroll length, and the inner layer goes
    // back to its origin so a new list does not inherit the old scroll offset.
    body_->set_move_type(true, MOVE_ORIENT_VERT, BENCH_MARK_TOP, summed);
    if (body_->layer_) body_->layer_->set_position(0, 0);
    if (widest > 0) {
        body_width_ = widest;
        body_->set_content_size(widest, top);
    }
    bind_data_ = data;
    // Must follow the assignment of bind_data_, where the selection looks up its record. The click
    // callback therefore runs inside bind_data for a non-empty list, and has to be registered
    // earlier to hear of it.
    set_selected_index(1);
}

void KzTableView::bind(const std::optional<KzTableHeader>& header, const std::optional<KzTableRecords>& data) {
    // The header goes first because the rows are built from its columns.
    bind_header(header);
    bind_data(data);
}

void KzTableView::set_selected_index(int index) {
    auto it = bind_data_items_.find(index);
    // An index with no row, such as 1 in an empty table, changes nothing.
    if (it != bind_data_items_.end()) set_selected_layer(it->second);
}

void KzTableView::set_selected_layer(const std::shared_ptr<Row>& row) {
    if (!row) {
        log_table("Clicked item, but got value nil.");
        return;
    }
    KzTableRecordPtr record;
    if (bind_data_ && row->order_num_ >= 1 && row->order_num_ <= static_cast<int>(bind_data_->size()))
        record = (*bind_data_)[row->order_num_ - 1];
    // With no record the previous selection stays, yet the callback below is still called, with
    // null, so it has to accept that.
    if (record) selected_data_ = record;
    if (click_call_back_) click_call_back_(record);
    // One bar serves all rows of a binding and takes the height of the row selected first.
    if (!select_layer_) {
        select_layer_ = std::make_shared<KzRectCombinationLayer>(
            body_width_ > 0 ? body_width_ : 200, "guild_select_left", "guild_select_center", row->height_);
        body_->add_layer_object(select_layer_, -1);
    }
    const LegacyPoint at = row->get_point_position();
    // Lines up the middle of the bar with the middle of the row, which matters when heights
    // differ: a row of 60 at y 204 puts a bar of 46 at 211.
    select_layer_->set_position(at.x, at.y + row->height_ / 2 - select_layer_->height_ / 2);
}

static KzModuleRegistrar registrar("legacy.Guild.KzTableView", [] { return std::any{}; });
