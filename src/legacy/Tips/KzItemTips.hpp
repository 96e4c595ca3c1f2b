#pragma once
// The plain tip of an item id, for reward and content previews: the name (with " x<count>"
// when a count is given), the description, the item's own attribute values and a box's
// contents. Placed with its top-right corner at the point given; its callers give the size.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "src/legacy/Misc/KzTipsView.hpp"

class KzItemTips : public KzTipsView {
public:
    KzItemTips(double width, double height, int priority = TOUCH_LAYER_TIPS);

    void config_item_info(int item_id, std::optional<int> count = std::nullopt);

    // The name line: the item's name, " x" and the count when one is given.
    static std::string title(int item_id, std::optional<int> count);
    // One "<attribute>: " and "+<value>" per bonus of the item (no "%" for any attribute); none
    // when the first bonus is empty.
    static std::vector<std::pair<std::string, std::string>> attr_lines(int item_id);

    // A reward preview's tap: the tip of that size at the point, shown in the tip layer.
    static std::shared_ptr<KzItemTips> open(int item_id, std::optional<int> count, const LegacySize& size,
                                            const LegacyPoint& at);
};
