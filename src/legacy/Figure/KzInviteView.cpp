/*
 * Lets the player pick one of the offered partners and sends the recruiting request. Construction
 * copies the controller's list, sets up a paged strip and chooses a first partner; the strip's
 * page callback creates the entries. Tapping an entry goes through choose, which stores the
 * partner and moves the marker, and invite sends what is stored. List positions count from 1
 * throughout, and btn_array_ uses them as keys.
 */
#include "src/legacy/Figure/KzInviteView.hpp"

#include "platform/engine/core/Node.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/Figure/KzFigureController.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzLayerMask.hpp"
#include "src/legacy/Misc/KzScale9Sprite.hpp"
#include "src/legacy/Misc/KzUtil.hpp"
#include "src/legacy/ModuleRegistry.hpp"

namespace {
// Unscaled width of one entry. Four of them make a strip of 600 in a window 700 wide, which leaves
// room for the page buttons at the sides.
constexpr double kEntryWidth = 150;
}

KzInviteView::KzInviteView() {
    name_ = "KzInviteView";
    // The size must be set before config_view, which lays everything out from it.
    width_ = 700 * g_res;
    height_ = 420 * g_res;
    const auto alive = life_token();
    register_touch_func([this, alive](double x, double y) { return alive.expired() || touch_begin(x, y); },
                        {},
                        [this, alive](double x, double y) {
                            if (!alive.expired()) touch_end(x, y);
                        });
    config_view();
}

void KzInviteView::config_view() {
    const auto c = g_pos_center;
    auto bg = KzUtil::create_bg1(width_, height_);
    bg->set_anchor_point(0.5, 0.5);
    bg->set_position(c.x, c.y);
    add_child(bg);
    // The inner panel's margins are not scaled.
    auto panel = KzUtil::create_bg2(width_ - 60, height_ - 50);
    panel->set_anchor_point(0.5, 0.5);
    panel->set_position(c.x, c.y);
    add_child(panel);
    // Closing goes through the controller, not the view itself, so without a controller the button
    // does nothing.
    close_button_ = std::make_shared<KzCloseButton>(
        "plist", "frameui_close",
        [] {
            if (auto controller = kz_figure_controller()) controller->close_invite_view();
        },
        TOUCH_LAYER_VIEW - 1);
    close_button_->set_position(c.x + width_ / 2 - 20 * g_res, c.y + height_ / 2 - 20 * g_res);
    add_child(close_button_, 100);
    // show_info has to come first: it creates invite_btn_, which add_invite_partner disables when
    // the list is empty.
    show_info();
    add_invite_partner();
}

void KzInviteView::show_info() {
    const auto c = g_pos_center;
    auto title = std::make_shared<KzLabelTTF>(std::string("招募伙伴"), "Arial", 30.0);
    title->set_position(c.x, c.y + height_ / 2 - 45 * g_res);
    add_child(title);
    const auto alive = life_token();
    invite_btn_ = std::make_shared<KzButton>(
        "plist", "frameui_normalbutton",
        [this, alive] {
            if (!alive.expired()) invite();
        },
        TOUCH_LAYER_TIPS, std::string("招募"), 24.0);
    invite_btn_->set_position(c.x, c.y - height_ / 2 + 60 * g_res);
    add_child(invite_btn_, 50);
}

