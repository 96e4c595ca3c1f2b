/*
 * Shows one equipment slot before and after its next strengthen level and sends the request for
 * that level. config_view() creates the frames, labels and button once; each rebuild() then
 * refills them from the partner's equipment, the item table and the strengthen table. The button's
 * state is settled at the end of rebuild() by strengthen_refusal(). strengthen() turns the button
 * off after sending, and it stays off until a later rebuild() decides anew.
 */
#include "src/legacy/Stove/KzStoveStrengthenView.hpp"

#include "platform/engine/base/Log.hpp"
#include "platform/engine/core/Node.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/Data/prop_item.hpp"
#include "src/legacy/Data/prop_strengthen.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzScale9Sprite.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/Misc/KzUtil.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/NewGuide/KzNewGuideController.hpp"
#include "src/legacy/Player/KzPlayerMng.hpp"
#include "src/legacy/Stove/KzStoveView.hpp"

nlohmann::json KzStoveStrengthenView::NEW_GUIDE_FLAG;

namespace {
// Indexed by the same position as strengthen_columns() and AddList, so the order here must match
// theirs.
const char* kStrengthenLabels[] = {"最大血量", "普通攻击", "普通防御", "技能攻击", "技能防御", "破甲"};

std::string name_or_blank(const KzPropItemRow* row) {
    return row && !row->Name.empty() ? row->Name : std::string(" ");
}
}  // namespace

KzStoveStrengthenView::KzStoveStrengthenView(std::optional<int> slot) : KzStovePage(slot) {
    // The nodes must exist before update(), as rebuild() writes to the labels and the button
    // without checking them. update() in turn precedes the guide test below, which reads the
    // button state that rebuild() sets.
    config_view();
    update();
    // The strengthen guide points at its field once a step can be taken.
    const auto field = stove_guide_field(NEW_GUIDE_FLAG);
    const auto target = field ? guide_target(*field) : nullptr;
    if (target && streng_btn_->get_enable())
        if (auto guide = kz_new_guide()) guide->create_guide_layer(stove_guide_point(*target));
}

std::shared_ptr<KzNode> KzStoveStrengthenView::guide_target(const std::string& field) const {
    if (field == "streng_btn_") return streng_btn_;
    if (field == "gz_btn1_") return gz_btn1_;
    if (field == "gz_btn2_") return gz_btn2_;
    return nullptr;
}

// Places everything from the right panel's lower-left corner, in units scaled by g_res. The
// present item stands at a quarter of the panel's width and the next level at three quarters,
// which for 417 units is about 104 and 313 from the left edge.
void KzStoveStrengthenView::config_view() {
    const auto o = KzStoveView::panel_origin();
    const double w = KzStoveView::PANEL_WIDTH * g_res, h = KzStoveView::PANEL_HEIGHT * g_res;
    auto label = [this](const std::string& text, double size, double x, double y) {
        auto l = std::make_shared<KzLabelTTF>(text, "Arial", size);
        l->set_position(x, y);
        add_child(l, 5);
        return l;
    };
    const double left = o.x + w * 0.25, right = o.x + w * 0.75, top = o.y + h;
    // The returned square marks the spot where rebuild() later puts the item picture and
    // show_upgrade_effect() its animation. The square lies at z 1, the arrow at 2, the pictures at
    // 3 and the texts at 5, so a picture covers its square but no text.
    auto frame = [this](double x, double y) {
        auto back = KzUtil::create_bg2_blue(100 * g_res, 100 * g_res);
        back->set_anchor_point(0.5, 0.5);
        back->set_position(x, y);
        add_child(back);
        auto square = std::make_shared<KzSprite>();
        square->set_sprite_from_frame_name("frameui_square_bg");
        square->set_position(x, y);
        add_child(square, 1);
        return square;
    };
    gz_btn1_ = frame(left, top - 90 * g_res);
    gz_btn2_ = frame(right, top - 90 * g_res);
    auto arrow = std::make_shared<KzSprite>();
    arrow->set_sprite_from_frame_name("stove_arrow");
    arrow->set_position(o.x + w / 2, top - 90 * g_res);
    add_child(arrow, 2);
    src_name_ttf_ = label(" ", 21, left, top - 160 * g_res);
    dst_name_ttf_ = label(" ", 21, right, top - 160 * g_res);
    src_level_ttf_ = label(" ", 20, left, top - 190 * g_res);
    dst_level_ttf_ = label(" ", 20, right, top - 190 * g_res);
    src_melee_ttf_ = label(" ", 20, left - 30 * g_res, top - 225 * g_res);
    dst_melee_ttf_ = label(" ", 20, right - 30 * g_res, top - 225 * g_res);
    src_melee_val_ttf_ = label(" ", 20, left + 50 * g_res, top - 225 * g_res);
    dst_melee_val_ttf_ = label(" ", 20, right + 50 * g_res, top - 225 * g_res);
    auto line = KzStoveView::get_line();
    line->set_position(o.x + w / 2, top - 255 * g_res);
    add_child(line, 2);
    label("费用:", 22, o.x + w / 2 - 80 * g_res, top - 295 * g_res);
    silver_cost_ttf_ = label(" ", 22, o.x + w / 2 + 10 * g_res, top - 295 * g_res);
    // Anchored at its left edge, the cost starts at a fixed point after the caption and grows to
    // the right as it gets longer. The position below replaces the one label() gave it.
    silver_cost_ttf_->set_anchor_point(0, 0.5);
    silver_cost_ttf_->set_position(o.x + w / 2 - 40 * g_res, top - 295 * g_res);
    auto silver = std::make_shared<KzSprite>();
    // At its own size: its glyph reads beside the 22-point cost.
    silver->set_sprite_from_frame_name("frameui_silver");
    silver->set_position(o.x + w / 2 + 90 * g_res, top - 295 * g_res);
    add_child(silver, 5);
    // The button's callback holds a bare this, so it tests the page's life token first and does
    // nothing once that has expired.
    const auto alive = life_token();
    streng_btn_ = std::make_shared<KzButton>(
        "plist", "frameui_normalbutton",
        [this, alive] {
            if (!alive.expired()) strengthen();
        },
        TOUCH_LAYER_VIEW, std::string("强化"), 24.0);
    streng_btn_->set_position(o.x + w / 2, o.y + 60 * g_res);
    if (streng_btn_->core()) streng_btn_->core()->setName("stove_strengthen_btn");
    add_child(streng_btn_, 10);
}

