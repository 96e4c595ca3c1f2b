/*
 * Builds the character sheet: a window with a partner page, a right-hand panel that shows either
 * attributes or the bag, two tabs and three currency boxes. Pages are made when first shown and
 * afterwards only hidden and shown again, so a tab switch goes through set_all_config_visible,
 * then config_partner, then the page itself. The controller sends item and attribute changes here,
 * and each is passed to the page concerned if it exists. Lasting callbacks check a life token, and
 * close ends the currency subscriptions and stops running layouts.
 */
#include "src/legacy/Figure/KzFigureView.hpp"

#include "platform/engine/core/Node.hpp"
#include "src/legacy/Common/KzAttrCode.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/Figure/KzAtrrView.hpp"
#include "src/legacy/Figure/KzBagView.hpp"
#include "src/legacy/Figure/KzFigureController.hpp"
#include "src/legacy/Figure/KzPartnerView.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzScale9Sprite.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/Misc/KzUtil.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Player/KzDispacher.hpp"
#include "src/legacy/Player/KzPlayerMng.hpp"

namespace {
// Above the tabs, which stand at 50 and 60.
constexpr int kTopZ = 100;

// A node without an engine node stays unnamed.
void name_node(KzNode& node, const char* name) {
    if (node.core()) node.core()->setName(name);
}
}  // namespace

KzFigureView::KzFigureView() {
    name_ = "KzFigureView";
    // Set before config_view, because panel_origin and the backgrounds are computed from them.
    width_ = WIDTH * g_res;
    height_ = HEIGHT * g_res;
    // Every touch that begins is the sheet's; nothing under it gets one.
    register_touch_func([](double, double) { return true; });
    config_view();
}

// The panel's lower-left corner, which both pages, the tabs and the currency boxes are placed
// from. Adding the panel's width shows the rule: its right edge lies 40 units inside the window's
// right edge, and its bottom 40 above the window's bottom, all scaled by g_res.
LegacyPoint KzFigureView::panel_origin() const {
    const auto c = g_pos_center;
    return {c.x + width_ / 2 - (PANEL_WIDTH + 40) * g_res, c.y - height_ / 2 + 40 * g_res};
}

void KzFigureView::config_view() {
    const auto c = g_pos_center;
    auto bg = KzUtil::create_bg1(width_, height_);
    bg->set_anchor_point(0.5, 0.5);
    bg->set_position(c.x, c.y);
    add_child(bg);
    const auto o = panel_origin();
    auto panel = KzUtil::create_bg2(PANEL_WIDTH * g_res, PANEL_HEIGHT * g_res);
    panel->set_anchor_point(0, 0);
    panel->set_position(o.x, o.y);
    add_child(panel);

    const auto alive = life_token();
    close_button_ = std::make_shared<KzCloseButton>(
        "plist", "frameui_close",
        [this, alive] {
            if (!alive.expired()) close();
        },
        TOUCH_LAYER_VIEW - 1);
    close_button_->set_position(c.x + width_ / 2 - 20 * g_res, c.y + height_ / 2 - 20 * g_res);
    name_node(*close_button_, "figure_close");
    add_child(close_button_, kTopZ);

    // Must precede config_currency, which reads the starting amounts from this model.
    player_model_ = kz_owner_model();
    config_tabs();
    config_currency();
}

void KzFigureView::config_tabs() {
    const auto alive = life_token();
    const auto o = panel_origin();
    // The attr flag picks the tab's height, 340 or 240 above the panel's origin, and is copied
    // into the callback to choose the page a tap opens.
    auto make = [&](const char* text, bool attr) {
        auto b = std::make_shared<KzSelectButton>(
            "plist", "frameui_tab_vertical_02", std::string("frameui_tab_vertical_01"), std::nullopt,
            [this, alive, attr] {
                if (alive.expired()) return;
                select_tab_button(attr);
                if (attr)
                    config_attr();
                else
                    config_bag();
            },
            TOUCH_LAYER_VIEW, std::string(text), 20.0, LegacySize{28, 60});
        b->set_position(o.x + (PANEL_WIDTH + 22) * g_res, o.y + (attr ? 340 : 240) * g_res);
        turn_tab(*b);
        add_child(b, 50);
        return b;
    };
    attr_btn_ = make("属性", true);
    bag_btn_ = make("背包", false);
    name_node(*attr_btn_, "figure_tab_attr");
    name_node(*bag_btn_, "figure_tab_bag");
    // Only now do both tabs exist, and select_tab_button uses both without a check. The sheet
    // opens on the bag.
    select_tab_button(false);
    config_bag();
}

