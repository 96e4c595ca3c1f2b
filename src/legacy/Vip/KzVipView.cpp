/*
 * Draws the VIP window once, in the constructor, and afterwards reacts to touches, page turns and
 * clear_vip_gift. config_view takes the level, the next need, the progress and the pending gifts
 * from the controller and places everything around the screen centre in units scaled by g_res.
 * Privilege pages are made later, when the pager asks build_page for one. Gift icons are kept by
 * level in vip_gift_array_, which touch_gift searches for the icon under the finger. The callbacks
 * hold a life token and leave the view alone once it is gone.
 */
#include "src/legacy/Vip/KzVipView.hpp"

#include "platform/engine/core/Node.hpp"

#include "src/legacy/Common/KzColor.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/Data/KzIdConst.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzLayerMask.hpp"
#include "src/legacy/Misc/KzProcessTimer.hpp"
#include "src/legacy/Misc/KzScale9Sprite.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/Misc/KzUtil.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Tips/KzItemTips.hpp"
#include "src/legacy/Vip/KzVipController.hpp"
#include "src/legacy/Vip/KzVipPageConfig.hpp"
#include "src/legacy/Vip/KzVipRewardItem.hpp"

namespace {
constexpr double kPagerWidth = 480, kPagerHeight = 330;
constexpr double kGiftPanelWidth = 230, kGiftPanelHeight = 440;
constexpr double kGiftStep = 95;
// Small enough that a page's thirteen privilege lines fit the pager's height: the pager
// turns pages sideways and does not scroll.
constexpr double kLineSize = 15;

std::shared_ptr<KzSprite> frame_sprite(const std::string& name) {
    auto s = std::make_shared<KzSprite>();
    s->set_sprite_from_frame_name(name);
    return s;
}

// Includes the node's own horizontal scale. A node without a content size has width 0, so
// put_after then advances by the gap alone.
double width_of(const KzNode& node) {
    const auto size = node.get_content_size().value_or(LegacySize{});
    return size.width * node.get_scaleX();
}

// Places the node anchored at its left middle at x and answers the x right after it.
double put_after(KzNode& parent, const std::shared_ptr<KzNode>& node, double x, double y, double gap = 4) {
    node->set_anchor_point(0, 0.5);
    node->set_position(x, y);
    parent.add_child(node, 5);
    return x + width_of(*node) + gap * g_res;
}
}  // namespace

KzVipGiftItem::KzVipGiftItem(int gift) : gift_(gift) {
    name_ = "KzVipGiftItem";
    set_core(engine::Node::create());
    icon_ = frame_sprite("200304.png");
    add_child(icon_);
}

// Lays out a heading and then the numbered lines from the top down. Labels are anchored at their
// top left, so y is the top edge of the next line: with a height of 330 and g_res 1, top is 306
// and the first line starts at 276.
KzVipPage::KzVipPage(int vip_lev, double pwidth, double pheight)
    : vip_lev_(vip_lev), pwidth_(pwidth), pheight_(pheight) {
    name_ = "KzVipPage";
    const double res = g_res;
    double x = 20 * res;
    const double top = pheight_ - 24 * res;
    auto logo = frame_sprite("vip_level_logo");
    x = put_after(*this, logo, x, top);
    put_after(*this, KzVipController::config_vip_level(vip_lev_), x, top);
    const auto& config = vip_page_config();
    // Keeps vip_lev_ - 1 inside the list; a level without texts shows only its heading.
    if (vip_lev_ < 1 || vip_lev_ > static_cast<int>(config.size())) return;
    double y = top - 30 * res;
    int n = 0;
    for (const auto& line : config[static_cast<size_t>(vip_lev_ - 1)]) {
        ++n;
        auto number = std::make_shared<KzLabelTTF>(std::to_string(n) + "、", "Arial", kLineSize);
        number->set_color(KzColor::create(KzColor::VALUE));
        number->set_anchor_point(0, 1);
        number->set_position(20 * res, y);
        add_child(number, 5);
        // The text gets its own column beside the number, so a long line wraps there: at width 480
        // and g_res 1 it is 480 - 56 - 20 = 404 wide.
        const double text_x = 56 * res, text_width = pwidth_ - text_x - 20 * res;
        auto text = std::make_shared<KzLabelTTF>(line + ";", "Arial", kLineSize,
                                                 LegacySize{text_width, 0}, 0, 0);
        text->set_color(KzColor::create(KzColor::NORMAL));
        text->set_anchor_point(0, 1);
        text->set_position(text_x, y);
        add_child(text, 5);
        page_.push_back(text);
        const double h = text->get_content_size().value_or(LegacySize{0, kLineSize}).height;
        // Advances by the measured height, so a wrapped line pushes the following ones down, and
        // by one line at least. At g_res 1, thirteen lines no taller than 15 take 13 x 17 = 221,
        // from 276 down to 55.
        y -= std::max(h, kLineSize * res) + 2 * res;
    }
}

