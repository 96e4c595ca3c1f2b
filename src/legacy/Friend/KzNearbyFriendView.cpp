/*
 * Shows nearby players as panels on horizontally turned pages, two to a line, each with an add
 * button unless the player is already a friend. Rows live in info_list_, and load_page builds the
 * panels of one page when that page is asked for. friend_layer_list_ holds the finished panels
 * under their row's position in info_list_, which is how later calls find a panel again. The view
 * only sends friend requests; became_friend takes a button away when told to.
 */
#include "src/legacy/Friend/KzNearbyFriendView.hpp"

#include "platform/engine/core/Node.hpp"
#include "src/legacy/Common/KzColor.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/Friend/KzFriendController.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Layer/KzLayerColor.hpp"
#include "src/legacy/LegacyTouch.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzLayerMask.hpp"
#include "src/legacy/Misc/KzScale9Sprite.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/Misc/KzUtil.hpp"
#include "src/legacy/ModuleRegistry.hpp"

namespace {
constexpr double kColumnStep = 350;
constexpr double kLineStep = 100;
constexpr double kPanelWidth = 330;
constexpr double kPanelHeight = 90;
}  // namespace

KzNearbyFriendView::KzNearbyFriendView() {
    name_ = "KzNearbyFriendView";
    const LegacyPoint c = g_pos_center;
    mask_ = std::make_shared<KzLayerMask>(PANE_WIDTH, PANE_HEIGHT, makeColor4(0, 0, 0, 0), TOUCH_LAYER_VIEW - 1);
    mask_->set_position(c.x - PANE_WIDTH / 2, c.y - 250);
    add_child(mask_, 10);
    const auto alive = life_token();
    // Pages beyond the first get their panels through this callback; the token keeps a late call
    // from reaching a destroyed view.
    mask_->set_page_func(
        [this, alive](int page) {
            if (!alive.expired()) load_page(page);
        },
        {});
    select_bg_ = std::make_shared<KzSprite>();
    select_bg_->set_sprite_from_frame_name("frameui_item_selected");
    select_bg_->set_anchor_point(0, 0);
    // Parked far outside the pane until a panel is touched.
    select_bg_->set_position(-10000, -10000);
    mask_->add_layer_object(select_bg_, 5);
    // A touch on a built panel moves the selection frame there; the pane handles the rest.
    register_touch_handler(
        [this, alive](const std::string& phase, double x, double y, int) {
            if (alive.expired() || phase != PHASE_BEGAN) return false;
            // Only panels already built can be hit; rows of pages not yet loaded have no entry
            // here.
            for (const auto& [index, panel] : friend_layer_list_)
                if (panel.layer && panel.layer->is_in_pos(x, y)) {
                    const auto at = panel.layer->get_position().value_or(std::pair{0.0, 0.0});
                    select_bg_->set_position(at.first, at.second);
                    break;
                }
            // Never claims the touch, so paging and the buttons still receive it.
            return false;
        },
        TOUCH_LAYER_VIEW - 2);
    set_enable_touch(true);
}

// The rows must be stored first, because both the page count and load_page read info_list_.
void KzNearbyFriendView::set_friends_info(std::vector<KzNearbyRow> rows) {
    info_list_ = std::move(rows);
    page_num_ = page_count(info_list_.size());
    mask_->set_move_type(true, MOVE_ORIENT_PAGE, BENCH_MARK_LEFT, page_num_);
    mask_->set_current_page(1);
    load_page(1);
}

// A player already listed is ignored, so an existing row is not refreshed. Appending at the end
// keeps the positions of earlier rows, on which the keys of friend_layer_list_ depend.
void KzNearbyFriendView::add_friends_info(const KzNearbyRow& row) {
    for (const auto& known : info_list_)
        if (known.pid == row.pid) return;
    // Taken before the row is added. If that page still has room, load_page builds the new panel
    // at once; if it was full, the row falls on the next page and waits until that page is loaded.
    const int last = page_count(info_list_.size());
    info_list_.push_back(row);
    load_page(last);
    page_num_ = page_count(info_list_.size());
    mask_->set_move_type(true, MOVE_ORIENT_PAGE, BENCH_MARK_LEFT, page_num_);
}

