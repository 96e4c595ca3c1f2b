/*
 * Builds the companion window and keeps it matched to the controller's sets. The constructor lays
 * out everything, creates one row per table entry, sorts the rows and selects the first. A
 * selection updates the highlight and button at once, but the preview figure and its two texts
 * follow only when the action sheets have loaded. Later server lists come in through update_list()
 * and then update_button(), in that order, since the highlight is placed from the row's position.
 * close() gives back the loader, the action sheets and the icon sheet.
 */
#include "src/legacy/Brother/KzBrotherView.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine/cache/SpriteFrameCache.hpp"
#include "platform/engine/core/Node.hpp"
#include "src/legacy/Battle/KzBattleSymbol.hpp"
#include "src/legacy/Brother/KzBrotherController.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/Core/KzAssetLoader.hpp"
#include "src/legacy/Core/KzAssetMng.hpp"
#include "src/legacy/Data/prop_brother.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/KzCache.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/Misc/KzAlert.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzLayerMask.hpp"
#include "src/legacy/Misc/KzScale9Sprite.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/Misc/KzUtil.hpp"
#include "src/legacy/Model/KzPlayerModel.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Player/KzPlayer.hpp"
#include "src/legacy/Shader/KzShaderMng.hpp"

namespace {

// The list's left panel and the preview's right panel, centred this far from the window's centre.
constexpr double kListPanelX = -160;
constexpr double kPreviewPanelX = 115;
// In design units like the offsets above; g_res scales them where they are used. The backdrop
// takes 16 less, 414 at a g_res of 1, to stay inside the frame.
constexpr double kPanelHeight = 430;

void name_node(KzNode& node, const std::string& name) {
    if (node.core()) node.core()->setName(name);
}

std::string sheet_path() {
    return std::string(RESOURCE_PATH) + KzBrotherView::ICON_SHEET;
}

}  // namespace

// ---- a row ----

KzBrotherTab::KzBrotherTab(int64_t id, std::function<void(int64_t)> on_select)
    : KzLayerColor(LegacyColor{0, 0, 0, 0}, WIDTH, HEIGHT), brother_id(id), on_select_(std::move(on_select)) {
    name_ = "KzBrotherTab";
    name_node(*this, "brother_tab_" + std::to_string(id));
    // An id with no table row still gets a usable label: id 7 would read "7".
    const auto* row = propBrother().get(id);
    name = row ? row->Name : std::to_string(id);
    icon = std::make_shared<KzSprite>();
    icon->set_sprite_from_frame_name("partner_icon_" + std::to_string(id) + ".png");
    icon->set_position(50, HEIGHT / 2);
    add_child(icon);
    name_ttf = std::make_shared<KzLabelTTF>(name, "Arial", 20.0);
    name_ttf->set_anchor_point(0, 0.5);
    name_ttf->set_position(100, HEIGHT / 2);
    add_child(name_ttf);
    fight_icon = std::make_shared<KzSprite>();
    fight_icon->set_sprite_from_file(std::string(RESOURCE_PATH) + "frameui/brother_fight_icon.png");
    fight_icon->set_scale(0.8);
    fight_icon->set_position(22, HEIGHT - 22);
    // Hidden until update_list() has asked the controller who is fighting. Its z-order of 2 keeps
    // it above the companion's icon.
    fight_icon->set_visible(false);
    add_child(fight_icon, 2);
}

void KzBrotherTab::set_is_own(bool flag) {
    icon->set_shader(flag ? KzShaderMng::get_default_shader() : KzShaderMng::get_gray_shader());
}

void KzBrotherTab::set_is_fighting(bool flag) {
    fight_icon->set_visible(flag);
}

bool KzBrotherTab::item_do_callback() {
    if (on_select_) on_select_(brother_id);
    return true;
}

// ---- the window ----

KzBrotherView::KzBrotherView() {
    name_ = "KzBrotherView";
    // Over the stage pop-up whose "伙伴" opened it, which is there again once it closes.
    on_top_layer_ = true;
    width_ = WIDTH * g_res;
    height_ = HEIGHT * g_res;
    // The icon sheet has to be loaded before config_view(), because the rows look up their icons
    // by frame name while they are being built. close() removes the same sheet again.
    KzUtil::add_sprite_frames_with_file(sheet_path());
    // Every touch is the window's while it is open; the list takes its own.
    register_touch_func([](double, double) { return true; });
    // This still runs inside the constructor, so the controller's view_ does not point to this
    // window yet, and nothing called from here can count on finding it there.
    config_view();
}

