/*
 * Builds the store window and turns presses into purchase requests. config_view lays out the fixed
 * parts once. config_goods then selects a tab and either hands a stored list to update_items or
 * asks the server for the sold items. update_items fills the grid in a loader coroutine whose
 * cells call choose, which marks the cell and has show_details redraw the right-hand panel. buy
 * reads the selected tab and cell that these steps left behind, so it does nothing before a tab is
 * selected. Callbacks and the coroutine check a life token before they touch the window.
 */
#include "src/legacy/Shop/KzShopView.hpp"

#include <algorithm>

#include "platform/engine/core/Node.hpp"
#include "src/legacy/Common/KzColor.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/Data/KzIdConst.hpp"
#include "src/legacy/Data/prop_item.hpp"
#include "src/legacy/Data/prop_store.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Misc/KzAlert.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzLayerMask.hpp"
#include "src/legacy/Misc/KzLoadDelay.hpp"
#include "src/legacy/Misc/KzScale9Sprite.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/Misc/KzUtil.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Shop/KzGoodsButton.hpp"
#include "src/legacy/Shop/KzShopController.hpp"
#include "src/legacy/Shop/KzShopMng.hpp"
#include "src/legacy/Stove/KzStoveMng.hpp"
#include "src/legacy/Tips/KzBagTips.hpp"

namespace {
// Sizes in this file are design units; they become screen lengths only when multiplied by g_res.
constexpr double kGridWidth = 440, kGridHeight = 410;
constexpr double kDetailWidth = 330;
constexpr double kCellGap = 10;

int64_t kind(const char* name) {
    // An unresolved name becomes -1, so the comparisons in attr_lines simply fail for rows with
    // any other kind.
    return KzIdConst::resolve(name).value_or(-1);
}

// The currency picture of a price label.
const char* currency_of(const std::string& label) {
    // The label is compared in full, including the colon and the trailing space. A label worded
    // differently gets the last picture without any error, so these texts must stay in step with
    // the labels of store_window_price.
    if (label == "金币: ") return "frameui_silver";
    if (label == "元宝: ") return "frameui_gold";
    if (label == "礼券: ") return "frameui_bindgold";
    return "frameui_shendan";
}
}  // namespace

// Computes the grid's shape without building any cells. Indexes 0 to 12 give waits before 0 and
// 12, and 13 records give (13 + 1) / 2 = 7 rows, the last one half filled.
KzShopView::Layout KzShopView::layout_of(const KzGoodsList& list) {
    Layout layout;
    int n = 0;
    for (const auto& [index, record] : list.items) {
        if (index % 12 == 0) layout.waits_before.push_back(index);
        ++n;
    }
    layout.rows = (n + 1) / 2;
    return layout;
}

// Zero is a real count and reads "0 次"; only negative values mean no limit.
std::string KzShopView::buy_times_text(const KzPropStoreRow& row) {
    return row.BuyTimes < 0 ? "无限" : std::to_string(row.BuyTimes) + " 次";
}

// Goods whose id has no item row give no lines, and so do kinds other than gems and equipment. The
// caller draws the lines in the order they are added here.
std::vector<std::string> KzShopView::attr_lines(const KzItemVo& goods) {
    std::vector<std::string> lines;
    const auto* row = propItem().get(goods.id_);
    if (!row) return lines;
    if (row->ItemKind1 == kind("IK1_STONE")) {
        const auto stone = KzBagTips::stone_attr_lines(*row, false);
        // Only the first attribute of a gem is shown. A gem without one still adds an empty line,
        // so the fixed text below it keeps its place.
        lines.push_back(stone.empty() ? std::string() : stone.front().name + stone.front().value);
        lines.push_back("可镶嵌于装备");
    } else if (row->ItemKind1 == kind("IK1_EQUIP")) {
        // Goods that carry no strengthen level are shown as level 1.
        lines.push_back(std::to_string(goods.strengthen_level_.value_or(1)) + "级");
        lines.push_back("等级需求" + std::to_string(row->NeedLevel));
        std::string jobs = "职业需求: ";
        for (const auto job : row->NeedJob) jobs += KzUtil::get_job_name(static_cast<int>(job)) + " ";
        lines.push_back(jobs);
        const auto effects = KzBagTips::equip_attr_lines(goods);
        if (!effects.empty()) {
            std::string name = effects.front().name;
            // Cuts a trailing ": " from the name, so "X: " becomes "X". The length test comes
            // first because size() - 2 would wrap around for a shorter name.
            if (name.size() >= 2 && name.compare(name.size() - 2, 2, ": ") == 0) name.resize(name.size() - 2);
            // Without a strengthening row the value is not known.
            lines.push_back(KzStoveMng::get_strengthen_prop(goods.id_) ? name + effects.front().value : name);
        }
    }
    return lines;
}

