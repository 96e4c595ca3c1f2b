/*
 * Shows the fate-orb shop: a scrolling two-column list of goods on the left, the chosen good's
 * details on the right. The constructor builds the fixed parts and starts a coroutine that adds
 * the goods over several frames; until it finishes, taps on goods are ignored. A tap moves the
 * selection frame, stores the cell in selected_item_ and refills the details, and buying sends
 * that cell's good id. Closing must stop the coroutine first.
 */
#include "src/legacy/Destiny/KzDestinyShopView.hpp"

#include "platform/engine/core/IntervalAction.hpp"
#include "platform/engine/core/Node.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/Data/prop_item.hpp"
#include "src/legacy/Data/prop_store.hpp"
#include "src/legacy/Destiny/KzDestinyController.hpp"
#include "src/legacy/Destiny/KzDestinyMng.hpp"
#include "src/legacy/Destiny/KzDestinyView.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Misc/KzAlert.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzLayerMask.hpp"
#include "src/legacy/Misc/KzScale9Sprite.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/Misc/KzUtil.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Shop/KzGoodsButton.hpp"
#include "src/legacy/Shop/KzShopController.hpp"
#include "src/legacy/Shop/KzShopMng.hpp"

namespace {
const utility::Trace log_shop("[KzDestinyShopView]");
constexpr int kTopZ = 300;
// Sizes before scaling; they are multiplied by g_res where they are used.
constexpr double kListWidth = 430, kListHeight = 350, kDetailWidth = 300;
constexpr double kRowGap = 15, kColumnGap = 12;
}  // namespace

KzDestinyShopView::KzDestinyShopView() {
    name_ = "KzDestinyShopView";
    width_ = WIDTH * g_res;
    height_ = HEIGHT * g_res;
    // Every touch that reaches the window is its own; the list, the tab and the buttons
    // take theirs first.
    register_touch_func([](double, double) { return true; });
    // The fixed parts must come first: config_goods uses the tab button and update() the
    // star-stone label, both without a null check.
    config_view();
    config_goods(TAB);
    update();
}

KzDestinyShopView::~KzDestinyShopView() = default;