KzVipView::KzVipView(KzVipController& controller) {
    name_ = "KzVipView";
    width_ = WIDTH * g_res;
    height_ = HEIGHT * g_res;
    // The token tells whether the view still exists without keeping it alive; an owning pointer in
    // the view's own callbacks would make the view hold itself.
    const auto alive = life_token();
    register_touch_func([this, alive](double x, double y) {
        if (!alive.expired()) touch_gift(x, y);
        return true;
    });
    config_view(controller);
}

int KzVipView::current_page() const {
    return mask_layer_ ? mask_layer_->page_index_.value_or(1) : 1;
}

void KzVipView::config_view(KzVipController& controller) {
    const double res = g_res;
    const auto c = g_pos_center;
    const double left = c.x - width_ / 2, top = c.y + height_ / 2, bottom = c.y - height_ / 2;
    // Must come first: the call also stores the level in the controller, and get_next_need and
    // get_vip_process calculate from that stored level.
    vip_level_ = controller.get_vip_level();

    auto bg = KzUtil::create_bg1(width_, height_);
    bg->set_position(c.x, c.y);
    add_child(bg);
    const auto alive = life_token();
    close_button_ = std::make_shared<KzCloseButton>(
        "plist", "frameui_close",
        [this, alive] {
            if (!alive.expired()) close();
        },
        TOUCH_LAYER_VIEW - 1);
    close_button_->set_position(c.x + width_ / 2 - 20 * res, top - 20 * res);
    if (close_button_->core_) close_button_->core_->setName("vip_close");
    add_child(close_button_, 50);

    // 3. The heading with the own level in large digits.
    const double head_y = top - 40 * res;
    double x = put_after(*this, frame_sprite("frameui_vip_title"), left + 40 * res, head_y, 8);
    put_after(*this, KzVipController::config_big_vip_level(vip_level_), x, head_y);

    // 2. The privilege pager.
    const int pages = static_cast<int>(vip_page_config().size());
    const double pw = kPagerWidth * res, ph = kPagerHeight * res;
    const double pager_x = left + 40 * res, pager_y = bottom + 40 * res;
    auto pager_bg = KzUtil::create_bg2(pw + 20 * res, ph + 20 * res);
    pager_bg->set_anchor_point(0, 0);
    pager_bg->set_position(pager_x - 10 * res, pager_y - 10 * res);
    add_child(pager_bg);
    mask_layer_ = std::make_shared<KzLayerMask>(pw, ph, LegacyColor{0, 0, 0, 0}, TOUCH_LAYER_VIEW);
    mask_layer_->set_position(pager_x, pager_y);
    add_child(mask_layer_, 10);
    mask_layer_->set_move_type(true, MOVE_ORIENT_PAGE, BENCH_MARK_LEFT, pages);
    // Registered before a page is chosen, so that choosing page 1 can already build it. build_page
    // also needs mask_layer_ to be assigned by then, as it returns at once without it.
    mask_layer_->set_page_func(
        [this, alive](int page) {
            if (!alive.expired()) build_page(page);
        },
        {});
    if (pages > 0) mask_layer_->set_current_page(1);
    // Both buttons use one picture: side -1 stands at the left as it is, side 1 at the right
    // turned by 180 degrees.
    for (int side = -1; side <= 1; side += 2) {
        auto turn = std::make_shared<KzButton>(
            "plist", "frameui_nextpage",
            [this, alive, side] {
                if (alive.expired()) return;
                if (side > 0)
                    mask_layer_->next_page();
                else
                    mask_layer_->pre_page();
            },
            TOUCH_LAYER_VIEW - 2);
        turn->set_position(side < 0 ? pager_x - 26 * res : pager_x + pw + 26 * res, pager_y + ph / 2);
        if (side > 0) turn->set_rotation(180);
        if (turn->core_) turn->core_->setName(side > 0 ? "vip_next_page" : "vip_pre_page");
        add_child(turn, 20);
    }

    // 4. The next level: the gold still needed and the level it reaches.
    const double need_y = top - 85 * res;
    // At the top level none of this is made: next_need_ttf_ stays null and the pager stays on page
    // 1.
    if (vip_level_ + 1 <= MAX_VIP_LV) {
        x = put_after(*this, frame_sprite("vip_world4"), left + 40 * res, need_y);
        next_need_ttf_ = std::make_shared<KzLabelTTF>(std::to_string(controller.get_next_need()), "Arial", 22.0);
        next_need_ttf_->set_color(KzColor::create(KzColor::VALUE));
        x = put_after(*this, next_need_ttf_, x, need_y);
        x = put_after(*this, frame_sprite("vip_world5"), x, need_y);
        x = put_after(*this, frame_sprite("vip_level_logo"), x, need_y);
        put_after(*this, KzVipController::config_vip_level(vip_level_ + 1), x, need_y);
        // Opens the pager on what the next level brings: at level 3 it shows page 4. If the table
        // gave fewer pages, page 1 stays.
        if (vip_level_ + 1 <= pages) mask_layer_->set_current_page(vip_level_ + 1);
    }

    // 5. The progress bar, full at first, then to the own progress.
    const double bar_width = 460 * res;
    vip_process_ = std::make_shared<KzVipProcess>(bar_width);
    vip_process_->set_position(left + 50 * res, top - 125 * res);
    add_child(vip_process_, 5);
    vip_process_->update_press(100, 0);
    vip_process_->update_press(controller.get_vip_process(), 0.02);

    // 6. The gifts pending now.
    const double panel_x = c.x + width_ / 2 - (kGiftPanelWidth + 30) * res;
    const double panel_top = top - 60 * res;
    auto panel = KzUtil::create_bg2(kGiftPanelWidth * res, kGiftPanelHeight * res);
    panel->set_anchor_point(0, 1);
    panel->set_position(panel_x, panel_top);
    add_child(panel);
    auto gift_title = frame_sprite("frameui_vip_gift");
    gift_title->set_position(panel_x + kGiftPanelWidth / 2 * res, panel_top - 28 * res);
    add_child(gift_title, 5);
    int made = 0;
    for (const int gift : controller.get_vip_gift_array()) {
        // A level listed twice gets one icon. The count in made follows the icons, not the list,
        // so a skipped entry leaves no hole in the grid.
        if (vip_gift_array_.count(gift)) continue;
        auto item = std::make_shared<KzVipGiftItem>(gift);
        const int column = made % 2, row = made / 2;
        // Two columns, filled row by row. At g_res 1 the icons lie 115 - 47.5 = 67.5 and 115 +
        // 47.5 = 162.5 from the panel's left edge; made = 2 gives column 0 of row 1, which is 100
        // + 95 = 195 below its top.
        item->set_position(panel_x + (kGiftPanelWidth / 2 + (column == 0 ? -1 : 1) * kGiftStep / 2) * res,
                           panel_top - (100 + row * kGiftStep) * res);
        add_child(item, 10);
        vip_gift_array_[gift] = item;
        ++made;
    }
    gift_selected_bg_ = frame_sprite("ui_gzselect.png");
    gift_selected_bg_->set_visible(false);
    add_child(gift_selected_bg_, 11);

    // 7. Claim every pending gift.
    rev_btn_ = std::make_shared<KzButton>(
        "plist", "frameui_chengsebutton",
        [alive] {
            if (alive.expired()) return;
            // The controller is looked up when the button is pressed, since the view keeps no
            // reference to the one it was built with; without one in the session nothing is sent.
            if (auto vip = kz_vip_controller()) vip->receive_vip_gift(-1);
        },
        TOUCH_LAYER_VIEW - 1);
    const LegacySize rev_size = rev_btn_->get_content_size().value_or(LegacySize{});
    rev_btn_->add_sprite("frameui_payget", {rev_size.width / 2, rev_size.height / 2}, std::make_pair(0.5, 0.5));
    rev_btn_->set_position(panel_x + kGiftPanelWidth / 2 * res, panel_top - (kGiftPanelHeight - 45) * res);
    if (rev_btn_->core_) rev_btn_->core_->setName("vip_receive_gift");
    add_child(rev_btn_, 20);
    rev_btn_->set_enable(made > 0);
}