// The chosen tab is raised to 60 and the other lowered to 50, so the chosen one covers the other
// where they overlap.
void KzFigureView::select_tab_button(bool attr) {
    attr_btn_->set_select_status(attr);
    bag_btn_->set_select_status(!attr);
    reorder_child(attr ? attr_btn_ : bag_btn_, 60);
    reorder_child(attr ? bag_btn_ : attr_btn_, 50);
}

// Three boxes, each 125 wide and 135 apart, start at 10, 145 and 280 from the panel's left edge,
// which leaves gaps of 10. Each table row points at the members that keep its label and
// subscription id, so the loop fills them and close can find the ids.
void KzFigureView::config_currency() {
    const auto o = panel_origin();
    struct Box {
        const char* icon;
        uint16_t code;
        std::shared_ptr<KzLabelTTF>* label;
        int* id;
    };
    const Box boxes[] = {{"frameui_silver", KzAttrCode::SILVER, &silver_ttf_, &silver_dispach_},
                         {"frameui_bindgold", KzAttrCode::BIND_GOLD, &bind_gold_ttf_, &bind_gold_dispach_},
                         {"frameui_gold", KzAttrCode::GOLD, &gold_ttf_, &gold_dispach_}};
    auto d = kz_dispacher();
    const auto alive = life_token();
    for (int i = 0; i < 3; ++i) {
        const Box& box = boxes[i];
        const double x = o.x + (10 + i * 135) * g_res;
        const double y = o.y + (PANEL_HEIGHT + 24) * g_res;
        auto back = KzUtil::create_bg2_blue(125 * g_res, 34 * g_res);
        back->set_anchor_point(0, 0.5);
        back->set_position(x, y);
        add_child(back);
        auto icon = std::make_shared<KzSprite>();
        icon->set_sprite_from_frame_name(box.icon);
        // Within its 34-point box, its glyphs read; the amount follows it.
        const double icon_width = kz_fit_height(*icon, 26 * g_res);
        icon->set_anchor_point(0, 0.5);
        icon->set_position(x + 3 * g_res, y);
        add_child(icon);
        // Without a model or a stored value the box starts at 0 and follows later changes.
        const auto value = player_model_ ? player_model_->get_val(box.code).value_or(0) : 0;
        auto label = std::make_shared<KzLabelTTF>(KzUtil::transfor_wan(value), "Arial", 18.0);
        label->set_anchor_point(0, 0.5);
        label->set_position(x + 3 * g_res + icon_width + 7 * g_res, y);
        add_child(label);
        *box.label = label;
        if (d) {
            *box.id = d->registe_dispacher(box.code, [label, alive](int v) {
                if (!alive.expired() && !label->is_removed()) label->set_string(KzUtil::transfor_wan(v));
            });
        }
    }
}

// The common first step of a page switch. Hidden pages also lose their touches, and the bag list
// is switched off separately from the layer that holds it.
void KzFigureView::set_all_config_visible() {
    if (partner_layer_) {
        partner_layer_->set_visible(false);
        partner_layer_->set_enable_touch(false);
    }
    if (attr_layer_) attr_layer_->set_visible(false);
    if (sys_bag_layer_) {
        sys_bag_layer_->set_visible(false);
        sys_bag_layer_->set_enable_touch(false);
    }
    if (bag_layer_) bag_layer_->set_enable_touch(false);
}

// Made once and then reused, so the selected partner survives a change of tab.
void KzFigureView::config_partner() {
    if (!partner_layer_) {
        partner_layer_ = std::make_shared<KzPartnerView>();
        add_child(partner_layer_);
    }
    partner_layer_->set_visible(true);
    partner_layer_->set_enable_touch(true);
}

// The tab is turned half round and so is its label: 180 and 180 make a full turn, which leaves the
// text upright on the turned tab.
void KzFigureView::turn_tab(KzSelectButton& tab) {
    tab.set_rotation(180);
    if (tab.label_) tab.label_->set_rotation(180);
}

void KzFigureView::config_attr() {
    set_all_config_visible();
    // Before the attribute page is made, because get_selected_partner reads the partner page and
    // answers nothing without it.
    config_partner();
    if (!attr_layer_) {
        attr_layer_ = std::make_shared<KzAtrrView>(get_selected_partner().value_or(0));
        const auto o = panel_origin();
        attr_layer_->set_position(o.x, o.y);
        add_child(attr_layer_);
    }
    attr_layer_->set_visible(true);
}