void KzDestinyShopView::config_view() {
    const auto c = g_pos_center;
    // Button callbacks hold a bare this, so they test this token, which expires with the window.
    // shared_from_this cannot serve here, as no shared pointer owns the object while its
    // constructor runs.
    const auto alive = life_token();
    auto bg = KzUtil::create_bg1(width_, height_);
    bg->set_anchor_point(0.5, 0.5);
    bg->set_position(c.x, c.y);
    add_child(bg);
    close_button_ = std::make_shared<KzCloseButton>(
        "plist", "frameui_close",
        [this, alive] {
            if (!alive.expired()) close_by_button();
        },
        TOUCH_LAYER_VIEW - 2);
    close_button_->set_position(c.x + width_ / 2 - 20 * g_res, c.y + height_ / 2 - 20 * g_res);
    if (close_button_->core()) close_button_->core()->setName("destiny_shop_close");
    add_child(close_button_, kTopZ + 10);

    const double left = c.x - width_ / 2 + 20 * g_res, bottom = c.y - height_ / 2 + 20 * g_res;
    const double top = c.y + height_ / 2;
    auto list_bg = KzUtil::create_bg2((kListWidth + 20) * g_res, (kListHeight + 20) * g_res);
    list_bg->set_anchor_point(0, 0);
    list_bg->set_position(left, bottom);
    add_child(list_bg);
    // The list's background is 450 wide, so 470 from its left edge leaves a gap of 20 before the
    // detail panel.
    const double detail_x = left + (kListWidth + 40) * g_res;
    auto detail_bg = KzUtil::create_bg2(kDetailWidth * g_res, (kListHeight + 20) * g_res);
    detail_bg->set_anchor_point(0, 0);
    detail_bg->set_position(detail_x, bottom);
    add_child(detail_bg);

    destiny_btn_ = std::make_shared<KzSelectButton>(
        "plist", "frameui_tab_01", std::string("frameui_tab_02"), std::nullopt,
        [this, alive] {
            if (!alive.expired()) config_goods(TAB);
        },
        TOUCH_LAYER_VIEW - 1, std::string(TAB), 24.0);
    destiny_btn_->set_position(left + 80 * g_res, bottom + (kListHeight + 50) * g_res);
    if (destiny_btn_->core()) destiny_btn_->core()->setName("destiny_shop_tab");
    add_child(destiny_btn_, 20);
    button_array_ = {destiny_btn_};

    destiny_fragment_ttf_ = std::make_shared<KzLabelTTF>(std::string("星石：0"), "Arial", 22.0);
    destiny_fragment_ttf_->set_anchor_point(0, 0.5);
    destiny_fragment_ttf_->set_position(detail_x + 20 * g_res, top - 40 * g_res);
    add_child(destiny_fragment_ttf_, 20);

    // The detail texts hang from the panel's upper edge, 370 above bottom. add_good_info works out
    // the same place again for the price, so a change here must be made there too.
    const double dx = detail_x + 20 * g_res, panel_top = bottom + (kListHeight + 20) * g_res;
    item_name_label_ = std::make_shared<KzLabelTTF>(std::string(" "), "Arial", 24.0);
    item_name_label_->set_anchor_point(0, 0.5);
    item_name_label_->set_position(dx, panel_top - 30 * g_res);
    add_child(item_name_label_, 5);
    // A box of 260 by 110 anchored at its top left, so a longer description grows downwards from
    // the name.
    desc_label_ = std::make_shared<KzLabelTTF>(std::string(" "), "Arial", 19.0,
                                               LegacySize{(kDetailWidth - 40) * g_res, 110 * g_res}, 0, 0);
    desc_label_->set_anchor_point(0, 1);
    desc_label_->set_position(dx, panel_top - 55 * g_res);
    add_child(desc_label_, 5);
    auto caption = [&](const char* text, double y) {
        auto l = std::make_shared<KzLabelTTF>(std::string(text), "Arial", 20.0);
        l->set_anchor_point(0, 0.5);
        l->set_position(dx, y);
        add_child(l, 5);
    };
    caption("购买价格: ", panel_top - 195 * g_res);
    caption("购买次数: ", panel_top - 235 * g_res);
    // Reads as unlimited until a good with a store row is chosen.
    buy_times_ = std::make_shared<KzLabelTTF>(std::string("无限"), "Arial", 20.0);
    buy_times_->set_anchor_point(0, 0.5);
    buy_times_->set_position(dx + 100 * g_res, panel_top - 235 * g_res);
    add_child(buy_times_, 5);

    auto button = [&](const char* text, double x, const char* node, std::function<void()> action) {
        auto b = std::make_shared<KzButton>("plist", "frameui_normalbutton", std::move(action),
                                            TOUCH_LAYER_VIEW - 1, std::string(text), 24.0);
        b->set_position(x, bottom + 45 * g_res);
        if (b->core()) b->core()->setName(node);
        add_child(b, 20);
    };
    button("购买", detail_x + 85 * g_res, "destiny_shop_buy", [this, alive] {
        if (!alive.expired()) buy();
    });
    button("充值", detail_x + 235 * g_res, "destiny_shop_pay", [] {});
}

// Takes the total from the model, or 0 without one. The controller calls this again when a gaze
// brings star stones while the shop is open.
void KzDestinyShopView::update() {
    auto mng = kz_destiny_mng();
    destiny_fragment_ttf_->set_string("星石：" + std::to_string(mng ? mng->destiny_fragment_ : 0));
}

void KzDestinyShopView::config_goods(const std::string& tab) {
    if (tab != TAB) {
        log_shop("[ERR] config_goods, no tab " + tab);
        return;
    }
    auto shop = kz_shop_mng();
    // Without a shop manager the list is null; the build then ends at once, and goods cannot be
    // selected.
    update_items(shop ? &shop->destiny_items_ : nullptr);
    for (const auto& b : button_array_) {
        const bool chosen = b == destiny_btn_;
        b->set_select_status(chosen);
        // The chosen tab moves from z 20 to 30, above its neighbours.
        if (chosen) reorder_child(b, 30);
    }
    selected_button_ = destiny_btn_;
    // The cells are about to be rebuilt, so the old selection must not stay open to buy().
    selected_item_.reset();
}

// The list is kept as a bare pointer across frames, so it must outlive the build. A build still
// running is stopped first, or two would add cells to the same window.
void KzDestinyShopView::update_items(const KzGoodsList* list) {
    if (load_delay_) load_delay_->stop();
    float_select_ready_ = false;
    // The loader stays until the next build or the close: it must not be destroyed from inside
    // its own last frame.
    load_delay_ = std::make_unique<KzLoadDelay>(
        [this, list](KzLoadDelay& loader) { return build_items(loader, list); });
}

