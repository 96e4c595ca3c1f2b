/*
 * Reuses the bag tip's item block for an item worn by a partner. The maker refuses a missing
 * record, then constructs, places and fills the tip; showing it is left to the caller.
 */
#include "src/legacy/Tips/KzPartnerTips.hpp"

KzPartnerTips::KzPartnerTips(double width, double height, int priority, int tips_type)
    : KzBagTips(width, height, priority), tips_type_(tips_type) {
    name_ = "KzPartnerTips";
}

void KzPartnerTips::config_partner_tips(int partner_id, const KzItemVoPtr& item) {
    // config_item_info takes no arguments, so the record and partner have to be in the members
    // before it runs.
    item_ = item;
    partner_id_ = partner_id;
    config_item_info();
}

std::shared_ptr<KzPartnerTips> KzPartnerTips::make_partner_tips(const KzItemVoPtr& item, int partner_id,
                                                                const LegacyPoint& at, bool other) {
    if (!item) return nullptr;
    auto tips = std::make_shared<KzPartnerTips>(TIPS_PARTNER_WIDTH, TIPS_PARTNER_HEIGHT, TOUCH_LAYER_TIPS,
                                                other ? TIPS_PARTNER_TYPE_OTHER : TIPS_PARTNER_TYPE_OWNER);
    tips->set_tips_position(at);
    tips->config_partner_tips(partner_id, item);
    return tips;
}