void KzVipView::build_page(int page) {
    // Built pages stay in pages_, so turning back to one does not add a second copy.
    if (!mask_layer_ || pages_.count(page)) return;
    auto p = std::make_shared<KzVipPage>(page, mask_layer_->width_, mask_layer_->height_);
    // Pages stand side by side: with a pager 480 wide, page 3 starts at x = 960.
    p->set_position(mask_layer_->width_ * (page - 1), 0);
    mask_layer_->add_layer_object(p);
    pages_[page] = p;
}

void KzVipView::touch_gift(double x, double y) {
    for (const auto& [gift, item] : vip_gift_array_) {
        if (!item->icon_ || !item->icon_->is_in_pos(x, y)) continue;
        // The levels come unchecked from the controller's list, so this test guards the array
        // access. A gift outside the range, or one whose constant does not resolve, is still
        // selected but opens no tip.
        if (gift >= 0 && gift <= MAX_VIP_LV)
            if (auto id = KzIdConst::resolve(VIP_REWARD_ITEM[gift]))
                KzItemTips::open(static_cast<int>(*id), std::nullopt, {300 * g_res, 200 * g_res}, {x, y});
        gift_selected_bg_->set_position(item->get_point_position().x, item->get_point_position().y);
        gift_selected_bg_->set_visible(true);
        return;
    }
}

void KzVipView::clear_vip_gift(int gift) {
    if (gift != -1) return;
    // Each icon is detached from its parent first; emptying the map alone would leave the icons on
    // the screen.
    for (const auto& [level, item] : vip_gift_array_) item->remove_from_parent();
    vip_gift_array_.clear();
    if (gift_selected_bg_) gift_selected_bg_->set_visible(false);
}

static KzModuleRegistrar registrar("legacy.Vip.KzVipView", [] { return std::any{}; });