KzLoadDelay::Body KzDestinyShopView::build_items(KzLoadDelay& loader, const KzGoodsList* list) {
    if (!list) co_return;
    // The old list goes away as a whole, with its cells and selection frame, before the new layer
    // takes its place.
    if (mask_layer_) mask_layer_->remove_from_parent();
    cells_.clear();
    select_bg_.reset();
    mask_layer_ = std::make_shared<KzLayerMask>(kListWidth * g_res, kListHeight * g_res,
                                                LegacyColor{0, 0, 0, 0}, TOUCH_LAYER_VIEW);
    mask_layer_->set_position(g_pos_center.x - width_ / 2 + 30 * g_res,
                              g_pos_center.y - height_ / 2 + 30 * g_res);
    if (mask_layer_->core()) mask_layer_->core()->setName("destiny_shop_list");
    add_child(mask_layer_, 10);

    const auto alive = life_token();
    double cell_height = 80 * g_res, cell_width = 200 * g_res;
    // Counts the cells actually placed. The grid uses this and not the list's index, so the rows
    // stay full whatever the indices are.
    int placed = 0;
    for (const auto& [index, good] : list->items) {
        // Gives way at indices 0, 12, 24 and so on, so that a long list does not hold up a single
        // frame.
        if (index % 12 == 0) co_await loader.delay();
        auto cell = std::make_shared<KzGoodsButton>("plist", "frameui_goods_bg");
        // The callback is stored in the cell itself; a strong reference there would keep the cell
        // alive for good.
        const std::weak_ptr<KzGoodsButton> weak_cell = cell;
        cell->callback_func_ = [this, alive, weak_cell] {
            if (auto c = weak_cell.lock(); c && !alive.expired()) select_item(c);
        };
        cell->set_itemVo(good);
        // The real cell size replaces the 200 by 80 assumed above when it is known, and the scroll
        // height below uses the last one.
        if (const auto size = cell->get_content_size()) {
            cell_width = size->width;
            cell_height = size->height;
        }
        // Two to a row: the fifth good has placed = 4, so it lands in row 2, column 0. Heights are
        // taken off the top of the list because y grows upwards.
        const int row = placed / 2, column = placed % 2;
        cell->set_anchor_point(0.5, 0.5);
        cell->set_position(
            kColumnGap * g_res + cell_width / 2 + column * (cell_width + kColumnGap * g_res),
            kListHeight * g_res - kRowGap * g_res - cell_height / 2 - row * (cell_height + kRowGap * g_res));
        if (cell->core()) cell->core()->setName("destiny_good_" + std::to_string(index));
        mask_layer_->add_layer_object(cell);
        mask_layer_->add_array_object(cell);
        cells_.push_back(cell);
        ++placed;
    }
    // Rounds up, so five goods need three rows. With cells 80 high the content is 3 * 95 + 15 =
    // 300, before scaling.
    const int rows = (placed + 1) / 2;
    mask_layer_->set_move_type(true, MOVE_ORIENT_VERT, BENCH_MARK_TOP,
                               rows * (cell_height + kRowGap * g_res) + kRowGap * g_res);
    select_bg_ = std::make_shared<KzSprite>();
    select_bg_->set_sprite_from_frame_name("frameui_goods_selected");
    select_bg_->set_visible(false);
    mask_layer_->add_layer_object(select_bg_, -1);  // a frame behind the chosen cell
    // Set last, because selecting needs the frame made just above.
    float_select_ready_ = true;
}

// The frame glides for 0.1 s when the new cell shares a row or column with the old one and jumps
// otherwise, as it does for the first selection. It reads the old place from selected_item_, so it
// must run before that changes.
void KzDestinyShopView::float_select(const std::shared_ptr<KzGoodsButton>& cell) {
    if (!select_bg_) return;
    const auto to = cell->get_point_position();
    const auto from = selected_item_ ? selected_item_->get_point_position() : LegacyPoint{};
    select_bg_->set_visible(true);
    // A glide still under way would otherwise carry the frame on to its former target.
    select_bg_->stop_all_actions();
    const bool same_line = selected_item_ && (from.x == to.x || from.y == to.y);
    if (same_line)
        select_bg_->run_action(engine::MoveTo::create(0.1, to.x, to.y));
    else
        select_bg_->set_position(to.x, to.y);
}

