/*
 * Builds and drives the forge page that puts gems into the two holes of a worn item. The
 * constructor lays out the fixed widgets once; rebuild then fills them from two sources, the worn
 * item's own holes and the hole records that KzStoveMng keeps per partner and slot. On the way it
 * stores each hole's action in op_type_, which act reads later to choose the request, so button
 * text and request stay in step. Gem pictures and price nodes are made anew by rebuild and tracked
 * in stones_btn_ and info_node_, so that the next pass can remove them.
 */
#include "src/legacy/Stove/KzInlayView.hpp"

#include "platform/engine/base/Log.hpp"
#include "platform/engine/core/Node.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/Data/prop_item.hpp"
#include "src/legacy/Data/prop_stone_cost.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzScale9Sprite.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/Misc/KzUtil.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Player/KzPlayerMng.hpp"
#include "src/legacy/Stove/KzStoveMng.hpp"
#include "src/legacy/Stove/KzStoveView.hpp"
#include "src/legacy/Tips/KzBagTips.hpp"

namespace {
// Distance from the first hole's row to the second's, before scaling by g_res.
constexpr double kRowHeight = 200;
}

// Adding one to an id gives the next level, so this relies on the levels of one gem kind having
// consecutive ids. With 205 in the hole and 205 in the record the result is 206, or 205 again if
// that gem is at the limit; with 204 in the hole and 205 in the record it is 205.
int KzInlayView::preview_gem(int in_hole, int record_gem) {
    if (in_hole == record_gem && gem_level(record_gem) != KzStoveMng::MAX_INLAY_LEVEL) return record_gem + 1;
    return record_gem;
}

KzInlayView::KzInlayView(std::optional<int> slot) : KzStovePage(slot) {
    // The handler captures this, so it tests the life token first and answers false once the page
    // is gone.
    const auto alive = life_token();
    register_touch_handler([this, alive](const std::string& phase, double x, double y,
                                         int) { return !alive.expired() && on_touch(phase, x, y); },
                           TOUCH_LAYER_VIEW);
    // rebuild and set_empty write to the labels and buttons without null checks, so the widgets
    // must exist before the page is first updated.
    config_view();
    update(std::nullopt, std::nullopt, true);
}

// Gives the centre of a gem cell. The current gem sits at a quarter of the panel's width and the
// preview at three quarters; downwards from the panel's top, hole 1 lies at 70 and hole 2 at 70 +
// 200 = 270, both times g_res.
LegacyPoint KzInlayView::cell_position(int hole, bool preview) const {
    const auto o = KzStoveView::panel_origin();
    const double w = KzStoveView::PANEL_WIDTH * g_res, top = o.y + KzStoveView::PANEL_HEIGHT * g_res;
    return {o.x + (preview ? 0.75 : 0.25) * w, top - (70 + (hole - 1) * kRowHeight) * g_res};
}

void KzInlayView::config_view() {
    const auto o = KzStoveView::panel_origin();
    const double w = KzStoveView::PANEL_WIDTH * g_res;
    const auto alive = life_token();
    for (int hole = 1; hole <= 2; ++hole) {
        for (bool preview : {false, true}) {
            const auto p = cell_position(hole, preview);
            auto cell = KzUtil::create_bg2_blue(84 * g_res, 84 * g_res);
            cell->set_anchor_point(0.5, 0.5);
            cell->set_position(p.x, p.y);
            add_child(cell);
        }
        const auto mid = cell_position(hole, false);
        auto arrow = std::make_shared<KzSprite>();
        arrow->set_sprite_from_frame_name("stove_arrow");
        arrow->set_position(o.x + w / 2, mid.y);
        add_child(arrow, 2);
        auto arrow_label = std::make_shared<KzLabelTTF>(std::string(" "), "Arial", 18.0);
        arrow_label->set_position(o.x + w / 2, mid.y + 30 * g_res);
        add_child(arrow_label, 5);
        auto name = std::make_shared<KzLabelTTF>(std::string(" 级  宝石: "), "Arial", 19.0);
        name->set_anchor_point(0, 0.5);
        name->set_position(o.x + 16 * g_res, mid.y - 58 * g_res);
        add_child(name, 5);
        auto value = std::make_shared<KzLabelTTF>(std::string("0/3"), "Arial", 19.0);
        value->set_anchor_point(0, 0.5);
        value->set_position(o.x + 16 * g_res, mid.y - 86 * g_res);
        add_child(value, 5);
        // Both buttons share act and differ only in the captured hole number. The token is tested
        // before this is used, as in the touch handler.
        auto button = std::make_shared<KzButton>(
            "plist", "frameui_normalbutton",
            [this, alive, hole] {
                if (!alive.expired()) act(hole);
            },
            TOUCH_LAYER_VIEW, std::string("镶嵌"), 24.0);
        button->set_position(cell_position(hole, true).x, mid.y - 112 * g_res);
        // Stays disabled until rebuild finds a status that allows an action.
        button->set_enable(false);
        if (button->core()) button->core()->setName("stove_inlay_btn" + std::to_string(hole));
        add_child(button, 10);
        (hole == 1 ? arrow_label1_ : arrow_label2_) = arrow_label;
        (hole == 1 ? item_name1_ : item_name2_) = name;
        (hole == 1 ? item_value1_ : item_value2_) = value;
        (hole == 1 ? button1_ : button2_) = button;
    }
    auto line = KzStoveView::get_line();
    // The divider runs 146 below the first row's centre: 34 under that row's button, which is at
    // 112, and 54 above the second row's centre.
    line->set_position(o.x + w / 2, cell_position(1, false).y - 146 * g_res);
    add_child(line, 2);
}

