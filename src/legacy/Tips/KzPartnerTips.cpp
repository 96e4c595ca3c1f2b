#include "src/legacy/Tips/KzPartnerTips.hpp"

#include "src/legacy/Figure/KzItemTipsLinks.hpp"

KzPartnerTips::KzPartnerTips(double width, double height, int priority, int tips_type)
    : KzBagTips(width, height, priority), tips_type_(tips_type) {
    name_ = "KzPartnerTips";
}

void KzPartnerTips::config_partner_tips(int partner_id, const KzItemVoPtr& item) {
    item_ = item;
    partner_id_ = partner_id;
    config_item_info();
}

namespace {

// The character sheets' worn-item tips come from here, from the start of the program.
const bool installed = [] {
    KzItemTipsLinks::instance().make_partner_tips = [](const KzItemVoPtr& item, int partner_id,
                                                       const LegacyPoint& at,
                                                       bool other) -> std::shared_ptr<KzNode> {
        if (!item) return nullptr;
        auto tips = std::make_shared<KzPartnerTips>(
            KzPartnerTips::TIPS_PARTNER_WIDTH, KzPartnerTips::TIPS_PARTNER_HEIGHT, TOUCH_LAYER_TIPS,
            other ? KzPartnerTips::TIPS_PARTNER_TYPE_OTHER : KzPartnerTips::TIPS_PARTNER_TYPE_OWNER);
        tips->set_tips_position(at);
        tips->config_partner_tips(partner_id, item);
        return tips;
    };
    return true;
}();

}  // namespace