// The scaled size must be set before config_view, which derives its positions from width_ and
// height_. No tab is selected here; the window stays without goods until config_goods is called.
KzShopView::KzShopView() {
    name_ = "KzShopView";
    width_ = WIDTH * g_res;
    height_ = HEIGHT * g_res;
    register_touch_func([](double, double) { return true; });
    config_view();
}

// Defined here and not in the header because load_delay_ is a unique_ptr to a type the header only
// declares, and deleting it needs the full type.
KzShopView::~KzShopView() = default;

// Creates everything that stays for the window's whole life. Positions are measured from the
// screen centre, with y growing upwards, so top is the larger value.
void KzShopView::config_view() {
    const double res = g_res;
    const auto c = g_pos_center;
    const double left = c.x - width_ / 2, top = c.y + height_ / 2, bottom = c.y - height_ / 2;
    auto bg = KzUtil::create_bg1(width_, height_);
    bg->set_position(c.x, c.y);
    add_child(bg);
    // The button callbacks hold a plain this. They test this token first, so a callback that runs
    // after the window is gone leaves it alone.
    const auto alive = life_token();
    close_button_ = std::make_shared<KzCloseButton>(
        "plist", "frameui_close",
        [this, alive] {
            if (!alive.expired()) close();
        },
        TOUCH_LAYER_VIEW - 1);
    close_button_->set_position(c.x + width_ / 2 - 20 * res, top - 20 * res);
    if (close_button_->core_) close_button_->core_->setName("shop_close");
    add_child(close_button_, 60);

    // The tabs, left to right.
    const char* nodes[4] = {"shop_tab_equip", "shop_tab_kuafu", "shop_tab_stone", "shop_tab_buyback"};
    for (int k = 0; k < 4; ++k) {
        // The label is copied into the callback, because config_goods finds the tab by its text
        // when the press comes, long after this loop.
        const std::string text = TABS[k];
        auto tab = std::make_shared<KzSelectButton>(
            "plist", "frameui_tab_01", std::string("frameui_tab_02"), std::nullopt,
            [this, alive, text] {
                if (!alive.expired()) config_goods(text);
            },
            TOUCH_LAYER_VIEW - 1, text, 20.0);
        // The tabs are placed 112 units apart, at 90, 202, 314 and 426 from the left edge.
        tab->set_position(left + (90 + k * 112) * res, top - 40 * res);
        if (tab->core_) tab->core_->setName(nodes[k]);
        add_child(tab, 20);
        button_array_.push_back(tab);
    }
    // These names are tied to positions in TABS. store_type and is_buyback_tab compare against
    // them, so a change in the order of TABS must be repeated here.
    equip_btn_ = button_array_[0];
    kuafu_btn_ = button_array_[1];
    stone_btn_ = button_array_[2];
    buyback_btn_ = button_array_[3];

    // The background is 20 units larger than the grid in both directions. It is placed at 25 from
    // the corner and the mask layer at 35, which leaves a border of 10.
    auto grid_bg = KzUtil::create_bg2((kGridWidth + 20) * res, (kGridHeight + 20) * res);
    grid_bg->set_anchor_point(0, 0);
    grid_bg->set_position(left + 25 * res, bottom + 25 * res);
    add_child(grid_bg);

    // The detail panel.
    const double dx = c.x + width_ / 2 - (kDetailWidth + 30) * res, dtop = top - 80 * res;
    auto detail_bg = KzUtil::create_bg2(kDetailWidth * res, (HEIGHT - 110) * res);
    detail_bg->set_anchor_point(0, 1);
    detail_bg->set_position(dx, dtop);
    add_child(detail_bg);
    item_name_label_ = std::make_shared<KzLabelTTF>(std::string(" "), "Arial", 24.0);
    item_name_label_->set_color(KzColor::create(KzColor::TITLE));
    item_name_label_->set_anchor_point(0, 1);
    item_name_label_->set_position(dx + 20 * res, dtop - 15 * res);
    add_child(item_name_label_, 5);
    // The text is 330 - 40 = 290 units wide, which keeps 20 free on each side of the panel.
    desc_label_ = std::make_shared<KzLabelTTF>(std::string(" "), "Arial", 18.0,
                                               LegacySize{(kDetailWidth - 40) * res, 0}, 0, 0);
    desc_label_->set_anchor_point(0, 1);
    desc_label_->set_position(dx + 20 * res, dtop - 52 * res);
    add_child(desc_label_, 5);
    // Adds a fixed caption whose left edge is 20 units inside the panel; y is the middle of the
    // text.
    auto caption = [&](const char* text, double y) {
        auto l = std::make_shared<KzLabelTTF>(std::string(text), "Arial", 20.0);
        l->set_color(KzColor::create(KzColor::VALUE));
        l->set_anchor_point(0, 0.5);
        l->set_position(dx + 20 * res, y);
        add_child(l, 5);
    };
    caption("购买价格: ", dtop - 300 * res);
    caption("购买次数: ", dtop - 335 * res);
    // This label outlives the choice of goods. show_details rewrites it only for goods with a
    // store row, so until then it keeps this text.
    buy_times_ = std::make_shared<KzLabelTTF>(std::string("无限"), "Arial", 20.0);
    buy_times_->set_anchor_point(0, 0.5);
    buy_times_->set_position(dx + 120 * res, dtop - 335 * res);
    add_child(buy_times_, 5);
    buy_btn_ = std::make_shared<KzButton>(
        "plist", "frameui_normalbutton",
        [this, alive] {
            if (!alive.expired()) buy();
        },
        TOUCH_LAYER_VIEW - 1, std::string("购买"), 24.0);
    buy_btn_->set_position(dx + kDetailWidth / 2 * res, bottom + 55 * res);
    if (buy_btn_->core_) buy_btn_->core_->setName("shop_buy");
    add_child(buy_btn_, 20);
}

