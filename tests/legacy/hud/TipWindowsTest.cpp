// The tip windows beside the bag tip: what each shows for its record, the equipment and gem
// lines of the item block, the buttons of the chat card and the escort card, and that the
// chat line's touch and the character sheet's worn-item slot reach the real tips.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "src/legacy/Core/KzUpcall.hpp"
#include "src/legacy/Data/KzIdConst.hpp"
#include "src/legacy/Data/prop_destiny.hpp"
#include "src/legacy/Data/prop_item.hpp"
#include "src/legacy/Layer/KzLayerTips.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzTipsView.hpp"
#include "src/legacy/Tips/KzBagTips.hpp"
#include "src/legacy/Tips/KzChatTips.hpp"
#include "src/legacy/Tips/KzDestinyTips.hpp"
#include "src/legacy/Tips/KzItemTips.hpp"
#include "src/legacy/Tips/KzPVPTips.hpp"
#include "src/legacy/Tips/KzPartnerTips.hpp"
#include "src/legacy/Tips/KzQujingTips.hpp"
#include "src/legacy/Tips/KzVIPGiftTips.hpp"
#include "tests/legacy/hud/HudFixture.hpp"

namespace {

using TipWindows = HudFixture;
using Lines = std::vector<std::pair<std::string, std::string>>;

// The name has to be one the constants know, because the lookup's answer is dereferenced without a
// test.
int item_id(const char* id) {
    propItem();  // its load files the item constants
    return static_cast<int>(*KzIdConst::resolve(id));
}

// Builds one 青锋 weapon with two holes. A hole id of 0 stands for an empty hole, and a strengthen
// of 0 leaves the level field as the record was constructed, which lets the tests cover an item
// with no level set.
KzItemVoPtr equip(int strengthen, int hole1, int hole2) {
    auto vo = std::make_shared<KzItemVo>();
    vo->id_ = item_id("II_EQUIP_WEAPON_QINGFENG_01");
    vo->item_num_ = 1;
    if (strengthen) vo->strengthen_level_ = strengthen;
    vo->hole_list_.resize(2);
    vo->hole_list_[0].id_ = hole1;
    vo->hole_list_[1].id_ = hole2;
    return vo;
}

// Every text of the labels under the node, buttons' captions excluded.
std::multiset<std::string> captions(const KzNode& node) {
    // A multiset keeps repeated texts, so a count of 1 in the tests also proves that a text was
    // not drawn twice.
    std::multiset<std::string> out;
    for (const auto& [raw, child] : node.children()) {
        // Skipping here comes before the recursion below, so the button's whole subtree is left
        // out, including the label that carries its caption.
        if (std::dynamic_pointer_cast<KzButton>(child)) continue;
        if (auto label = std::dynamic_pointer_cast<KzLabelTTF>(child))
            if (auto text = label->get_string(); text && !text->empty()) out.insert(*text);
        // Labels are walked too, as they can have children of their own. The node passed in is not
        // looked at itself, just what hangs under it.
        for (const auto& t : captions(*child)) out.insert(t);
    }
    return out;
}

// Counts direct children alone, unlike captions(), which goes down the whole tree. A button nested
// in another node would not be counted.
size_t buttons(const KzNode& node) {
    size_t n = 0;
    for (const auto& [raw, child] : node.children())
        n += std::dynamic_pointer_cast<KzButton>(child) != nullptr;
    return n;
}

// Checks the static line builders first, which need just the record, and then the drawn block,
// which has to show the same values.
TEST_F(TipWindows, EquipmentLinesAtTheStrengthenLevelAndItsGems) {
    // 青锋 raises 技攻 from 36 by 8 a level above its tier's first (1).
    struct Case {
        int strengthen;
        const char* value;
    };
    // The value is 36 + 8 * (level - 1): level 5 gives 36 + 32 = 68 and level 20 gives 36 + 152 =
    // 188. An unset level counts as level 1, so both give 36.
    for (const auto& c : {Case{0, "+36"}, Case{1, "+36"}, Case{5, "+68"}, Case{20, "+188"}}) {
        const auto lines = KzBagTips::equip_attr_lines(*equip(c.strengthen, 0, 0));
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0], (KzBagTips::AttrLine{"技攻: ", c.value})) << c.strengthen;
    }
    const int yellow = item_id("II_YELLOWSTONE01"), orange = item_id("II_ORANGESTONE01");
    // Empty holes are left out of the list instead of appearing as 0, and the remaining gems keep
    // the order of their holes.
    EXPECT_EQ(KzBagTips::inlaid_gems(*equip(1, 0, orange)), std::vector<int>{orange});
    EXPECT_EQ(KzBagTips::inlaid_gems(*equip(1, yellow, orange)), (std::vector<int>{yellow, orange}));
    EXPECT_TRUE(KzBagTips::inlaid_gems(*equip(1, 0, 0)).empty());
    // A gem's own values; critical damage in percent.
    using AttrLines = std::vector<KzBagTips::AttrLine>;
    // The flag decides the form of the name: with false it comes bare, with true it ends in a
    // colon and a space. The bare form is the one the drawn block below shows for its gem.
    EXPECT_EQ(KzBagTips::stone_attr_lines(*propItem().get(orange), false), (AttrLines{{"暴伤", "+2%"}}));
    EXPECT_EQ(KzBagTips::stone_attr_lines(*propItem().get(yellow), true), (AttrLines{{"普攻: ", "+75"}}));

    // The block as drawn: the level on the name line, the strengthened value, the gem in the
    // first column with its attribute, and the empty-hole line only without gems.
    KzBagTips with_gem(400, 490);
    // The record must be in place before config_item_info(), which takes no argument and draws
    // from item_.
    with_gem.item_ = equip(5, 0, orange);
    with_gem.config_item_info();
    // Texts are matched whole, so "5级" is not satisfied by a longer text that contains it, and the
    // trailing spaces in the expected texts matter.
    const auto shown = captions(with_gem);
    for (const char* text :
         {"青锋11阶", "5级", "技攻: ", "+68", "1级橙宝石", "暴伤", "+2%", "不限 ", "出售价格: "})
        EXPECT_EQ(shown.count(text), 1u) << text;
    EXPECT_EQ(shown.count("无镶嵌宝石 "), 0u);
    EXPECT_EQ(shown.count("+36"), 0u) << "the item's own number is not shown for equipment";
    KzBagTips bare(400, 490);
    // With no level set and both holes empty, the block still draws "1级" and adds the empty-hole
    // line.
    bare.item_ = equip(0, 0, 0);
    bare.config_item_info();
    EXPECT_EQ(captions(bare).count("无镶嵌宝石 "), 1u);
    EXPECT_EQ(captions(bare).count("1级"), 1u);
}