void KzStoveStrengthenView::strengthen() {
    // The guide's next step is the way out of the window.
    // (The window holding the page is the open forge window: a page made while the window
    // is being built does not know it as its parent yet.)
    auto controller = kz_stove_controller();
    const auto& window = controller ? controller->stove_view_ : nullptr;
    if (stove_guide_field(NEW_GUIDE_FLAG) && window && window->close_button_)
        if (auto guide = kz_new_guide()) guide->update_guide_layer(stove_guide_point(*window->close_button_));
    auto players = kz_player_mng();
    auto* equip = players ? players->get_partner_equip(partner_id_) : nullptr;
    // count() comes first because operator[] on a map would insert an empty entry for a slot that
    // has none.
    if (!equip || !equip->count(equip_index_) || !(*equip)[equip_index_]) return;
    // The request names the piece by its own index_, not by the slot it is worn in.
    if (controller) controller->send_strengthen(partner_id_, (*equip)[equip_index_]->index_);
    // Turned off right after sending, so that a second tap does not ask for another level while
    // the first request is open.
    streng_btn_->set_enable(false);
}

void KzStoveStrengthenView::set_empty_value() {
    if (equip_batch_node_) equip_batch_node_->remove_from_parent();
    equip_batch_node_.reset();
    streng_btn_->set_enable(false);
    // The empty tip replaces a refusal left by the item shown before, which says nothing about an
    // empty slot.
    streng_btn_->set_unable_tips({});
    for (auto* l : {&src_name_ttf_, &src_level_ttf_, &src_melee_ttf_, &src_melee_val_ttf_, &dst_name_ttf_,
                    &dst_level_ttf_, &dst_melee_ttf_, &dst_melee_val_ttf_, &silver_cost_ttf_})
        (*l)->set_string(std::string(" "));
}

