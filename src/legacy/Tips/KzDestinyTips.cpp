/*
 * Shows a fate orb's tip, built from the orb's table row plus its own level and experience. The
 * row's Color splits the content: above 0 the orb has a level and a level attribute, otherwise
 * only the experience it gives is listed. The label and value pairs are produced apart from the
 * drawing, which stacks them by passing a running offset from one line to the next.
 */
#include "src/legacy/Tips/KzDestinyTips.hpp"

#include "src/legacy/Common/KzAttrCode.hpp"
#include "src/legacy/Common/KzColor.hpp"
#include "src/legacy/Data/prop_item.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Tips/KzBagTips.hpp"

namespace {
const LegacyColor kGrey{128, 128, 128};
}  // namespace

KzDestinyTips::KzDestinyTips(double width, double height, int priority)
    : KzTipsView(width, height, priority) {
    name_ = "KzDestinyTips";
    config_tips();
}

void KzDestinyTips::set_tips_position(const LegacyPoint& pos) {
    place_beside(pos);
}

std::vector<std::pair<std::string, std::string>> KzDestinyTips::lines(const KzDestinyOrb& orb) {
    std::vector<std::pair<std::string, std::string>> out;
    if (!orb.row) return out;
    const auto& prop = *orb.row;
    if (prop.Color > 0) {
        out.emplace_back("等级:  ", std::to_string(orb.level));
        out.emplace_back("经验: ", std::to_string(orb.exp) + "/" + destiny_up_exp_text(prop, orb.level));
        // Levels count from 1 and DestParam from 0, so level 3 reads DestParam[2]. A level of 0 or
        // one past the table adds no attribute line instead of reading outside it.
        if (orb.level >= 1 && orb.level <= static_cast<int64_t>(prop.DestParam.size())) {
            const auto& bonus = prop.DestParam[static_cast<size_t>(orb.level - 1)];
            out.emplace_back(KzAttrCode::display_name(bonus.attr) + ": ",
                             KzBagTips::attr_value_text(bonus.attr, bonus.amount));
        }
    } else {
        out.emplace_back("经验: ", "+" + std::to_string(prop.SelfExp));
    }
    return out;
}

void KzDestinyTips::config_destiny_tips(const KzDestinyOrb& orb) {
    // Without a row nothing is drawn, yet open still returns the tip and hands it to the layer.
    if (!orb.row) return;
    double offset = add_text(orb.row->Name, -15, 25, KzColor::create(KzColor::TITLE));
    for (const auto& [label, value] : lines(orb)) offset = add_pair(label, value, offset);
    if (orb.row->Color == 0) {
        // The description comes from the item table, looked up with the orb row's ID; no item row
        // or an empty text leaves it out.
        const auto* item = propItem().get(orb.row->ID);
        if (item && !item->Describe.empty()) add_wrapped(item->Describe, offset, width_ - 30, 20, kGrey);
    }
}

std::shared_ptr<KzDestinyTips> KzDestinyTips::open(const KzDestinyOrb& orb, const LegacyPoint& at) {
    auto tips = std::make_shared<KzDestinyTips>(TIPS_DESTINY_WIDTH, TIPS_DESTINY_HEIGHT);
    tips->set_tips_position(at);
    tips->config_destiny_tips(orb);
    if (auto layers = kz_layer_mng()) layers->add_tips(tips);
    return tips;
}
