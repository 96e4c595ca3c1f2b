/*
 * Draws the tip of an item straight from its table row, with no owned item needed. Blocks are
 * stacked from the top by a running offset that grows more negative, and a divider precedes each
 * block after the name. Name and attribute texts come from static helpers that look the row up
 * again by id, so they can be used without a tip.
 */
#include "src/legacy/Tips/KzItemTips.hpp"

#include "src/legacy/Common/KzAttrCode.hpp"
#include "src/legacy/Common/KzColor.hpp"
#include "src/legacy/Data/KzIdConst.hpp"
#include "src/legacy/Data/prop_item.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Tips/KzBagTips.hpp"

KzItemTips::KzItemTips(double width, double height, int priority) : KzTipsView(width, height, priority) {
    name_ = "KzItemTips";
    config_tips();
}

// An unknown id gives an empty name, but the count is still appended. A count of 0 is a given
// count and shows " x0"; only an absent one is left out.
std::string KzItemTips::title(int item_id, std::optional<int> count) {
    const auto* row = propItem().get(item_id);
    std::string text = row ? row->Name : std::string();
    if (count) text += " x" + std::to_string(*count);
    return text;
}

std::vector<std::pair<std::string, std::string>> KzItemTips::attr_lines(int item_id) {
    std::vector<std::pair<std::string, std::string>> out;
    const auto* row = propItem().get(item_id);
    // A first bonus with attribute 0 hides the whole list, while a later zero is merely skipped:
    // attributes 5, 0, 7 give two lines, 0, 7 give none.
    if (!row || row->DestParam1.empty() || row->DestParam1.front().attr == 0) return out;
    for (const auto& bonus : row->DestParam1) {
        if (bonus.attr == 0) continue;
        out.emplace_back(KzAttrCode::display_name(bonus.attr) + ": ", "+" + kz_number_text(bonus.amount));
    }
    return out;
}

void KzItemTips::config_item_info(int item_id, std::optional<int> count) {
    const auto* row = propItem().get(item_id);
    if (!row) return;
    auto name = std::make_shared<KzLabelTTF>(title(item_id, count), "Arial", 26.0);
    // Anchored at its top centre, so the label hangs down from 12 points below the top edge.
    name->set_anchor_point(0.5, 1);
    name->set_color(KzColor::create(KzColor::TITLE));
    name->set_position(width_ / 2, height_ - 12);
    add_child(name, 2);
    // Continues below the label: 12 above it, its height, and a gap of 4. With the fallback height
    // of 26 that is -12 - 26 - 4 = -42.
    double offset = -12 - name->get_content_size().value_or(LegacySize{0, 26}).height - 4;
    offset = add_divider(offset);
    if (!row->Describe.empty())
        offset = add_wrapped(row->Describe, offset, width_ - 20, 20, {255, 255, 255}, 10);
    const auto attrs = attr_lines(item_id);
    if (!attrs.empty()) {
        offset = add_divider(offset);
        for (const auto& [label, value] : attrs)
            offset = add_pair(label, value, offset, 20, {120, 230, 120}, 10);
    }
    // A constant name that does not resolve becomes -1, so it can match only a row whose kind is
    // -1.
    const bool box = row->ItemKind1 == KzIdConst::resolve("IK1_OTHER").value_or(-1) &&
                     row->ItemKind2 == KzIdConst::resolve("IK2_TREASURE").value_or(-1);
    if (box && !row->contents.empty()) {
        offset = add_divider(offset);
        add_wrapped(KzBagTips::contents_text(*row), offset, width_ - 15, 20, {255, 255, 255}, 8);
    }
}

// The size is fixed before the text is known, so the caller has to choose one that fits the item.
std::shared_ptr<KzItemTips> KzItemTips::open(int item_id, std::optional<int> count, const LegacySize& size,
                                             const LegacyPoint& at) {
    auto tips = std::make_shared<KzItemTips>(size.width, size.height);
    tips->set_tips_position(at);
    tips->config_item_info(item_id, count);
    if (auto layers = kz_layer_mng()) layers->add_tips(tips);
    return tips;
}
