#pragma once
// The tip of an item a partner wears: the bag tip's item block (name, description, the
// equipment's levels, attributes, jobs, gems and engraving, the price) without any button.
// Another player's partner gets the same content.
#include "src/legacy/Tips/KzBagTips.hpp"

class KzPartnerTips : public KzBagTips {
public:
    static constexpr double TIPS_PARTNER_WIDTH = 400;
    static constexpr double TIPS_PARTNER_HEIGHT = 420;
    static constexpr int TIPS_PARTNER_TYPE_OWNER = 1;
    static constexpr int TIPS_PARTNER_TYPE_OTHER = 2;

    KzPartnerTips(double width, double height, int priority = TOUCH_LAYER_TIPS,
                  int tips_type = TIPS_PARTNER_TYPE_OWNER);

    // The read-only tip of a worn record placed as make_bag_tips places it; `other` for
    // another player's item. nullptr without a record.
    static std::shared_ptr<KzPartnerTips> make_partner_tips(const KzItemVoPtr& item, int partner_id,
                                                            const LegacyPoint& at, bool other);

    void config_partner_tips(int partner_id, const KzItemVoPtr& item);

    int tips_type_;
};
