#pragma once
// The bag-item tip: the detail block of one item (name, description, the equipment's levels,
// jobs, gems and engraving, a gem's uses, the price, a treasure's contents) with a row of
// action buttons by the item's kind (装备, 使用, 镶嵌, 合成, 出售), each of which closes the tip
// first; and the short unlock text of a locked bag cell.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "src/legacy/Figure/KzItemVo.hpp"
#include "src/legacy/Misc/KzTipsView.hpp"

class KzBagTips : public KzTipsView {
public:
    static constexpr double TIPS_BAG_WIDTH = 400;
    static constexpr double TIPS_BAG_HEIGHT = 390;
    static constexpr double TIPS_EQUIP_WIDTH = 400;
    static constexpr double TIPS_EQUIP_HEIGHT = 490;

    using Action = std::pair<std::string, std::function<void()>>;

    KzBagTips(double width, double height, int priority = TOUCH_LAYER_TIPS);

    // 400 x 490 for equipment, else 400 x 390 (also for an id without a row).
    static LegacySize get_width_height(int item_id);
    // The action buttons of a bag item, in their order; none for an id without a row.
    static std::vector<Action> bag_actions(const KzItemVoPtr& item, int partner_id);
    // The unlock text of a locked bag cell.
    static std::string open_desc(int cell);

    // The top-right corner 37 points above the point.
    void set_tips_position(const LegacyPoint& pos) override;
    void config_bag_tips(const KzItemVoPtr& item, int partner_id);
    void config_item_info();
    void config_open_desc(int cell);

    KzItemVoPtr item_;
    int partner_id_ = 0;
    std::vector<std::shared_ptr<KzButton>> buttons_;

protected:
    // A line of text at the offset below the top edge; answers the offset below it.
    double add_line(const std::string& text, double offset, double size = 20,
                    const LegacyColor& color = {255, 255, 255}, double x = 20);
};