// Both values of the flag must give the same size, place and text and differ in tips_type_ alone.
TEST_F(TipWindows, TheWornItemSlotGetsThePartnerTipWithoutButtons) {
    for (bool other : {false, true}) {
        auto node = KzPartnerTips::make_partner_tips(equip(3, 0, 0), OWN_PLAYER, {700, 500}, other);
        // The maker hands back a plain node, so the cast also proves which kind of tip was built.
        auto tips = std::dynamic_pointer_cast<KzPartnerTips>(node);
        ASSERT_TRUE(tips);
        EXPECT_EQ(tips->tips_type_,
                  other ? KzPartnerTips::TIPS_PARTNER_TYPE_OTHER : KzPartnerTips::TIPS_PARTNER_TYPE_OWNER);
        EXPECT_EQ(tips->get_content_size(), (LegacySize{400, 420}));
        // The given point is the tip's right edge: x is 700 - 400 = 300. In height it is 500 - 420
        // + 37 = 117, the same 37 that the bag tip's placement has in TipsTest.cpp.
        EXPECT_EQ(tips->get_point_position(), (LegacyPoint{300, 117}));
        EXPECT_EQ(buttons(*tips), 0u);
        // Level 3 is two steps above the first: 36 + 2 * 8 = 52.
        EXPECT_EQ(captions(*tips).count("+52"), 1u) << "技攻 at strengthen level 3";
    }
}