void KzBrotherView::config_view() {
    const auto c = g_pos_center;
    const double res = g_res;
    auto bg = KzUtil::create_bg1(width_, height_);
    bg->set_anchor_point(0.5, 0.5);
    bg->set_position(c.x, c.y);
    add_child(bg);
    // Closing goes through the controller, so that its view_ is cleared as well. The token lets
    // the button's callback notice that the window has already gone.
    const auto alive = life_token();
    close_button_ = std::make_shared<KzCloseButton>(
        "plist", "frameui_close",
        [alive] {
            if (alive.expired()) return;
            if (auto brothers = kz_brother_controller()) brothers->close_view();
        },
        TOUCH_LAYER_VIEW - 1);
    close_button_->set_position(c.x + width_ / 2 - 20 * res, c.y + height_ / 2 - 20 * res);
    name_node(*close_button_, "brother_close");
    add_child(close_button_, 100);

    auto list_panel = KzUtil::create_bg2(200 * res, kPanelHeight * res);
    list_panel->set_anchor_point(0.5, 0.5);
    list_panel->set_position(c.x + kListPanelX * res, c.y);
    add_child(list_panel);
    auto preview_panel = KzUtil::create_bg3(280 * res, kPanelHeight * res);
    preview_panel->set_anchor_point(0.5, 0.5);
    preview_panel->set_position(c.x + kPreviewPanelX * res, c.y);
    add_child(preview_panel);
    auto backdrop = std::make_shared<KzSprite>();
    backdrop->set_sprite_from_file(std::string(RESOURCE_PATH) + "frameui/frameui_teambg.jpg");
    backdrop->set_position(c.x + kPreviewPanelX * res, c.y);
    // It fills the panel inside its frame.
    if (const auto size = backdrop->get_content_size(); size && size->width > 0 && size->height > 0) {
        // The scale is the wanted size divided by the image's own: at a g_res of 1, an image 528
        // wide gets 264 / 528 = 0.5. The size check above avoids a division by zero when the image
        // gives no size.
        backdrop->set_scaleX(264 * res / size->width);
        backdrop->set_scaleY((kPanelHeight - 16) * res / size->height);
    }
    add_child(backdrop);

    create_brother_list();

    const double px = c.x + kPreviewPanelX * res;
    // This label and the next start with a blank and get their text in config_brother(), once the
    // first preview is ready.
    ai_ttf = std::make_shared<KzLabelTTF>(std::string(" "), "Arial", 22.0);
    ai_ttf->set_position(px, c.y + 180 * res);
    add_child(ai_ttf, 10);
    gs_ttf = std::make_shared<KzLabelTTF>(std::string(" "), "Arial", 16.0);
    gs_ttf->set_position(px, c.y - 115 * res);
    add_child(gs_ttf, 10);
    // Both buttons share one spot and start with an empty callback. update_button() shows one,
    // hides the other and installs the callback that fits the selected companion.
    button = std::make_shared<KzButton>("plist", "frameui_normalbutton", std::function<void()>{},
                                        TOUCH_LAYER_VIEW - 1, std::string("出战"), 24.0);
    button->set_position(px, c.y - 170 * res);
    name_node(*button, "brother_button");
    add_child(button, 10);
    buy_button = std::make_shared<KzButton>("plist", "frameui_orangebutton", std::function<void()>{},
                                            TOUCH_LAYER_VIEW - 1, std::string(" "), 22.0);
    buy_button->set_position(px, c.y - 170 * res);
    name_node(*buy_button, "brother_buy_button");
    auto gold = std::make_shared<KzSprite>();
    gold->set_sprite_from_frame_name("frameui_gold");
    gold->set_scale(0.6);
    gold->set_position(buy_button->width_ / 2 - 34, buy_button->height_ / 2);
    buy_button->add_child(gold, 5);
    add_child(buy_button, 10);

    // update_list() must come first, because it fills brother_id_list, from which the first
    // selection is taken. An empty table leaves the window without a selection and starts no load.
    update_list();
    if (!brother_id_list.empty()) select_brother(brother_id_list.front());
}