// Returns 0 for the buy-back tab and when no tab is selected. config_goods and buy both handle the
// buy-back tab before they ask for the type.
int KzShopView::store_type() const {
    if (selected_button_ == equip_btn_) return KzShopMng::S_EQUIP;
    if (selected_button_ == kuafu_btn_) return KzShopMng::S_KUAFU;
    if (selected_button_ == stone_btn_) return KzShopMng::S_STONE;
    return 0;
}

void KzShopView::config_goods(const std::string& tab) {
    std::shared_ptr<KzSelectButton> chosen;
    for (int k = 0; k < 4; ++k)
        if (tab == TABS[k]) chosen = button_array_[static_cast<size_t>(k)];
    // An unknown label leaves before any state changes, so the earlier tab and selection stay.
    if (!chosen) return;
    selected_button_ = chosen;
    for (auto& b : button_array_) {
        b->set_select_status(b == chosen);
        // The selected tab is raised from 20 to 21, above its neighbours.
        reorder_child(b, b == chosen ? 21 : 20);
    }
    // Dropped so that buy cannot send goods chosen under the previous tab together with the new
    // tab's store type.
    selected_item_.reset();
    if (chosen == buyback_btn_) {
        // Sold items come from the server and not from the stored lists, so this branch only sends
        // the request.
        if (auto shop = kz_shop_controller()) shop->send_get_sold_items();
        return;
    }
    if (auto mng = kz_shop_mng())
        if (auto* list = mng->goods_of(store_type())) update_items(*list);
}

