/*
 * Builds the engrave page once and refills it for the selected slot. config_view() makes the
 * lasting labels, the bar and the stone line; rebuild() reads the partner's equipment and the
 * tables and writes the values, or calls set_empty() when the slot holds no item. The item picture
 * and the two engrave buttons are made anew by each rebuild that finds an item. Those buttons lead
 * to engrave_by_stone() and engrave_by_gold(), which send a request and leave the page's values as
 * they are.
 */
#include "src/legacy/Stove/KzEngraveView.hpp"

#include "platform/engine/base/Log.hpp"
#include "platform/engine/core/IntervalAction.hpp"
#include "platform/engine/core/Node.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Count/KzCountMng.hpp"
#include "src/legacy/Data/prop_item.hpp"
#include "src/legacy/Data/prop_stove_engrave.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/Misc/KzAlert.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzScale9Sprite.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/Misc/KzUtil.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/NewGuide/KzNewGuideController.hpp"
#include "src/legacy/Player/KzPlayerMng.hpp"
#include "src/legacy/Stove/KzStoveMng.hpp"
#include "src/legacy/Stove/KzStoveView.hpp"

// A default json is null, which stands for no guide. It is defined ahead of the registrar below,
// whose function hands out its address.
nlohmann::json KzEngraveView::NEW_GUIDE_FLAG;

namespace {
// The horizontal scale of a full bar. Track, right cap and fill all use it, so they stay matched
// when it changes.
constexpr double kBarScale = 36;
constexpr int kCountGoldEngrave = 219;  // COUNT_CTRL_GOLD_ENGRAVE
constexpr int kStoneMode = 1, kGoldMode = 2;

int gold_engravings_today() {
    auto counts = KzSession::get<KzCountMng>("KzCountMng");
    return counts ? static_cast<int>(counts->get_count(kCountGoldEngrave)) : 0;
}
}  // namespace

// t counts from 1 and includes the engraving being asked about: t = 3 asks for 6元宝 for the third
// of the day.
std::string KzEngraveView::gold_question(int t) {
    return "是否花费" + std::to_string(2 * t) + "元宝进行今日第" + std::to_string(t) +
           "次刻印，概率获得多倍经验";
}

KzEngraveView::KzEngraveView(std::optional<int> slot) : KzStovePage(slot) {
    // The labels and the bar must exist before update(), because rebuild() and set_empty() write
    // to them directly. The call belongs in this constructor: during the base constructor a
    // virtual call would not reach this class's rebuild().
    config_view();
    update();
}

int64_t KzEngraveView::stone_id() const {
    const auto& stones = KzStoveMng::EQUIP_TO_ENGRAVE();
    auto it = stones.find(equip_index_);
    // 0 means that the slot has no stone assigned.
    return it == stones.end() ? 0 : it->second;
}

void KzEngraveView::config_view() {
    const auto o = KzStoveView::panel_origin();
    const double w = KzStoveView::PANEL_WIDTH * g_res, top = o.y + KzStoveView::PANEL_HEIGHT * g_res;
    auto label = [this](const std::string& text, double size, double x, double y, double ax = 0.5) {
        auto l = std::make_shared<KzLabelTTF>(text, "Arial", size);
        l->set_anchor_point(ax, 0.5);
        l->set_position(x, y);
        add_child(l, 5);
        return l;
    };
    auto cell = KzUtil::create_bg2_blue(90 * g_res, 90 * g_res);
    cell->set_anchor_point(0.5, 0.5);
    cell->set_position(o.x + 80 * g_res, top - 70 * g_res);
    add_child(cell);
    item_name_ = label(" ", 20, o.x + 80 * g_res, top - 130 * g_res);
    level_label_ = label("阶", 35, o.x + w - 90 * g_res, top - 70 * g_res);
    label("当前刻印加成：", 20, o.x + 20 * g_res, top - 170 * g_res, 0);
    current_add_label_ = label("00", 20, o.x + 170 * g_res, top - 170 * g_res, 0);
    label("下级刻印加成：", 20, o.x + 20 * g_res, top - 200 * g_res, 0);
    next_add_label_ = label("00", 20, o.x + 170 * g_res, top - 200 * g_res, 0);

    const double bar_y = top - 245 * g_res, bar_x = o.x + 50 * g_res;
    auto track = std::make_shared<KzSprite>();
    track->set_sprite_from_frame_name("stove_bar_center_02");
    track->set_anchor_point(0, 0.5);
    track->set_scaleX(kBarScale);
    track->set_position(bar_x, bar_y);
    add_child(track, 2);
    for (int side = 0; side < 2; ++side) {
        auto cap = std::make_shared<KzSprite>();
        cap->set_sprite_from_frame_name("stove_bar_left");
        if (side == 1) cap->set_flipX(true);
        cap->set_anchor_point(side == 0 ? 1 : 0, 0.5);
        // The left cap ends at bar_x and the mirrored right one begins at the track's far end, 8 ×
        // 36 = 288 units further on.
        cap->set_position(side == 0 ? bar_x : bar_x + 8 * kBarScale * g_res, bar_y);
        add_child(cap, 2);
    }
    exp_bar_ = std::make_shared<KzSprite>();
    exp_bar_->set_sprite_from_frame_name("stove_bar_center_01");
    exp_bar_->set_anchor_point(0, 0.5);
    // Starts empty, in agreement with curr_percent_ = 0.
    exp_bar_->set_scaleX(0);
    exp_bar_->set_position(bar_x, bar_y);
    add_child(exp_bar_, 3);
    exp_label_ = label("9999/99999", 18, o.x + w / 2, bar_y);
    promote_label_ = label("+000", 18, o.x + w - 40 * g_res, bar_y);

    auto line = KzStoveView::get_line();
    line->set_position(o.x + w / 2, top - 280 * g_res);
    add_child(line, 2);
    auto stone = std::make_shared<KzSprite>();
    stone->set_sprite_from_frame_name("stove_engrave_stone");
    stone->set_scale(0.6);
    stone->set_position(o.x + 50 * g_res, top - 320 * g_res);
    add_child(stone, 4);
    engrave_stone_ = label("符石: ", 20, o.x + 90 * g_res, top - 320 * g_res, 0);
    engrave_stone_val_ = label("0", 20, o.x + 290 * g_res, top - 320 * g_res, 0);
}

