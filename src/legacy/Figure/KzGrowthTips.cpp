/*
 * Builds item tips and chooses who makes them. Each maker function in KzItemTipsLinks uses the
 * injected callback if one is set and otherwise falls back to a KzGrowthTips panel. The factories
 * of KzGrowthTips read the item's table row for title and text, and the bag variant adds the
 * action buttons. The caller gets an unattached node, which show hands to the layer manager, and
 * close takes it away again.
 */
#include "src/legacy/Figure/KzGrowthTips.hpp"

#include "platform/engine/core/Node.hpp"
#include "src/legacy/Data/KzIdConst.hpp"
#include "src/legacy/Data/prop_item.hpp"
#include "src/legacy/Figure/KzFigureController.hpp"
#include "src/legacy/Figure/KzGrowthLinks.hpp"
#include "src/legacy/Figure/KzItemTipsLinks.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/Main.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzScale9Sprite.hpp"
#include "src/legacy/Misc/KzUtil.hpp"
#include "src/legacy/Stove/KzStoveController.hpp"
#include "src/legacy/Stove/KzStoveMng.hpp"
#include "src/legacy/Stove/KzStoveView.hpp"

// One shared set of callbacks, created on first use, so a callback set here affects later tips
// from every caller.
KzItemTipsLinks& KzItemTipsLinks::instance() {
    static KzItemTipsLinks links;
    return links;
}

// A null item is passed on to the callback unchecked; the fallback returns nullptr for it.
std::shared_ptr<KzNode> KzItemTipsLinks::bag_tips(const KzItemVoPtr& item, int partner_id,
                                                  const LegacyPoint& at) {
    auto& l = instance();
    if (l.make_bag_tips) return l.make_bag_tips(item, partner_id, at);
    return KzGrowthTips::for_bag_item(item, partner_id, at);
}

// The partner id and the flag reach just the callback. The fallback shows the item without
// buttons, or returns nullptr for an empty slot.
std::shared_ptr<KzNode> KzItemTipsLinks::partner_tips(const KzItemVoPtr& item, int partner_id,
                                                      const LegacyPoint& at, bool other) {
    auto& l = instance();
    if (l.make_partner_tips) return l.make_partner_tips(item, partner_id, at, other);
    return item ? KzGrowthTips::for_item(item->id_, item.get(), at) : nullptr;
}

std::shared_ptr<KzNode> KzItemTipsLinks::lock_tips(int cell, const LegacyPoint& at) {
    auto& l = instance();
    if (l.make_lock_tips) return l.make_lock_tips(cell, at);
    return std::make_shared<KzGrowthTips>(" ", KzGrowthTips::open_desc(cell),
                                          std::vector<KzGrowthTips::Action>{}, at);
}

// Works from an item id alone, so the fallback has no record and shows no strengthen or engrave
// levels.
std::shared_ptr<KzNode> KzItemTipsLinks::item_info_tips(int item_id, const LegacyPoint& at) {
    auto& l = instance();
    if (l.make_item_info_tips) return l.make_item_info_tips(item_id, at);
    return KzGrowthTips::for_item(item_id, nullptr, at);
}

void KzItemTipsLinks::show(const std::shared_ptr<KzNode>& tips) {
    if (auto layers = kz_layer_mng()) layers->add_tips(tips);
}

KzGrowthTips::KzGrowthTips(const std::string& title, const std::string& text, std::vector<Action> actions,
                           const LegacyPoint& top_right) {
    const double w = WIDTH * g_res, h = HEIGHT * g_res;
    set_content_size(w, h);
    // The position is the panel's lower-left corner, so the scaled size is subtracted from the
    // requested top-right point.
    set_position(top_right.x - w, top_right.y - h);
    if (core_) core_->setName("growth_tips");
    auto bg = KzUtil::create_bg1(w, h);
    bg->set_anchor_point(0, 0);
    bg->set_position(0, 0);
    add_child(bg);
    auto name = std::make_shared<KzLabelTTF>(title, "Arial", 24.0);
    name->set_position(w / 2, h - 28 * g_res);
    add_child(name);
    auto desc = std::make_shared<KzLabelTTF>(text, "Arial", 18.0, LegacySize{w - 30 * g_res, 90 * g_res});
    desc->set_anchor_point(0.5, 1);
    desc->set_position(w / 2, h - 52 * g_res);
    add_child(desc);
    const auto alive = life_token();
    // Dividing by one more than the button count spaces them evenly inside the edges: one button
    // sits at half the width, two at one third and two thirds. With no actions the loop is
    // skipped.
    const double step = w / static_cast<double>(actions.size() + 1);
    for (size_t i = 0; i < actions.size(); ++i) {
        // Copied into the button's callback, because the actions vector ends with the constructor.
        auto act = actions[i].second;
        auto button = std::make_shared<KzButton>(
            "plist", "frameui_normalbutton",
            [this, alive, act] {
                if (alive.expired()) return;
                close();
                if (act) act();
            },
            TOUCH_LAYER_TIPS - 1, actions[i].first, 22.0);
        button->set_position(step * static_cast<double>(i + 1), 36 * g_res);
        if (button->core()) button->core()->setName("tips_action_" + actions[i].first);
        add_child(button);
    }
    register_touch_handler([this, alive](const std::string& phase, double x, double y,
                                         int) { return !alive.expired() && on_touch(phase, x, y); },
                           TOUCH_LAYER_TIPS);
}