// Puts the page back to its state after config_view. rebuild calls it when the slot has no hole
// record or no item. Setting op_type_ to a blank matters as much as disabling the button, because
// act then finds no request to send.
void KzInlayView::set_empty() {
    for (int hole = 1; hole <= 2; ++hole) {
        auto& button = hole == 1 ? button1_ : button2_;
        button->set_string(std::string("镶嵌"));
        button->set_enable(false);
        button->set_unable_tips({});
        op_type_[static_cast<size_t>(hole - 1)] = " ";
        (hole == 1 ? arrow_label1_ : arrow_label2_)->set_string(std::string(" "));
        (hole == 1 ? item_name1_ : item_name2_)->set_string(std::string(" 级  宝石: "));
        (hole == 1 ? item_value1_ : item_value2_)->set_string(std::string("0/3"));
    }
    for (auto& [pic, gem] : stones_btn_)
        if (pic) pic->remove_from_parent();
    stones_btn_.clear();
    for (auto& node : info_node_)
        if (node) node->remove_from_parent();
    info_node_.clear();
}

// Adds the picture to the page and also files it with its gem id in stones_btn_. That list is what
// on_touch searches and what the next refresh clears, so a picture made elsewhere would neither
// open a tip nor be removed. A gem without a table row uses the frame "0.png".
std::shared_ptr<KzSpriteButton> KzInlayView::gem_picture(int gem, const LegacyPoint& at) {
    const auto* row = propItem().get(gem);
    auto pic = std::make_shared<KzSpriteButton>("plist", std::to_string(row ? row->ResId : 0) + ".png");
    pic->set_position(at.x, at.y);
    auto badge = std::make_shared<KzLabelTTF>(std::to_string(gem_badge(gem)), "Arial", 16.0);
    // The badge goes 10 in from the right edge and 10 up from the bottom; a picture that reports
    // no size is taken as 64 by 64.
    const auto size = pic->get_content_size().value_or(LegacySize{64, 64});
    badge->set_position(size.width - 10, 10);
    pic->add_child(badge, 5);
    add_child(pic, 6);
    stones_btn_.emplace_back(pic, gem);
    return pic;
}