void KzInviteView::add_invite_partner() {
    const auto c = g_pos_center;
    // Without a controller or an offered list, the list stays empty and the window opens with no
    // pages.
    if (auto controller = kz_figure_controller())
        if (controller->can_invite_list_) invite_partner_list_ = *controller->can_invite_list_;
    const double w = PER_PAGE * kEntryWidth * g_res, h = 180 * g_res;
    mask_layer_ = std::make_shared<KzLayerMask>(w, h, LegacyColor{0, 0, 0, 0}, TOUCH_LAYER_VIEW);
    mask_layer_->set_position(c.x - w / 2, c.y - h / 2 + 10 * g_res);
    add_child(mask_layer_);
    // Rounds up, so 9 partners need (9 + 3) / 4 = 3 pages and an empty list needs 0.
    const int pages = static_cast<int>((invite_partner_list_.size() + PER_PAGE - 1) / PER_PAGE);
    mask_layer_->set_move_type(true, MOVE_ORIENT_PAGE, BENCH_MARK_LEFT, pages);
    const auto alive = life_token();
    // Set before set_current_page below, so that the callback is in place when page 1 is
    // requested.
    mask_layer_->set_page_func(
        [this, alive](int page) {
            if (!alive.expired()) build_page(page);
        },
        {});
    choosed_ = std::make_shared<KzSprite>();
    choosed_->set_sprite_from_frame_name("topeffect_jymw_selec_0");
    // Parked far outside the strip until choose moves it onto an entry.
    choosed_->set_position(-1000, -1000);
    mask_layer_->add_layer_object(choosed_, 20);
    if (pages > 0) mask_layer_->set_current_page(1);
    // Side -1 makes the left page button and side 1 the right one, each 30 scaled units beyond the
    // strip's edge.
    for (int side = -1; side <= 1; side += 2) {
        auto page_btn = KzLayerMask::make_page_button(mask_layer_, side > 0, TOUCH_LAYER_VIEW - 1);
        page_btn->set_position(c.x + side * (w / 2 + 30 * g_res), c.y + 10 * g_res);
        add_child(page_btn, 50);
    }
    if (invite_partner_list_.empty()) {
        invite_btn_->set_enable(false);
    } else {
        // The last partner in the list starts out chosen, so the recruit button has a target
        // before any tap. This call needs the marker created above.
        choose(static_cast<int>(invite_partner_list_.size()));
    }
}

void KzInviteView::build_page(int page) {
    const double h = 180 * g_res;
    for (int j = 1; j <= PER_PAGE; ++j) {
        // Positions run on across pages: page 2, entry 3 is position 7. The last page may be
        // short, and the loop stops at the end of the list.
        const int position = (page - 1) * PER_PAGE + j;
        if (position > static_cast<int>(invite_partner_list_.size())) break;
        const auto alive = life_token();
        auto entry = std::make_shared<KzSpriteButton>(
            "png", std::string(RESOURCE_PATH) + "elitecark/icons_copy_sunwukong.jpg",
            [this, alive, position] {
                if (!alive.expired()) choose(position);
            },
            std::string(" "));
        // Replaces the entry's own set_selected with an empty method; the selection is shown by
        // the shared marker instead.
        entry->set_method("set_selected", [](KzEventDispatcher*, const KzArgs&) {});
        // Pages lie side by side in one strip, and subtracting 0.5 centres the entry in its cell:
        // position 7 sits at 6.5 * 150 = 975 before scaling.
        entry->set_position(((page - 1) * PER_PAGE + j - 0.5) * kEntryWidth * g_res, h / 2);
        mask_layer_->add_mask_child(entry);
        btn_array_[position] = entry;
    }
}

void KzInviteView::choose(int position) {
    // A position outside the list is ignored and the earlier choice stays.
    if (position < 1 || position > static_cast<int>(invite_partner_list_.size())) return;
    chosed_partner_ = invite_partner_list_[static_cast<size_t>(position - 1)];
    // An entry exists only once its page has been built. Without one the choice still counts, and
    // the marker stays where it is.
    if (auto it = btn_array_.find(position); it != btn_array_.end() && it->second)
        choosed_->set_point_position(it->second->get_point_position());
}

// Sends the stored list value, not the position. The choice is kept afterwards, and this method
// does not close the window. With nothing chosen, the player gets a message and no request goes
// out.
void KzInviteView::invite() {
    if (!chosed_partner_) {
        show_floating_message("请先选择一个伙伴");
        return;
    }
    if (auto controller = kz_figure_controller()) controller->send_invite_partner(*chosed_partner_);
}

static KzModuleRegistrar registrar("legacy.Figure.KzInviteView", [] { return std::any{}; });
