#pragma once
// The item tip windows the character sheets, the bag and the forge open. The town interface
// owns the full tips (with their actions per item kind) and puts its makers in these slots;
// a slot it leaves empty is served by KzGrowthTips, a plain tip with the item's name, its
// description and the one action the sheet itself needs (equip, or inlay for a gem).
//
// Every maker answers a tip window placed with its top-right corner at the point given (a
// world point beside the icon tapped); the caller shows it with add_tips of KzLayerMng.
#include <functional>
#include <memory>

#include "src/legacy/Figure/KzItemVo.hpp"
#include "src/legacy/LegacyRecords.hpp"

class KzNode;

struct KzItemTipsLinks {
    static KzItemTipsLinks& instance();
    void reset() { *this = KzItemTipsLinks{}; }

    // The bag tip of a bag record, its actions for the partner.
    std::function<std::shared_ptr<KzNode>(const KzItemVoPtr& item, int partner_id, const LegacyPoint& at)>
        make_bag_tips;
    // The read-only tip of a worn record; `other` for another player's item.
    std::function<std::shared_ptr<KzNode>(const KzItemVoPtr& item, int partner_id, const LegacyPoint& at,
                                          bool other)>
        make_partner_tips;
    // The unlock condition of a locked bag cell.
    std::function<std::shared_ptr<KzNode>(int cell, const LegacyPoint& at)> make_lock_tips;
    // The plain details of an item id (a gem in a hole), without actions.
    std::function<std::shared_ptr<KzNode>(int item_id, const LegacyPoint& at)> make_item_info_tips;

    // The makers above, or KzGrowthTips where a slot is empty.
    static std::shared_ptr<KzNode> bag_tips(const KzItemVoPtr& item, int partner_id, const LegacyPoint& at);
    static std::shared_ptr<KzNode> partner_tips(const KzItemVoPtr& item, int partner_id,
                                                const LegacyPoint& at, bool other);
    static std::shared_ptr<KzNode> lock_tips(int cell, const LegacyPoint& at);
    static std::shared_ptr<KzNode> item_info_tips(int item_id, const LegacyPoint& at);
    // Shows the tip in the tip layer's first slot (nothing without a tip layer).
    static void show(const std::shared_ptr<KzNode>& tips);
};