void KzEngraveView::set_empty() {
    // An empty slot can come up before any item was shown, so the buttons may not exist yet.
    // Existing ones are disabled but stay in place until a rebuild with an item replaces them.
    if (button1_) button1_->set_enable(false);
    if (button2_) button2_->set_enable(false);
    if (current_eqbutton) current_eqbutton->remove_from_parent();
    current_eqbutton.reset();
    item_name_->set_string(std::string(" "));
    level_label_->set_string(std::string(" 阶"));
    exp_label_->set_string(std::string("0/0"));
    current_add_label_->set_string(std::string("0 %"));
    next_add_label_->set_string(std::string("0 %"));
    promote_label_->set_string(std::string("+0"));
    set_percent(0);
}

void KzEngraveView::rebuild() {
    auto players = kz_player_mng();
    auto* equip = players ? players->get_partner_equip(partner_id_) : nullptr;
    // Without an equipment list the page keeps what it showed before.
    if (!equip) {
        engine::log("[ERR] [KzEngraveView] no equipment list for partner " + std::to_string(partner_id_));
        return;
    }
    // The stone belongs to the slot, not to the item, so its name and amount are written before
    // the item is looked up and stay right for an empty slot. set_empty() then resets just the
    // promote label to +0.
    const int64_t stone = stone_id();
    const int stones = KzStoveController::get_engrave_amount(stone);
    const auto* stone_row = propItem().get(stone);
    engrave_stone_->set_string((stone_row ? stone_row->Name : std::string()) + ":");
    engrave_stone_val_->set_string(std::to_string(stones));
    promote_label_->set_string("+" + std::to_string(stones));
    auto it = equip->find(equip_index_);
    if (it == equip->end() || !it->second) {
        set_empty();
        return;
    }
    const auto& item = *it->second;
    const auto o = KzStoveView::panel_origin();
    const double top = o.y + KzStoveView::PANEL_HEIGHT * g_res;
    if (current_eqbutton) current_eqbutton->remove_from_parent();
    const auto* row = propItem().get(item.id_);
    current_eqbutton =
        std::make_shared<KzSpriteButton>("plist", std::to_string(row ? row->ResId : 0) + ".png");
    current_eqbutton->set_position(o.x + 80 * g_res, top - 70 * g_res);
    add_child(current_eqbutton, 4);

    // New buttons undo the disabling by set_empty() and bring the day's count under the gold
    // button up to date. The old ones have to leave the page first, or they would remain beneath
    // the new ones.
    if (button1_) button1_->remove_from_parent();
    if (button2_) button2_->remove_from_parent();
    const auto alive = life_token();
    const double w = KzStoveView::PANEL_WIDTH * g_res;
    button2_ = std::make_shared<KzButton>(
        "plist", "frameui_red_normalbutton",
        [this, alive] {
            if (!alive.expired()) engrave_by_gold();
        },
        TOUCH_LAYER_VIEW, std::string("元宝刻印"), 24.0);
    button2_->set_position(o.x + w * 0.27, o.y + 60 * g_res);
    if (button2_->core()) button2_->core()->setName("stove_engrave_gold");
    auto count =
        std::make_shared<KzLabelTTF>("(" + std::to_string(gold_engravings_today()) + ")", "Arial", 15.0);
    const auto button_size = button2_->get_content_size().value_or(LegacySize{120, 48});
    count->set_position(button_size.width / 2, -10 * g_res);
    button2_->add_child(count);
    add_child(button2_, 10);
    button1_ = std::make_shared<KzButton>(
        "plist", "frameui_normalbutton",
        [this, alive] {
            if (!alive.expired()) engrave_by_stone();
        },
        TOUCH_LAYER_VIEW, std::string("符石刻印"), 24.0);
    button1_->set_position(o.x + w * 0.73, o.y + 60 * g_res);
    if (button1_->core()) button1_->core()->setName("stove_engrave_stone");
    add_child(button1_, 10);

    // An item without engrave data counts as level 0 with 0 experience. Either table row may be
    // missing, so the texts below fall back to 0.
    const int level = item.engrave_level_.value_or(0);
    const int exp = item.engrave_exp_.value_or(0);
    const auto* now = propStoveEngrave().get(level);
    const auto* next = engrave_next_row(propStoveEngrave(), level);
    item_name_->set_string(row ? row->Name : std::string(" "));
    level_label_->set_string(std::to_string(level) + " 阶");
    exp_label_->set_string(std::to_string(exp) + "/" + std::to_string(now ? now->Exp : 0));
    current_add_label_->set_string(now ? engrave_bonus_text(now->Effect) : std::string("0 %"));
    next_add_label_->set_string(next ? engrave_bonus_text(next->Effect) : std::string("0 %"));
    // 50 of 200 gives 0.25. A missing row or a need of 0 gives an empty bar instead of a division
    // by zero.
    set_percent(now && now->Exp > 0 ? static_cast<double>(exp) / static_cast<double>(now->Exp) : 0);
}