void KzBrotherView::create_brother_list() {
    const auto c = g_pos_center;
    const double res = g_res;
    // Before the window's own touch, which claims everything.
    mask_ = std::make_shared<KzLayerMask>(LIST_WIDTH * res, LIST_HEIGHT * res, LegacyColor{0, 0, 0, 0},
                                          TOUCH_LAYER_VIEW - 1);
    mask_->set_position(c.x + kListPanelX * res - LIST_WIDTH * res / 2, c.y - LIST_HEIGHT * res / 2);
    add_child(mask_, 5);
    const auto alive = life_token();
    double y = LIST_HEIGHT * res;
    // The rows are created in table order; update_list() later only moves them. Positions count up
    // from the bottom, so at a g_res of 1 the first row sits at 420 - 100 = 320 and the second at
    // 220.
    for (const auto& [id, row] : propBrother()) {
        auto tab = std::make_shared<KzBrotherTab>(id, [this, alive](int64_t picked) {
            if (!alive.expired()) select_brother(picked);
        });
        y -= KzBrotherTab::HEIGHT * res;
        tab->set_position(0, y);
        mask_->add_mask_child(tab);
        brother_tabs[id] = tab;
    }
    // The extent passed is one row more than the rows fill: five rows give 600 at a g_res of 1.
    mask_->set_move_type(true, MOVE_ORIENT_VERT, BENCH_MARK_TOP,
                         (static_cast<double>(brother_tabs.size()) + 1) * KzBrotherTab::HEIGHT * res);
    select_bg = std::make_shared<KzSprite>();
    select_bg->set_sprite_from_file(std::string(RESOURCE_PATH) + "pay/pay_order_high.png");
    // Stretched over one row.
    if (const auto size = select_bg->get_content_size(); size && size->width > 0 && size->height > 0) {
        select_bg->set_scaleX(KzBrotherTab::WIDTH * res / size->width);
        select_bg->set_scaleY(KzBrotherTab::HEIGHT * res / size->height);
    }
    // Parked far outside until update_button() moves it to a row. It lies in the mask at z-order
    // -1, behind the rows.
    select_bg->set_position(-999, -999);
    mask_->add_layer_object(select_bg, -1);
}

void KzBrotherView::update_list() {
    auto brothers = kz_brother_controller();
    auto owns = [&](int64_t id) { return brothers && brothers->has_brother(id); };
    // Rebuilt from the table on each call, so each id in it has a row and the price lookups in the
    // sort need no null check.
    brother_id_list.clear();
    for (const auto& [id, row] : propBrother()) brother_id_list.push_back(id);
    const auto& table = propBrother();
    // Ownership decides first and price only within the same group. With an owned companion at 100
    // and unowned ones at 500 and 300, the order is 100, 500, 300. Equal prices keep the table's
    // order, because the sort is stable.
    std::stable_sort(brother_id_list.begin(), brother_id_list.end(), [&](int64_t a, int64_t b) {
        if (owns(a) != owns(b)) return owns(a);
        return table.get(a)->CostGold > table.get(b)->CostGold;
    });
    const double res = g_res;
    double y = LIST_HEIGHT * res;
    for (int64_t id : brother_id_list) {
        auto it = brother_tabs.find(id);
        if (it == brother_tabs.end()) continue;
        y -= KzBrotherTab::HEIGHT * res;
        it->second->set_position(0, y);
        it->second->set_is_own(owns(id));
        it->second->set_is_fighting(brothers && brothers->is_fighting(id));
    }
}

void KzBrotherView::select_brother(int64_t id) {
    // Set before the two calls, which both read the id from here. The preview's completion handler
    // reads it too, when it runs later.
    cur_brother_id = id;
    update_button();
    begin_load();
}

void KzBrotherView::update_button() {
    if (auto it = brother_tabs.find(cur_brother_id); it != brother_tabs.end()) {
        const LegacyPoint at = it->second->get_point_position();
        // The row's position is its lower left corner, so half a row is added each way to centre
        // the highlight: a row at (0, 320) puts it at (100, 370) when g_res is 1.
        select_bg->set_position(at.x + KzBrotherTab::WIDTH * g_res / 2, at.y + KzBrotherTab::HEIGHT * g_res / 2);
    }
    const auto* row = propBrother().get(cur_brother_id);
    if (!row) return;
    auto brothers = kz_brother_controller();
    const int64_t id = cur_brother_id;
    // With no controller the companion is treated as not owned, so the price is shown, and
    // confirming the purchase then sends nothing.
    if (!brothers || !brothers->has_brother(id)) {
        button->set_visible(false);
        buy_button->set_visible(true);
        buy_button->set_string("   " + std::to_string(row->CostGold));
        const std::string question =
            "确定要花费" + std::to_string(row->CostGold) + "元宝购买" + row->Name + "吗？";
        // The question and the id are captured by value, so an alert that is already open still
        // buys the companion it names, even if the selection changes behind it. The controller is
        // looked up again on confirmation, as it may have gone meanwhile.
        buy_button->callback_func_ = [question, id] {
            KzAlert::create(question, ALERT_OKCANCEL, [id] {
                if (auto c = kz_brother_controller()) c->buy_brother(id);
            });
        };
        return;
    }
    buy_button->set_visible(false);
    button->set_visible(true);
    // The state is fixed into the callback at this refresh, and a press asks for its opposite. The
    // button's text does not change with the press; it waits for the server's next list to bring
    // update_button() here again.
    const bool fighting = brothers->is_fighting(id);
    button->set_string(std::string(fighting ? "休息" : "出战"));
    button->callback_func_ = [id, fighting] {
        if (auto c = kz_brother_controller()) c->brother_fight(id, !fighting);
    };
}