// The sender decides the card: the player's own message gives an empty one, a GM's gives the texts
// without buttons, and another player's gives texts and two buttons. A rank of 12 adds a label and
// a value, which takes 3 texts to 5.
TEST_F(TipWindows, ChatCardBySender) {
    struct Case {
        bool owner, gm;
        int rank;
        size_t texts, buttons;
    };
    for (const auto& c : {Case{true, false, 5, 0, 0}, Case{false, true, 0, 3, 0}, Case{false, false, 0, 3, 2},
                          Case{false, false, 12, 5, 2}}) {
        KzChatMsgModel m;
        m.player_id_ = 42;
        m.player_name_ = "紫霞";
        m.level_ = 33;
        m.ath_rank_ = c.rank;
        m.is_owner_ = c.owner;
        m.is_gm_ = c.gm;
        // The player's own message still yields a tip object, so the result can be dereferenced in
        // that case as well.
        auto tips = KzChatTips::make_chat_tips(m, {400, 400});
        const auto shown = captions(*tips);
        EXPECT_EQ(shown.size(), c.texts) << c.owner << c.gm << c.rank;  // name, label and value per line
        EXPECT_EQ(buttons(*tips), c.buttons);
        if (c.texts) EXPECT_EQ(shown.count("33"), 1u);
        // The owner's rank of 5 adds nothing, because the card of an own message stays empty
        // whatever the rank.
        EXPECT_EQ(shown.count("12"), c.rank == 12 ? 1u : 0u);
    }
}

// Follows the whole path: the touch test on the line, the maker the HUD installed, the tips layer
// holding the card, then a tap on the card's button reaching the hook.
TEST_F(TipWindows, AChatLineTouchOpensTheSenderCardAndItsButtonsAct) {
    // Entering the town has to come first, as it puts the maker in place that the chat line uses
    // to open its card.
    enter_town();
    ASSERT_TRUE(KzUpcall<KzChatCardMaker>::get()) << "the HUD installs the chat card's maker";
    auto m = std::make_shared<KzChatMsgModel>();
    m->player_id_ = 42;
    m->player_name_ = "紫霞";
    auto line = std::make_shared<KzChatText>(m);
    line->set_position(300, 300);
    scene->add_child(line, SHOW_LAYER_VIEW);
    driver.step();
    // The call matters for its side effect: a hit on the line opens the card, so the answer is not
    // looked at.
    line->is_in_pos(330, 310);  // beside the bubble, by the name
    auto card = std::dynamic_pointer_cast<KzChatTips>(layers->layer_tips_->current_tips_);
    ASSERT_TRUE(card);
    std::vector<std::string> friends;
    // The hook is shared state that outlives this test and the lambda refers to the local list, so
    // it is emptied again right after the tap.
    KzChatTips::open_add_friend() = [&](const std::string& name) { friends.push_back(name); };
    // The position is read while the card is still up, since the tap takes the card off the layer.
    const auto at = card->addfriend_btn_->convert_to_world_space({0, 0}).value();
    tap(at.x, at.y);
    KzChatTips::open_add_friend() = nullptr;
    EXPECT_EQ(friends, std::vector<std::string>{"紫霞"});
    EXPECT_FALSE(layers->layer_tips_->current_tips_) << "the button closes the card";
}

TEST_F(TipWindows, GiftTitlesAndTheCrossServerRules) {
    // Level 0 is the first-recharge gift and has a title of its own; other levels put their number
    // into the VIP title.
    EXPECT_EQ(KzVIPGiftTips::title(0), "首充奖励");
    EXPECT_EQ(KzVIPGiftTips::title(3), "VIP 3 奖励");
    KzVIPGiftTips gift(400, 300);
    gift.config_vip_gift();
    // Called without a level, the window takes the title of level 0. Comparing the whole set shows
    // that it draws no other text outside its buttons.
    EXPECT_EQ(captions(gift), std::multiset<std::string>{"首充奖励"});

    enter_town();
    // open() puts the window into the tips layer by itself, so no add_tips() follows.
    auto rules = KzPVPTips::open();
    EXPECT_EQ(layers->layer_tips_->current_tips_, rules);
    EXPECT_EQ(rules->get_point_position(), (LegacyPoint{180, 92})) << "centred across the screen";
    // Asserted, not just expected, because the loop below indexes five lines.
    ASSERT_EQ(rules->lines_.size(), 5u);
    // The lines go down in steps of 80 from 400 for the first to 80 for the fifth.
    for (size_t n = 0; n < 5; ++n)
        EXPECT_DOUBLE_EQ(rules->lines_[n]->get_point_positionY(), 480 - 80.0 * (n + 1)) << n;
    EXPECT_EQ(captions(*rules).count("跨服玩法"), 1u);
}

