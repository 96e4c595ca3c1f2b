#pragma once
// A plain item tip: a framed panel with the item's name and description, and below them a row
// of action buttons, each of which closes the tip before it acts. It claims the touches that
// begin inside it. It stands in for the town interface's tips where those are not given
// (KzItemTipsLinks).
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "src/legacy/Figure/KzItemVo.hpp"
#include "src/legacy/Layer/KzLayer.hpp"

class KzGrowthTips : public KzLayer {
public:
    static constexpr double WIDTH = 300;
    static constexpr double HEIGHT = 220;
    using Action = std::pair<std::string, std::function<void()>>;

    // The panel's top-right corner at the point.
    KzGrowthTips(const std::string& title, const std::string& text, std::vector<Action> actions,
                 const LegacyPoint& top_right);

    // The bag tip: "装备" for equipment, "镶嵌" for a gem (opens the forge on the gem's slot
    // and its inlay page).
    static std::shared_ptr<KzGrowthTips> for_bag_item(const KzItemVoPtr& item, int partner_id,
                                                      const LegacyPoint& at);
    // Name, description and, for equipment, its strengthen and engrave levels.
    static std::shared_ptr<KzGrowthTips> for_item(int item_id, const KzItemVo* record, const LegacyPoint& at);
    // The condition that unlocks a bag cell.
    static std::string open_desc(int cell);

    bool on_touch(const std::string& phase, double x, double y);
    void close();
};