void KzStoveStrengthenView::rebuild() {
    auto players = kz_player_mng();
    auto* equip = players ? players->get_partner_equip(partner_id_) : nullptr;
    if (!equip) {
        engine::log("[ERR] [KzStoveStrengthenView] no equipment list for partner " +
                    std::to_string(partner_id_));
        return;
    }
    auto it = equip->find(equip_index_);
    if (it == equip->end() || !it->second) {
        set_empty_value();
        return;
    }
    const auto& item = *it->second;
    if (!item.strengthen_level_) return;
    const int64_t s = *item.strengthen_level_, d = s + 1;
    const auto* own = propStrengthen().get(item.id_);
    // RANGE holds the first and last level of a strengthen row. When the next level lies past the
    // last one, the target is the row 1000 ids higher. For example, item 2001 with RANGE 1 to 10
    // at level 10 has d = 11, and 10 < 11 gives target 3001; at level 9, d is 10 and the target
    // stays 2001. An item without a row of its own also keeps its id.
    const int64_t target_id = own && own->RANGE[1] < d ? item.id_ + 1000 : item.id_;

    // Both pictures hang on one node made anew each time, so removing that node clears the two old
    // pictures together.
    if (equip_batch_node_) equip_batch_node_->remove_from_parent();
    equip_batch_node_ = std::make_shared<KzNode>();
    equip_batch_node_->set_core(engine::Node::create());
    add_child(equip_batch_node_, 3);
    const auto* src_row = propItem().get(item.id_);
    const auto* dst_row = propItem().get(target_id);
    for (auto [row, frame] : {std::pair{src_row, gz_btn1_}, std::pair{dst_row, gz_btn2_}}) {
        auto pic = std::make_shared<KzSprite>();
        pic->set_sprite_from_frame_name(std::to_string(row ? row->ResId : 0) + ".png");
        pic->set_point_position(frame->get_point_position());
        equip_batch_node_->add_child(pic);
    }
    src_name_ttf_->set_string(name_or_blank(src_row));
    dst_name_ttf_->set_string(name_or_blank(dst_row));
    src_level_ttf_->set_string(std::to_string(s) + "级");
    dst_level_ttf_->set_string(std::to_string(d) + "级");

    const auto* target = propStrengthen().get(target_id);
    if (!own || !target) {
        engine::log("[KzStoveStrengthenView] src_prop or dst_prop nil");
        return;
    }
    // The main attribute is taken from the present row and used for both sides, so that now and
    // next compare the same column even when the target is another row. Without a main position
    // the first one, 0, is used.
    const auto main = strengthen_main_position(*own).value_or(0);
    const auto column = strengthen_columns()[main];
    const int64_t cost = strengthen_cost(*target, d);
    // A value is the row's base plus one AddList step for each level above RANGE[0]. With base
    // 100, RANGE[0] = 1 and a step of 8, level 5 gives 100 + 4 * 8 = 132, and level 6 in the same
    // row gives 140. A different target row brings its own base, start and step, so the gain there
    // need not equal one step.
    const int64_t now = own->base(column).value_or(0) + (s - own->RANGE[0]) * own->AddList[main];
    const int64_t next = target->base(column).value_or(0) + (d - target->RANGE[0]) * target->AddList[main];
    silver_cost_ttf_->set_string(KzUtil::transfor_wan(static_cast<double>(cost)));
    src_melee_ttf_->set_string(std::string(kStrengthenLabels[main]));
    dst_melee_ttf_->set_string(std::string(kStrengthenLabels[main]));
    src_melee_val_ttf_->set_string("+" + std::to_string(now));
    dst_melee_val_ttf_->set_string("+" + std::to_string(next));

    // players cannot be null here, since the equipment list came from it. An unknown partner level
    // or silver amount counts as 0.
    auto partner = players->get_partner_model(partner_id_);
    const int64_t level = partner ? partner->get_level().value_or(0) : 0;
    auto owner = kz_owner_model();
    const int64_t silver = owner ? owner->get_silver().value_or(0) : 0;
    KzStrengthenStep step{own, target, target_id, d, cost};
    if (auto refusal = strengthen_refusal(step, s, level, silver)) {
        streng_btn_->set_enable(false);
        // The tip holds its own copy of the text, because refusal is gone by the time the button
        // is tapped.
        streng_btn_->set_unable_tips([text = *refusal] { show_floating_message(text); });
    } else {
        streng_btn_->set_enable(true);
    }
}

// Lays the animation over the present item's square. An effect still on the page is removed first,
// so two quick upgrades do not play on top of each other. At most 12 frames of 0.07 seconds make
// it last up to 0.84 seconds.
void KzStoveStrengthenView::show_upgrade_effect() {
    if (upgrade_effect_) upgrade_effect_->remove_from_parent();
    upgrade_effect_ = std::make_shared<KzSprite>();
    upgrade_effect_->set_sprite_from_frame_name("strengthen_upgrade_1");
    const auto p = gz_btn1_->get_point_position();
    upgrade_effect_->set_position(p.x - 2, p.y - 4);
    add_child(upgrade_effect_, 20);
    play_once(upgrade_effect_, "strengthen_upgrade_", 12, 0.07);
}

static KzModuleRegistrar registrar("legacy.Stove.KzStoveStrengthenView", [] {
    // The flag's address is filed, not its value, so what is written through it later is what the
    // constructor and strengthen() read.
    KzNewGuideController::file_guide_view("KzStoveStrengthenView", &KzStoveStrengthenView::NEW_GUIDE_FLAG);
    return std::any{};
});