// Claims a touch that begins strictly inside the panel; points on the border count as outside. The
// origin is taken in world space to match the touch coordinates. If the size is unavailable, the
// area is empty and nothing is claimed.
bool KzGrowthTips::on_touch(const std::string& phase, double x, double y) {
    if (phase != "began") return false;
    auto origin = convert_to_world_space({0, 0}).value_or(LegacyPoint{});
    const auto size = get_content_size().value_or(LegacySize{});
    return x > origin.x && x < origin.x + size.width && y > origin.y && y < origin.y + size.height;
}

void KzGrowthTips::close() {
    if (auto layers = kz_layer_mng()) layers->remove_tips();
    // Runs only if the tip still has a parent after the layer manager's removal, which covers a
    // tip attached some other way.
    if (!is_removed() && get_parent()) remove_from_parent();
}

namespace {
// The description, and for equipment its strengthen and engrave levels.
std::string describe(const KzPropItemRow* row, const KzItemVo* record) {
    // The level line depends on the record having a strengthen level, not on the item's kind, and
    // a level of 0 is still shown. A missing engrave level counts as 0, so strengthen 5 alone
    // gives "强化 5级  刻印 0阶". An unknown item starts from empty text.
    std::string text = row ? row->Describe : std::string();
    if (record && record->strengthen_level_)
        text += "\n强化 " + std::to_string(*record->strengthen_level_) + "级  刻印 " +
                std::to_string(record->engrave_level_.value_or(0)) + "阶";
    return text;
}
}  // namespace

// An id without a table row still yields a panel, with a blank title, so callers get a non-null
// tip.
std::shared_ptr<KzGrowthTips> KzGrowthTips::for_item(int item_id, const KzItemVo* record,
                                                     const LegacyPoint& at) {
    const auto* row = propItem().get(item_id);
    return std::make_shared<KzGrowthTips>(row ? row->Name : std::string(" "), describe(row, record),
                                          std::vector<Action>{}, at);
}

std::shared_ptr<KzGrowthTips> KzGrowthTips::for_bag_item(const KzItemVoPtr& item, int partner_id,
                                                         const LegacyPoint& at) {
    if (!item) return nullptr;
    const auto* row = propItem().get(item->id_);
    std::vector<Action> actions;
    // The two fallbacks differ, so if neither name resolves, equipment and stones still don't
    // share one value.
    const int64_t equip = KzIdConst::resolve("IK1_EQUIP").value_or(-1);
    const int64_t stone = KzIdConst::resolve("IK1_STONE").value_or(-2);
    if (row && row->ItemKind1 == equip) {
        // The closure keeps its own copy of the item pointer and looks the controller up when
        // pressed, so nothing is sent if there is none by then.
        actions.emplace_back("装备", [item, partner_id] {
            if (auto c = kz_figure_controller()) c->send_pt_equip_item(*item, partner_id);
        });
    } else if (row && row->ItemKind1 == stone) {
        // The kind is copied out of the row so that the callback needs no table access later.
        const int kind = static_cast<int>(row->ItemKind2);
        actions.emplace_back("镶嵌", [kind] {
            auto stove = kz_stove_controller();
            if (!stove) return;
            // The forge is opened before stove_view_ is read. A gem kind without an entry in the
            // map still switches to the inlay page, but selects no slot.
            stove->open_stove();
            if (auto view = stove->stove_view_) {
                const auto& map = KzStoveMng::STONE_TO_EQUIP();
                if (auto it = map.find(kind); it != map.end()) view->select_equip(it->second);
                view->select_tab(2);
            }
        });
    }
    return std::make_shared<KzGrowthTips>(row ? row->Name : std::string(" "), describe(row, item.get()),
                                          std::move(actions), at);
}

// Either condition in the text is enough: cell 38 gives level 60 or VIP2. Cells below 31 or above
// 100 have no condition and give a single space, the same blank that the titles use.
std::string KzGrowthTips::open_desc(int cell) {
    if (cell >= 31 && cell <= 35) return "等级达到50级或者VIP1开启";
    if (cell >= 36 && cell <= 40) return "等级达到60级或者VIP2开启";
    if (cell >= 41 && cell <= 45) return "等级达到80级或者VIP3开启";
    if (cell >= 46 && cell <= 50) return "等级达到100级或者VIP4开启";
    if (cell >= 51 && cell <= 100) return "等级达到200级或者VIP15开启";
    return " ";
}