// The first call builds the page and starts its layout; later calls only show it again, with its
// cells as item changes have left them.
void KzFigureView::config_bag() {
    set_all_config_visible();
    config_partner();
    if (!sys_bag_layer_) {
        const auto o = panel_origin();
        sys_bag_layer_ = std::make_shared<KzLayer>();
        add_child(sys_bag_layer_);
        bag_layer_ = std::make_shared<KzBagView>((PANEL_WIDTH - 20) * g_res, (PANEL_HEIGHT - 80) * g_res,
                                                 LegacyColor{0, 0, 0, 0}, TOUCH_LAYER_VIEW);
        bag_layer_->set_position(o.x + 10 * g_res, o.y + 70 * g_res);
        sys_bag_layer_->add_child(bag_layer_);
        for (int i = 0; i < 3; ++i) {
            auto line = std::make_shared<KzSprite>();
            line->set_sprite_from_frame_name("frameui_jinseline2");
            line->set_scaleX(3.5);
            line->set_position(o.x + PANEL_WIDTH / 2 * g_res, o.y + (62 + i * 2) * g_res);
            if (i == 1) sys_bag_layer_->add_child(line);
        }
        const auto alive = life_token();
        clear_btn_ = std::make_shared<KzButton>(
            "plist", "frameui_normalbutton",
            [alive] {
                if (alive.expired()) return;
                if (auto c = kz_figure_controller()) c->send_adjust_item();
            },
            TOUCH_LAYER_VIEW, std::string("整理背包"), 22.0);
        clear_btn_->set_position(o.x + PANEL_WIDTH / 2 * g_res, o.y + 32 * g_res);
        name_node(*clear_btn_, "figure_sort");
        // Disabled until the grid is complete; the bag's layout enables it through the controller
        // at its end.
        clear_btn_->set_enable(false);
        sys_bag_layer_->add_child(clear_btn_);
        // Started last, once the sort button that its end enables exists.
        bag_layer_->config_bag();
    }
    sys_bag_layer_->set_visible(true);
    sys_bag_layer_->set_enable_touch(true);
    bag_layer_->set_enable_touch(true);
}

// The layout is stopped first because its body works on the bag view that is released below. With
// the pointers empty, config_bag builds a new page from the controller's current bag, and leaves
// the bag page showing.
void KzFigureView::reset_bag_view() {
    if (bag_layer_) bag_layer_->stop_layout();
    if (sys_bag_layer_) sys_bag_layer_->remove_from_parent();
    sys_bag_layer_.reset();
    bag_layer_.reset();
    clear_btn_.reset();
    config_bag();
}

void KzFigureView::set_adjust_btn_enable(bool flag) {
    if (clear_btn_) clear_btn_->set_enable(flag);
}

// Without a bag page the change can be ignored here: the page reads the controller's bag when it
// is laid out.
void KzFigureView::add_bag_item(const KzItemVoPtr& item) {
    if (bag_layer_ && item) bag_layer_->add_bag_item(item);
}

void KzFigureView::remove_bag_item(int cell) {
    if (bag_layer_) bag_layer_->remove_bag_item(cell);
}

void KzFigureView::add_partner_equip(int partner_id, const KzItemVoPtr& item) {
    if (partner_layer_) partner_layer_->add_partner_equip(partner_id, item);
}

void KzFigureView::remove_partner_equip(int partner_id, int slot) {
    if (partner_layer_) partner_layer_->remove_partner_equip(partner_id, slot);
}

// Safe to call again for the same partner, as config_attr does nothing then. The second argument
// is not used.
void KzFigureView::update_partner_data(int partner_id, int) {
    if (attr_layer_) attr_layer_->config_attr(partner_id);
}

// Empty until the partner page has been made; callers fall back to 0.
std::optional<int> KzFigureView::get_selected_partner() const {
    if (!partner_layer_) return std::nullopt;
    return partner_layer_->get_selected_partner().first;
}

// The attribute page gets every change along with its partner id. The GS figure belongs to the
// partner page and is updated only when the change is for the partner selected there.
void KzFigureView::attr_dispacher(int partner_id, uint16_t code, int value) {
    if (attr_layer_) attr_layer_->attr_dispacher(partner_id, code, value);
    if (code == KzAttrCode::GS && partner_layer_ && partner_layer_->curent_partner_id_ == partner_id)
        partner_layer_->set_gs_value(value);
}

void KzFigureView::close() {
    auto keep = self();  // the layer's close may drop the last reference to this window
    // These ids came from config_currency; ending the subscriptions first means no amount is
    // delivered to a window being closed.
    if (auto d = kz_dispacher()) {
        d->delete_dispacher(KzAttrCode::SILVER, silver_dispach_);
        d->delete_dispacher(KzAttrCode::BIND_GOLD, bind_gold_dispach_);
        d->delete_dispacher(KzAttrCode::GOLD, gold_dispach_);
    }
    KzLayerView::close();
    // The pages are still reachable after the base close because keep holds this window. Stopping
    // their loaders ends layouts that would otherwise go on adding nodes in later frames.
    if (attr_layer_) attr_layer_->stop_layout();
    if (bag_layer_) bag_layer_->stop_layout();
}

static KzModuleRegistrar registrar("legacy.Figure.KzFigureView", [] { return std::any{}; });