TEST_F(TipWindows, FateOrbLines) {
    const auto* sun = propDestiny().get(*KzIdConst::resolve("II_DI_01"));
    const auto* exp_orb = propDestiny().get(*KzIdConst::resolve("II_DI_51"));
    // Both rows are dereferenced below, so a missing one has to end the test here.
    ASSERT_TRUE(sun && exp_orb);
    struct Case {
        const KzPropDestinyRow* row;
        int level, exp;
        Lines lines;
    };
    const Case cases[] = {
        {sun, 3, 120, {{"等级:  ", "3"}, {"经验: ", "120/960"}, {"生命上限: ", "+3000"}}},
        {sun, 10, 5, {{"等级:  ", "10"}, {"经验: ", "5/???"}, {"生命上限: ", "+10000"}}},
        {exp_orb, 1, 0, {{"经验: ", "+100"}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KzDestinyTips::lines({c.row, c.level, c.exp}), c.lines) << c.row->Name << c.level;
    KzDestinyTips tips(250, 200);
    tips.config_destiny_tips({exp_orb, 1, 0});
    // The expected description comes from the item table, under the same id as the orb's own row.
    EXPECT_EQ(captions(tips).count(propItem().get(exp_orb->ID)->Describe), 1u) << "its description in grey";
}

TEST_F(TipWindows, PlainItemTip) {
    const int yellow = item_id("II_YELLOWSTONE01"), gift = item_id("II_GIFT_FIRST_01");
    // A count of 0 is still written as "x0"; just a missing count leaves the suffix out.
    EXPECT_EQ(KzItemTips::title(yellow, 0), "1级黄宝石 x0");
    EXPECT_EQ(KzItemTips::title(yellow, std::nullopt), "1级黄宝石");
    EXPECT_EQ(KzItemTips::attr_lines(yellow), (Lines{{"普攻: ", "+75"}}));
    // This plain tip writes the bare number, while the bag tip's stone_attr_lines() writes "+2%"
    // for the same gem.
    EXPECT_EQ(KzItemTips::attr_lines(item_id("II_ORANGESTONE01")), (Lines{{"暴伤: ", "+2"}})) << "no %";
    EXPECT_TRUE(KzItemTips::attr_lines(gift).empty()) << "a box's first entry is empty";
    KzItemTips box(260, 300);
    box.set_tips_position({500, 500});
    // Here the corner is exact: 500 - 260 = 240 and 500 - 300 = 200, without the 37 points the bag
    // tip adds.
    EXPECT_EQ(box.get_point_position(), (LegacyPoint{240, 200})) << "its top-right corner at the point";
    box.config_item_info(gift, 1);
    const auto shown = captions(box);
    EXPECT_EQ(shown.count("首充礼包 x1"), 1u);
    // Compares just the start of the text, since the list of contents goes on after the first gem.
    EXPECT_EQ(std::count_if(shown.begin(), shown.end(),
                            [](const std::string& t) { return t.rfind("包含: 1级黄宝石x5、", 0) == 0; }),
              1);
}

// The text rules are checked first with a fixed time, then the card's button in the town.
TEST_F(TipWindows, EscortCard) {
    // The income depends on the escort's level against the player's, so the player's level is
    // pinned between the 45 and the 30 used below.
    own->level_ = 40;
    KzQujingTips::Escort other{99, 1, "八戒", 45, 4, 5000, 0, 1000, 1000};
    // An escort lasts 15 minutes, or 900 seconds. At 870 seconds after the start 30 remain; one
    // second past the end the text stays at zero instead of going negative.
    const int64_t now = 1000 + 14 * 60 + 30;
    EXPECT_EQ(KzQujingTips::remaining_text(1000, now), "0分30秒");
    EXPECT_EQ(KzQujingTips::remaining_text(1000, 1000), "15分0秒");
    EXPECT_EQ(KzQujingTips::remaining_text(1000, 1000 + 901), "0分0秒");
    // An escort of level 45 against the player's 40 yields 15 percent of its money: 1000 gives
    // 150. At level 30 the share falls to 10 percent, so 1000 gives 100 and 1005 gives 100.5.
    EXPECT_EQ(KzQujingTips::lines(other, now), (Lines{{"职业: ", "妖猴"},
                                                      {"战斗力: ", "5000"},
                                                      {"被打劫次数: ", "0/1"},
                                                      {"可获得收益: ", "150"},
                                                      {"剩余时间: ", "0分30秒"}}));
    other.level_ = 30;
    EXPECT_EQ(KzQujingTips::lines(other, now)[3].second, "100") << "below the player's level";
    other.money_ = 1005;
    EXPECT_EQ(KzQujingTips::lines(other, now)[3].second, "100.5") << "fractions shown";
    // The copy keeps level 30 and money 1005, so the changed player id alone brings the full
    // amount instead of a tenth.
    auto mine = other;
    mine.pid_ = OWN_PLAYER;
    EXPECT_EQ(KzQujingTips::lines(mine, now)[3].second, "1005") << "the own escort's money";

    enter_town();
    auto card = std::make_shared<KzQujingTips>(250, 280);
    card->set_tips_position({600, 400});
    card->config_qujing_tips(other, now);
    layers->add_tips(card);
    driver.step();
    std::vector<int64_t> robbed;
    // The hook receives the escort's player id. It refers to the local list and is therefore
    // cleared after the tap.
    KzQujingTips::sent_qujing_dajie() = [&](int64_t pid) { robbed.push_back(pid); };
    const auto at = card->dajie_btn_->convert_to_world_space({0, 0}).value();
    tap(at.x, at.y);
    KzQujingTips::sent_qujing_dajie() = nullptr;
    EXPECT_EQ(robbed, std::vector<int64_t>{99});
    EXPECT_FALSE(layers->layer_tips_->current_tips_);
}

// A tip takes the touches on its drawn box and no others: each tap goes through the engine's
// touch dispatch to a fresh tip whose top-right corner stands at (600, 400).
TEST_F(TipWindows, ATipKeepsTheTouchesOnItsDrawnBoxAndClosesOnTheRest) {
    enter_town();
    struct Case {
        double x, y;
        bool stays;
        const char* where;
    };
    // The box: [350..600] x [120..400].
    for (const auto& c :
         {Case{355, 125, true, "inside the lower-left margin"}, Case{475, 260, true, "the middle"},
          Case{595, 395, true, "inside the top-right margin"}, Case{345, 260, false, "just left of it"},
          Case{475, 115, false, "just below it"}, Case{640, 440, false, "40 points right of and above it"},
          Case{610, 260, false, "just right of it"}}) {
        // A tip is built anew for each case because a tap outside closes it. The box follows from
        // the corner: 600 - 250 = 350 and 400 - 280 = 120.
        auto tip = std::make_shared<KzTipsView>(250, 280);
        tip->set_tips_position({600, 400});
        layers->add_tips(tip);
        driver.step();
        // Without this check a tip that never opened would pass as one that the tap had closed.
        ASSERT_EQ(layers->layer_tips_->current_tips_, tip);
        tap(c.x, c.y);
        EXPECT_EQ(layers->layer_tips_->current_tips_ == tip, c.stays) << c.where;
        // The tip's own hit test must agree with what the dispatch did. The local pointer keeps
        // the tip alive after the layer has let it go.
        EXPECT_EQ(tip->is_in_pos(c.x, c.y), c.stays) << c.where;
        // Clears a tip that stayed open, so the next case starts with an empty layer.
        layers->layer_tips_->remove_tips();
    }
}

}  // namespace