void KzDestinyShopView::select_item(const std::shared_ptr<KzGoodsButton>& cell) {
    // Taps can arrive while the list is still being built; they are dropped until the frame
    // exists.
    if (!float_select_ready_ || !cell) return;
    float_select(cell);
    selected_item_ = cell;
    if (cell->itemVo_) add_good_info(*cell->itemVo_);
}

void KzDestinyShopView::clear_good_info() {
    for (auto& node : info_node_)
        if (node) node->remove_from_parent();
    info_node_.clear();
}

void KzDestinyShopView::add_good_info(const KzItemVo& good) {
    // The price nodes are added anew for each good, so the former ones must go first or they would
    // lie on top of each other.
    clear_good_info();
    const auto* item = propItem().get(good.id_);
    item_name_label_->set_string(item ? item->Name : std::string(" "));
    desc_label_->set_string(item && !item->Describe.empty() ? item->Describe : std::string(" "));
    // A good without a store row shows its name and description but no price.
    const auto* row = good.good_id_ ? propStore().get(*good.good_id_) : nullptr;
    if (!row) return;
    // Lands 100 to the right of the price caption: 430 + 180 = 610 from the window's edge, against
    // the caption's 510. The height, 350 + 40 - 195 = 195, equals the caption's 20 + 370 - 195.
    const double dx = g_pos_center.x - width_ / 2 + (kListWidth + 80 + 100) * g_res;
    const double y = g_pos_center.y - height_ / 2 + (kListHeight + 40 - 195) * g_res;
    if (const auto price = store_destiny_price(*row)) {
        auto label = std::make_shared<KzLabelTTF>(price->label, "Arial", 20.0);
        label->set_anchor_point(0, 0.5);
        label->set_position(dx, y);
        add_child(label, 5);
        auto amount = std::make_shared<KzLabelTTF>(std::to_string(price->amount), "Arial", 20.0);
        amount->set_anchor_point(0, 0.5);
        amount->set_position(dx + 60 * g_res, y);
        if (amount->core()) amount->core()->setName("destiny_shop_price");
        add_child(amount, 5);
        // The icon is picked by comparing the label text, so these strings must match those of
        // store_destiny_price exactly, down to the space at the end. Other labels get the
        // star-stone picture.
        const char* icon_frame = price->label == "金币: "   ? "frameui_silver"
                                 : price->label == "元宝: " ? "frameui_gold"
                                 : price->label == "神丹: " ? "frameui_shendan"
                                                            : "destiny_fragment";
        auto icon = std::make_shared<KzSprite>();
        icon->set_sprite_from_frame_name(icon_frame);
        kz_fit_height(*icon, 26 * g_res);  // as high as the price's line
        icon->set_position(dx + 120 * g_res, y);
        add_child(icon, 5);
        // Remembered so that clear_good_info can take them off at the next selection.
        info_node_ = {label, amount, icon};
    }
    buy_times_->set_string(store_limit_text(*row));
}

// Sends the request and changes nothing on screen. A good without a store id counts as no
// selection, because the server is told that id.
void KzDestinyShopView::buy() {
    if (!selected_item_ || !selected_item_->itemVo_ || !selected_item_->itemVo_->good_id_) {
        KzAlert::create("请选择要购买的商品！");
        return;
    }
    if (auto shop = kz_shop_controller())
        shop->send_store_buy(KzShopMng::S_DESTINY, *selected_item_->itemVo_->good_id_);
}

void KzDestinyShopView::close_by_button() {
    const auto keep = shared_from_this();  // the chart may hold the last other reference
    auto controller = kz_destiny_controller();
    if (controller && controller->destiny_view_) {
        if (load_delay_) load_delay_->stop();
        // The chart lets go of the shop, so later gaze results no longer update it.
        controller->destiny_view_->destiny_shop_view_.reset();
    }
    close();
}

// Stops the build before the window closes, or the coroutine would go on adding cells to a closed
// window. The stopped loader itself stays until the window is destroyed.
void KzDestinyShopView::close() {
    if (load_delay_) load_delay_->stop();
    KzLayerView::close();
}

namespace {
const KzModuleRegistrar reg("legacy.Destiny.KzDestinyShopView", [] { return std::any{}; });
}  // namespace
