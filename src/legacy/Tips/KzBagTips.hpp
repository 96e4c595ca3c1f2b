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

#include "src/legacy/Data/prop_item.hpp"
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

    // The tips the character sheets, the bag and the forge open, each placed with its
    // top-right corner at the point given (a world point beside the icon tapped); the caller
    // shows it with add_tips of KzLayerMng.
    // The bag tip of a bag record, its actions for the partner; nullptr without a record.
    static std::shared_ptr<KzBagTips> make_bag_tips(const KzItemVoPtr& item, int partner_id,
                                                    const LegacyPoint& at);
    // The unlock condition of a locked bag cell.
    static std::shared_ptr<KzBagTips> make_lock_tips(int cell, const LegacyPoint& at);
    // The plain details of an item id (a gem in a hole), without actions.
    static std::shared_ptr<KzBagTips> make_item_info_tips(int item_id, const LegacyPoint& at);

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

    // The sections of the item block. Each starts at the offset below the top edge (negative)
    // and answers the offset below what it added; one that does not apply adds nothing.
    double config_desc(double offset);
    double config_quip_effect(double offset);
    double config_stone_effect(double offset);
    double config_price(double offset);

    // One attribute line: its name and "+value" ("%" for CRITICAL_ATK).
    struct AttrLine {
        std::string name;
        std::string value;
        bool operator==(const AttrLine&) const = default;
    };
    // Equipment: one line per bonus at the item's strengthen level (1 when it has none), the
    // value read from its strengthening row.
    static std::vector<AttrLine> equip_attr_lines(const KzItemVo& item);
    // A gem: one line per bonus with the gem's own value; names end in ": " when `colon`.
    static std::vector<AttrLine> stone_attr_lines(const KzPropItemRow& row, bool colon);
    // The ids of the gems in the holes, empty holes skipped.
    static std::vector<int> inlaid_gems(const KzItemVo& item);
    // "包含:" and " <name>x<count>、" per content item of a box.
    static std::string contents_text(const KzPropItemRow& row);
    static std::string attr_value_text(uint16_t code, double value);

    KzItemVoPtr item_;
    int partner_id_ = 0;
    std::vector<std::shared_ptr<KzButton>> buttons_;
};
