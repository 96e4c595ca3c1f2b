// The bag-item tip: its buttons by item kind and stack, its size, placement and locked-cell
// texts, and that a button closes the tip before it acts.
#include <gtest/gtest.h>

#include "src/legacy/Data/KzIdConst.hpp"
#include "src/legacy/Data/prop_item.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Tips/KzBagTips.hpp"
#include "tests/legacy/hud/HudFixture.hpp"

namespace {

using Tips = HudFixture;

// Builds a stack of the named item. The cell has a default because the button, size and placement
// tests do not depend on it.
KzItemVoPtr item(const char* id, int count, int cell = 4) {
    propItem();  // its load files the item constants
    auto vo = std::make_shared<KzItemVo>();
    vo->id_ = static_cast<int>(*KzIdConst::resolve(id));
    vo->item_num_ = count;
    vo->index_ = cell;
    return vo;
}

// Keeps the captions in their order and drops the callbacks, so a comparison also checks the order
// of the buttons.
std::vector<std::string> names(const std::vector<KzBagTips::Action>& actions) {
    std::vector<std::string> out;
    for (const auto& a : actions) out.push_back(a.first);
    return out;
}

TEST_F(Tips, BagTipButtonsByItemKind) {
    using V = std::vector<std::string>;
    struct Case {
        const char* id;
        int count;
        V buttons;
    };
    // The yellow gem appears twice to show that merging depends on the stack: 2 are too few, 7 are
    // enough. The top gem lacks the button even with 9.
    const Case cases[] = {
        {"II_EQUIP_WEAPON_QINGFENG_01", 1, V{"装备", "出售"}},
        {"II_GIFT_FIRST_01", 1, V{"使用"}},
        {"II_YELLOWSTONE01", 2, V{"镶嵌", "出售"}},
        {"II_YELLOWSTONE01", 7, V{"镶嵌", "合成", "出售"}},
        {"II_YELLOWSTONE20", 9, V{"镶嵌", "出售"}},  // the family's top gem merges into nothing
        {"II_WEAPONFUSHI", 5, V{"出售"}},
        {"II_MONEY_SILVER_1", 1, V{}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(names(KzBagTips::bag_actions(item(c.id, c.count), 1)), c.buttons) << c.id;
    auto none = std::make_shared<KzItemVo>();
    // An id that comes from no constant must give an empty list instead of failing.
    none->id_ = 987654;
    EXPECT_TRUE(KzBagTips::bag_actions(none, 1).empty());
}

TEST_F(Tips, SizesPlacementAndLockedCells) {
    const auto equip = item("II_EQUIP_WEAPON_QINGFENG_01", 1);
    EXPECT_EQ(KzBagTips::get_width_height(equip->id_), (LegacySize{400, 490}));
    EXPECT_EQ(KzBagTips::get_width_height(item("II_YELLOWSTONE01", 1)->id_), (LegacySize{400, 390}));
    KzBagTips tips(400, 390);
    tips.set_tips_position({500, 400});
    // x is 500 - 400 = 100, and y is 400 - 390 + 37 = 47.
    EXPECT_EQ(tips.get_point_position(), (LegacyPoint{100, 47}));
    struct Case {
        int cell;
        const char* text;
    };
    // The cells from 31 to 100 have a text. 31 and 35 share one and 36 starts the next; 30 and
    // 101, just outside, give a single space, not an empty string.
    for (const auto& c :
         {Case{30, " "}, Case{31, "等级达到50级或者VIP1开启"}, Case{35, "等级达到50级或者VIP1开启"},
          Case{36, "等级达到60级或者VIP2开启"}, Case{50, "等级达到100级或者VIP4开启"},
          Case{100, "等级达到200级或者VIP15开启"}, Case{101, " "}})
        EXPECT_EQ(KzBagTips::open_desc(c.cell), c.text) << c.cell;
}

TEST_F(Tips, ABagTipButtonClosesTheTipThenActs) {
    enter_town();
    auto node = KzBagTips::make_bag_tips(item("II_YELLOWSTONE01", 7), 1, {700, 500});
    auto tips = std::dynamic_pointer_cast<KzBagTips>(node);
    ASSERT_TRUE(tips) << "the growth screens get the town interface's bag tip";
    // Making the tip does not show it; add_tips() gives it the parent checked below.
    layers->add_tips(tips);
    // Seven gems bring 镶嵌, 合成 and 出售 in this order, so index 1 below is the merge button.
    ASSERT_EQ(tips->buttons_.size(), 3u);
    EXPECT_TRUE(tips->get_parent());
    // Read before the tap, while the button still hangs in the scene.
    const auto at = tips->buttons_[1]->convert_to_world_space({0, 0}).value();
    tap(at.x, at.y);  // 合成: the tip goes, the question comes
    EXPECT_FALSE(tips->get_parent());
}

}  // namespace