void KzBrotherView::begin_load() {
    release_action();
    if (loader_) loader_->destroy();
    const auto sheets = KzAssetMng::get_action_asset(static_cast<int>(cur_brother_id), KzBattleSymbol::IDLE,
                                                     KzBattleSymbol::WALK);
    // Recorded before the load starts, so closing the window midway still releases these sheets. A
    // path that appears twice takes one entry and is removed once.
    for (const auto& sheet : sheets) loaded_res_array[sheet] = true;
    loader_ = std::make_shared<KzAssetLoader>();
    loader_->add_all_path(sheets);
    const auto alive = life_token();
    // A later selection destroys this loader, so only the last selection's preview is built.
    loader_->add_listener(KzAssetLoaderEvent::COMPLETE, KzHandler([this, alive](KzEventDispatcher*, const KzArgs&) {
                              if (!alive.expired() && !is_removed()) config_brother();
                          }));
    loader_->start();
}

LegacyPoint KzBrotherView::preview_point() const {
    return {g_pos_center.x + kPreviewPanelX * g_res, g_pos_center.y - 80 * g_res};
}

void KzBrotherView::config_brother() {
    if (cur_brother) {
        // Removed from this window itself: a figure made while the window was being built
        // does not know it as its parent yet.
        KzNode::mark_subtree_removed(*cur_brother);
        remove_child(cur_brother);
    }
    cur_brother.reset();
    const auto* row = propBrother().get(cur_brother_id);
    if (!row) return;
    auto model = std::make_shared<KzPlayerModel>();
    // The companion's id doubles as the job number, and the blank name keeps a player name from
    // showing above the figure.
    model->set_job(static_cast<int>(cur_brother_id));
    model->player_name_ = " ";
    cur_brother = KzPlayer::create(static_cast<int>(cur_brother_id), model);
    if (cur_brother) {
        if (cur_brother->name_ttf_) cur_brother->name_ttf_->set_string(std::string(" "));
        if (cur_brother->uishadow_) cur_brother->uishadow_->remove_from_parent();
        const LegacyPoint at = preview_point();
        cur_brother->set_position(at.x, at.y);
        add_child(cur_brother, 8);
    }
    // The texts depend on the table row alone, so they are filled in even when no figure could be
    // created.
    gs_ttf->set_string(power_share_text(row->Param));
    ai_ttf->set_string(ai_text(row->AiName));
}

std::string KzBrotherView::power_share_text(double param) {
    // Rounded rather than cut off: 0.29 * 100 comes out just below 29 in floating point and would
    // otherwise read 28%.
    return "继承主角战力" + std::to_string(static_cast<int64_t>(std::lround(param * 100))) + "%";
}

std::string KzBrotherView::ai_text(const std::string& ai_name) {
    return "智力:" + ai_name;
}

void KzBrotherView::release_action() {
    // Each recorded sheet is removed from the cache and the record is then emptied, so a second
    // call, such as close() after a new selection, does not release anything twice.
    for (const auto& [sheet, loaded] : loaded_res_array) KzCache::remove_asset(sheet);
    loaded_res_array.clear();
}

void KzBrotherView::close() {
    // The loader is stopped first, so that it is no longer working on the sheets released next.
    // The icon sheet goes last, after the base class has closed the layer whose rows use its
    // frames.
    if (loader_) loader_->destroy();
    loader_.reset();
    release_action();
    KzLayerView::close();
    engine::SpriteFrameCache::instance().removeSpriteFramesFromFile(sheet_path());
}

static KzModuleRegistrar registrar("legacy.Brother.KzBrotherView", [] { return std::any{}; });