void KzNearbyFriendView::became_friend(uint32_t pid) {
    for (size_t i = 0; i < info_list_.size(); ++i) {
        if (info_list_[i].pid != pid) continue;
        auto it = friend_layer_list_.find(i);
        // The panel may not be built yet, or may have no button because the player was a friend
        // from the start; both cases pass without effect.
        if (it != friend_layer_list_.end() && it->second.add_btn_) {
            it->second.add_btn_->remove_from_parent();
            it->second.add_btn_.reset();
        }
        return;
    }
}

// Pages count from 1. Returns false as soon as the rows run out and true when each slot of the
// page has a row.
bool KzNearbyFriendView::load_page(int page) {
    const size_t first = static_cast<size_t>(page - 1) * PAGE_FRIEND_NUM;
    for (int slot = 0; slot < PAGE_FRIEND_NUM; ++slot) {
        const size_t index = first + static_cast<size_t>(slot);
        if (index >= info_list_.size()) return false;
        // Panels already built are kept, so the same page can be loaded repeatedly and only gains
        // what is new.
        if (friend_layer_list_.count(index)) continue;
        const KzNearbyRow& row = info_list_[index];
        auto layer = std::make_shared<KzNode>();
        layer->core_ = engine::Node::create();
        layer->set_content_size(kPanelWidth, kPanelHeight);
        const double x = (page - 1) * PANE_WIDTH + 30 + (slot % 2) * kColumnStep;
        const double y = PANE_HEIGHT - (slot / 2 + 1) * kLineStep;
        layer->set_position(x, y);
        auto panel = KzUtil::create_bg2_blue(kPanelWidth, kPanelHeight);
        panel->set_anchor_point(0, 0);
        layer->add_child(panel);
        auto frame = layer->add_sprite("frameui_friend_figure_bg", {50, kPanelHeight / 2}, std::make_pair(0.5, 0.5), 1);
        if (frame) frame->set_scale(0.7);
        auto portrait = layer->add_sprite("icon_portrait_L" + std::to_string(row.job), {50, kPanelHeight / 2},
                                          std::make_pair(0.5, 0.5), 2);
        if (portrait) portrait->set_scale(0.7);
        layer->add_label_ttf(row.name, 20, {100, 60}, KzColor::NORMAL, std::make_pair(0.0, 0.5));
        layer->add_label_ttf("Lv " + std::to_string(row.level), 20, {100, 28}, KzColor::VALUE,
                             std::make_pair(0.0, 0.5));
        // The button starts null and stays so for a friend.
        Panel built{layer, nullptr};
        if (!row.is_friend) {
            // The handler needs its own copies: row refers into info_list_, whose storage can move
            // when add_friends_info appends.
            const uint32_t pid = row.pid;
            const std::string name = row.name;
            built.add_btn_ = std::make_shared<KzButton>(
                "plist", "frameui_friend_add_bg",
                [pid, name] {
                    if (auto friends = kz_friend_controller()) friends->send_friend_request(pid, name);
                },
                TOUCH_LAYER_VIEW - 3);
            // Centred vertically, 40 in from the panel's right edge.
            built.add_btn_->set_position(kPanelWidth - 40, kPanelHeight / 2);
            built.add_btn_->add_sprite("frameui_friend_add", {0, 0}, std::make_pair(0.0, 0.0), 1);
            if (built.add_btn_->core()) built.add_btn_->core()->setName("nearby_add_" + std::to_string(pid));
            layer->add_child(built.add_btn_, 3);
        }
        mask_->add_layer_object(layer, 1);
        // Recording the panel is what makes it touchable, lets became_friend find it and stops a
        // second build.
        friend_layer_list_[index] = std::move(built);
    }
    return true;
}

namespace {
const KzModuleRegistrar reg("legacy.Friend.KzNearbyFriendView", [] { return std::any{}; });
}