// Refreshes everything for partner_id_ and equip_index_. Without an equipment list it only logs
// and leaves the page as it was; without a hole record or an item it empties the page.
void KzInlayView::rebuild() {
    auto players = kz_player_mng();
    auto* equip = players ? players->get_partner_equip(partner_id_) : nullptr;
    if (!equip) {
        engine::log("[ERR] [KzInlayView] no equipment list for partner " + std::to_string(partner_id_));
        return;
    }
    auto mng = kz_stove_mng();
    const KzStoveMng::PartnerInlay* partner = nullptr;
    if (mng)
        if (auto it = mng->inlay_info_list_.find(partner_id_); it != mng->inlay_info_list_.end())
            partner = &it->second;
    // The default iterator only gives the expression a value when there is no partner record; the
    // test below checks partner first, so it is never compared.
    auto holes = partner ? partner->find(equip_index_) : decltype(partner->end()){};
    if (!partner || holes == partner->end()) {
        set_empty();
        return;
    }
    for (int hole = 1; hole <= 2; ++hole) {
        const auto& info = holes->second[static_cast<size_t>(hole - 1)];
        auto& button = hole == 1 ? button1_ : button2_;
        // Status 1 allows an inlay and 3 an upgrade. Status 4 is an upgrade that is short of gems:
        // it shows the upgrade text on a disabled button. With other values the button shows the
        // inlay text and is disabled.
        const bool upgrade = info.status == 3 || info.status == 4;
        const bool enabled = info.status == 1 || info.status == 3;
        button->set_string(std::string(upgrade ? "升级" : "镶嵌"));
        op_type_[static_cast<size_t>(hole - 1)] = upgrade ? "升级" : "镶嵌";
        button->set_enable(enabled);
        (hole == 1 ? arrow_label1_ : arrow_label2_)
            ->set_string(std::string(info.status == 1   ? "镶嵌后"
                                     : info.status == 3 ? "升级后"
                                                        : " "));
    }
    // The record can exist while the slot holds no item; set_empty then also undoes the texts and
    // actions set in the loop above.
    auto it = equip->find(equip_index_);
    if (it == equip->end() || !it->second) {
        set_empty();
        return;
    }
    const auto& item = *it->second;
    // Old pictures have to go before the two loops below add new ones, since gem_picture appends
    // to this same list.
    for (auto& [pic, gem] : stones_btn_)
        if (pic) pic->remove_from_parent();
    stones_btn_.clear();
    std::array<int, 2> in_hole{};
    for (int hole = 1; hole <= 2; ++hole) {
        const auto* h = item.hole(hole);
        in_hole[static_cast<size_t>(hole - 1)] = h ? h->id_ : 0;
        if (in_hole[static_cast<size_t>(hole - 1)] != 0)
            gem_picture(in_hole[static_cast<size_t>(hole - 1)], cell_position(hole, false));
    }
    std::array<int, 2> preview{};
    for (int hole = 1; hole <= 2; ++hole) {
        const auto& info = holes->second[static_cast<size_t>(hole - 1)];
        // The item supplies the gem now in the hole and the record the gem to come; an id of 0 on
        // either side draws no picture.
        preview[static_cast<size_t>(hole - 1)] = preview_gem(in_hole[static_cast<size_t>(hole - 1)], info.id);
        if (preview[static_cast<size_t>(hole - 1)] != 0)
            gem_picture(preview[static_cast<size_t>(hole - 1)], cell_position(hole, true));
    }
    for (auto& node : info_node_)
        if (node) node->remove_from_parent();
    info_node_.clear();
    const auto o = KzStoveView::panel_origin();
    for (int hole = 1; hole <= 2; ++hole) {
        // The price is looked up by the preview gem, not by the gem in the hole. A hole whose
        // preview has no price gets no label or icon.
        const auto price = stone_price(propStoneCost(), preview[static_cast<size_t>(hole - 1)]);
        if (!price) continue;
        const auto mid = cell_position(hole, false);
        const double y = mid.y - 58 * g_res, x = o.x + 170 * g_res;
        auto label = std::make_shared<KzLabelTTF>("费用: " + std::to_string(price->amount), "Arial", 18.0);
        label->set_anchor_point(0, 0.5);
        label->set_position(x, y);
        add_child(label, 5);
        auto icon = std::make_shared<KzSprite>();
        icon->set_sprite_from_frame_name(price->silver ? "frameui_silver" : "frameui_gold");
        kz_fit_height(*icon, 26 * g_res);  // as high as the price's line
        icon->set_position(x + 150 * g_res, y);
        add_child(icon, 5);
        info_node_.push_back(label);
        info_node_.push_back(icon);
    }
    for (int hole = 1; hole <= 2; ++hole) {
        const auto& info = holes->second[static_cast<size_t>(hole - 1)];
        // Name and count belong to the record's gem, the one being collected, so during an upgrade
        // they can differ from the preview picture. Two gems in hand read "2/3".
        const auto* row = propItem().get(info.id);
        (hole == 1 ? item_name1_ : item_name2_)->set_string((row ? row->Name : std::string(" ")) + ": ");
        (hole == 1 ? item_value1_ : item_value2_)->set_string(std::to_string(info.current_num) + "/3");
        auto& button = hole == 1 ? button1_ : button2_;
        // Only status 4 explains itself when its disabled button is touched; other disabled
        // buttons drop a tip left from an earlier slot.
        if (info.status == 4)
            button->set_unable_tips([] { show_floating_message("升级所需要的宝石不足"); });
        else if (!button->get_enable())
            button->set_unable_tips({});
    }
}

// Sends what the last refresh stored for this hole. The strings must match those written in
// rebuild exactly, or the press ends in the log line.
void KzInlayView::act(int hole) {
    auto controller = kz_stove_controller();
    if (!controller) return;
    const auto& op = op_type_[static_cast<size_t>(hole - 1)];
    if (op == "镶嵌")
        controller->send_inlay(partner_id_, equip_index_, hole);
    else if (op == "升级")
        controller->send_inlay_upgrade(partner_id_, equip_index_, hole);
    else
        engine::log("[ERR] [KzInlayView] no action for hole " + std::to_string(hole));
}

// Only the start of a touch counts. A hit returns true even if there is no layer manager to show
// the tip; a miss returns false.
bool KzInlayView::on_touch(const std::string& phase, double x, double y) {
    if (phase != "began") return false;
    for (const auto& [pic, gem] : stones_btn_) {
        if (!pic || !pic->is_in_pos(x, y)) continue;
        const auto at = pic->convert_to_world_space({0, 0}).value_or(LegacyPoint{});
        if (auto layers = kz_layer_mng()) layers->add_tips(KzBagTips::make_item_info_tips(gem, at));
        return true;
    }
    return false;
}

static KzModuleRegistrar registrar("legacy.Stove.KzInlayView", [] { return std::any{}; });