void KzShopView::update_items(const KzGoodsList& list) {
    // An earlier build may still be waiting for a frame. It is stopped first, or two builds would
    // add cells to the same grid.
    if (load_delay_) load_delay_->stop();
    // The coroutine runs on after this function returns, so it works on its own vector of record
    // pointers and not on the caller's list. Empty entries are left out, which keeps the grid free
    // of holes.
    std::vector<KzItemVoPtr> records;
    for (const auto& [index, record] : list.items)
        if (record) records.push_back(record);
    const auto alive = life_token();
    load_delay_ = std::make_unique<KzLoadDelay>([this, alive, records](KzLoadDelay& loader) -> KzLoadDelay::Body {
        if (alive.expired()) co_return;
        const double res = g_res;
        const auto c = g_pos_center;
        // The old grid, its cells and the selection go together, so that no selected cell of the
        // previous list remains.
        if (mask_layer_) mask_layer_->remove_from_parent();
        cells_.clear();
        selected_item_.reset();
        const double w = kGridWidth * res, h = kGridHeight * res;
        mask_layer_ = std::make_shared<KzLayerMask>(w, h, LegacyColor{0, 0, 0, 0}, TOUCH_LAYER_VIEW - 2);
        mask_layer_->set_position(c.x - width_ / 2 + 35 * res, c.y - height_ / 2 + 35 * res);
        add_child(mask_layer_, 10);
        // Used for the scroll height when the list is empty; otherwise the cells' own height
        // replaces it.
        double cell_h = 80 * res;
        for (size_t i = 0; i < records.size(); ++i) {
            // Spreads the work over frames: indexes 0 to 25 wait before 0, 12 and 24, so at most
            // twelve cells are built in one go.
            if (records[i]->index_ % 12 == 0) co_await loader.delay();
            // The window may have been destroyed during the wait, so this test must come before
            // any further use of a member.
            if (alive.expired()) co_return;
            auto cell = std::make_shared<KzGoodsButton>("plist", "frameui_goods_bg");
            // The cell owns this callback. A strong pointer to itself in it would form a cycle and
            // the cell would never be freed.
            std::weak_ptr<KzGoodsButton> weak = cell;
            cell->callback_func_ = [this, alive, weak] {
                if (auto self = weak.lock(); self && !alive.expired()) choose(self);
            };
            cell->set_itemVo(records[i]);
            const auto size = cell->get_content_size().value_or(LegacySize{200, 80});
            cell_h = size.height;
            // At scale 1 a column is (440 - 10) / 2 = 215 wide, with centres at 107.5 and 332.5.
            // For i = 5 and a height of 80 the cell is in the right column of the third row, at y
            // = 410 - 24 - 2 * 95 - 40 = 156.
            const double cw = (w - kCellGap) / 2;
            cell->set_position((i % 2) * (cw + kCellGap) + cw / 2,
                               h - TOP_MARGIN * res / 2 - static_cast<double>(i / 2) * (size.height + ROW_GAP * res) -
                                   size.height / 2);
            if (cell->core_) cell->core_->setName("shop_goods_" + std::to_string(i + 1));
            mask_layer_->add_mask_child(cell);
            cells_.push_back(cell);
        }
        // Five records make 3 rows, and at scale 1 with cells 80 high the content is 3 * (80 + 15)
        // + 48 = 333 long.
        const double rows = static_cast<double>((records.size() + 1) / 2);
        mask_layer_->set_move_type(true, MOVE_ORIENT_VERT, BENCH_MARK_TOP,
                                   rows * (cell_h + ROW_GAP * res) + TOP_MARGIN * res);
        // The marker belongs to the new mask layer and starts hidden, since nothing is chosen in a
        // fresh grid.
        select_bg_ = std::make_shared<KzSprite>();
        select_bg_->set_sprite_from_frame_name("frameui_goods_selected");
        select_bg_->set_visible(false);
        mask_layer_->add_layer_object(select_bg_, 30);
    });
}