void KzEngraveView::set_percent(double fraction) {
    // Going from 0.8 to 0.25 starts again from empty and grows to scale 0.25 × 36 = 9; going from
    // 0.25 to 0.75 grows from 9 to 27.
    if (fraction < curr_percent_) curr_percent_ = 0;
    // Stops an unfinished move so that two do not pull at the same scale; the next line then puts
    // the fill where that move was to end.
    exp_bar_->stop_all_actions();
    exp_bar_->set_scaleX(curr_percent_ * kBarScale);
    exp_bar_->run_action(engine::ScaleTo::create(0.2, fraction * kBarScale, 1));
    // Holds the target of the move, not the width drawn at the moment.
    curr_percent_ = fraction;
}

void KzEngraveView::engrave_by_stone() {
    // The amount is read again at the press, so the request carries the present number of stones
    // and not the one on the label. With none left a message appears and nothing is sent.
    const int stones = KzStoveController::get_engrave_amount(stone_id());
    if (stones <= 0) {
        show_floating_message("没有足够符石");
        return;
    }
    if (auto controller = kz_stove_controller())
        controller->send_engrave(partner_id_, equip_index_, kStoneMode, stones);
}

void KzEngraveView::engrave_by_gold() {
    const int t = gold_engravings_today() + 1;
    // Copied so that the answer applies to the partner and slot the question was asked for, even
    // if the page has moved on, and so that the callback does not need the page at all.
    const int partner = partner_id_, slot = equip_index_;
    auto send = [partner, slot] {
        if (auto controller = kz_stove_controller()) controller->send_engrave(partner, slot, kGoldMode, 0);
    };
    auto alerts = KzSession::get<KzAlertController>("KzAlertController");
    // Once the question has been silenced, the request goes out at once. The key must be the same
    // one that store writes below.
    if (alerts && alerts->get_noshow_alert("stove_engrave_gold").value_or(false)) {
        send();
        return;
    }
    auto store = [](bool flag) {
        if (auto a = KzSession::get<KzAlertController>("KzAlertController"))
            a->set_noshow_alert("stove_engrave_gold", flag);
    };
    // Cancel sends nothing; the box itself stores "off" on cancel.
    KzAlert::create(gold_question(t), ALERT_OKCANCEL, send, {}, std::nullopt, std::nullopt, true, store);
}

void KzEngraveView::show_upgrade_effect() {
    // A new effect replaces a running one, so quick upgrades restart the animation instead of
    // queueing it.
    if (upgrade_effect_) upgrade_effect_->remove_from_parent();
    upgrade_effect_ = std::make_shared<KzSprite>();
    upgrade_effect_->set_sprite_from_frame_name("skill_upgrade_1");
    upgrade_effect_->set_point_position(level_label_->get_point_position());
    add_child(upgrade_effect_, 4);
    play_once(upgrade_effect_, "skill_upgrade_", 15, 0.15);
}

static KzModuleRegistrar registrar("legacy.Stove.KzEngraveView", [] {
    // Files the address of the flag under the page's name, so that the guide controller can reach
    // it without a page being open. A static member keeps that address for the whole run.
    KzNewGuideController::file_guide_view("KzEngraveView", &KzEngraveView::NEW_GUIDE_FLAG);
    return std::any{};
});