void KzShopView::choose(const std::shared_ptr<KzGoodsButton>& cell) {
    // The marker is created at the end of update_items, so presses during the very first build are
    // ignored.
    if (!select_bg_ || !cell || !cell->get_itemVo()) return;
    selected_item_ = cell;
    select_bg_->set_position(cell->get_point_positionX(), cell->get_point_positionY());
    select_bg_->set_visible(true);
    show_details(*cell->get_itemVo());
}

void KzShopView::show_details(const KzItemVo& goods) {
    const double res = g_res;
    // The attribute lines, the price and its icon all hang on this node, so removing it clears the
    // previous goods in one step.
    if (info_node_) info_node_->remove_from_parent();
    info_node_ = std::make_shared<KzNode>();
    info_node_->set_core(engine::Node::create());
    add_child(info_node_, 6);
    // Cleared before the early return below, so goods without a price leave no old text behind.
    price_text_.reset();
    const auto* row = propItem().get(goods.id_);
    item_name_label_->set_string(row ? row->Name : std::string(" "));
    desc_label_->set_string(row && !row->Describe.empty() ? row->Describe : std::string(" "));
    const auto c = g_pos_center;
    const double dx = c.x + width_ / 2 - (kDetailWidth + 30) * res + 20 * res;
    // The first line is 150 units below the panel's top. Equipment has at most four lines, at 150,
    // 174, 198 and 222, which stay above the price line at 300.
    double y = c.y + height_ / 2 - 80 * res - 150 * res;
    for (const auto& line : attr_lines(goods)) {
        auto l = std::make_shared<KzLabelTTF>(line, "Arial", 18.0);
        l->set_anchor_point(0, 0.5);
        l->set_position(dx, y);
        info_node_->add_child(l);
        y -= 24 * res;
    }
    // Bought-back goods have no store row: no price, the purchase count as it was.
    const auto* store = goods.good_id_ ? propStore().get(*goods.good_id_) : nullptr;
    if (!store) return;
    const double price_y = c.y + height_ / 2 - 80 * res - 300 * res;
    if (auto price = store_window_price(*store)) {
        price_text_ = price->label + std::to_string(price->amount);
        auto label = std::make_shared<KzLabelTTF>(*price_text_, "Arial", 20.0);
        label->set_anchor_point(0, 0.5);
        label->set_position(dx + 100 * res, price_y);
        info_node_->add_child(label);
        auto icon = std::make_shared<KzSprite>();
        icon->set_sprite_from_frame_name(currency_of(price->label));
        icon->set_anchor_point(0, 0.5);
        // The icon follows the measured width of the price text with a gap of 10 units, so it
        // moves with longer amounts.
        icon->set_position(dx + 110 * res + label->get_content_size().value_or(LegacySize{}).width, price_y);
        info_node_->add_child(icon);
    }
    buy_times_->set_string(buy_times_text(*store));
}

// Sends a request and changes no goods itself. A missing selection brings up an alert, while a
// missing tab or controller ends the call silently.
void KzShopView::buy() {
    if (!selected_button_) return;
    if (!selected_item_ || !selected_item_->get_itemVo()) {
        KzAlert::create("请选择要购买的商品！");
        return;
    }
    auto shop = kz_shop_controller();
    if (!shop) return;
    const auto& goods = selected_item_->get_itemVo();
    if (is_buyback_tab()) {
        // Sold items are named by their index, store goods by store type and goods id. The
        // selection is dropped after sending, so a second press shows the alert instead of sending
        // the same index again.
        shop->send_npc_buy_back_item(goods->index_);
        selected_item_.reset();
        if (select_bg_) select_bg_->set_visible(false);
        return;
    }
    // The selection stays after a store purchase, so another press sends another request. Goods
    // without a goods id send nothing.
    if (goods->good_id_) shop->send_store_buy(store_type(), *goods->good_id_);
}

void KzShopView::close() {
    // Closing may release the last outside reference to the window; this one keeps it alive until
    // the function ends. The loader is stopped before the base class closes, so no more cells are
    // added.
    auto keep = self();
    if (load_delay_) load_delay_->stop();
    KzLayerView::close();
}

static KzModuleRegistrar registrar("legacy.Shop.KzShopView", [] { return std::any{}; });
