// The forge: its answers change the worn records in place, the per-button rules tell where
// work is waiting, and the window's three pages show and send what the server expects.
#include "platform/engine/base/Log.hpp"
#include "src/legacy/Data/prop_strengthen.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Network/KzNetHandler.hpp"
#include "src/legacy/NewGuide/KzGuideLayer.hpp"
#include "src/legacy/NewGuide/KzNewGuideController.hpp"
#include "src/legacy/NewGuide/prop_system_open.hpp"
#include "src/legacy/Stove/KzEngraveView.hpp"
#include "src/legacy/Stove/KzEquipButton.hpp"
#include "src/legacy/Stove/KzInlayView.hpp"
#include "src/legacy/Stove/KzStoveStrengthenView.hpp"
#include "src/legacy/Stove/KzStoveView.hpp"
#include "tests/legacy/growth/GrowthFixture.hpp"

namespace growth_test {
namespace {

std::string text_of(const std::shared_ptr<KzLabelTTF>& label) {
    return label ? label->get_string().value_or("") : "";
}

class Forge : public GrowthTest {
protected:
    void SetUp() override {
        GrowthTest::SetUp();
        weapon = record(item_id("II_EQUIP_WEAPON_QINGFENG_06"), 3, 1, true, 5);
        main->equip_list_[3] = weapon;
    }
    void strengthen_answer(int slot, int id, int level) {
        deliver(*stove, &KzStoveController::on_strengthen, ST_STRENGTHEN_INFO, [&](korin::Packet& p) {
            p.writeUint(static_cast<uint32_t>(slot));
            p.writeUint(static_cast<uint32_t>(id));
            p.writeUint(static_cast<uint32_t>(level));
        });
    }
    // Hole records of the slot: (status, current count, gem) for holes 1 and 2.
    void inlay_info(int slot, std::array<std::array<int, 3>, 2> holes) {
        deliver(*stove, &KzStoveController::on_inlay_info, ST_INLAY_INFO, [&](korin::Packet& p) {
            p.writeUint(PARTNER);
            p.writeUbyte(1);
            p.writeUint(static_cast<uint32_t>(slot));
            for (const auto& h : holes) {
                p.writeUbyte(static_cast<uint8_t>(h[0]));
                p.writeUint(static_cast<uint32_t>(h[1]));
                p.writeUint(static_cast<uint32_t>(h[2]));
                p.writeUbyte(static_cast<uint8_t>(h[2] % 1000));
            }
        });
    }
    KzItemVoPtr weapon;
};

TEST_F(Forge, AStrengthenStepIsAllowedAboveTheLevelWithSilverForItsCost) {
    const auto step = strengthen_step(propStrengthen(), weapon->id_, 5);
    ASSERT_TRUE(step);
    EXPECT_EQ(step->cost, 2500);
    struct Case {
        int level;
        int64_t silver;
        bool allowed;
    };
    const Case cases[] = {{6, 2500, true}, {5, 1000000, false}, {6, 2499, false}, {30, 2500, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        main->level_ = c.level;
        own->silver_ = c.silver;
        EXPECT_EQ(stove->can_strengthen_tbl()[0], c.allowed);  // forge button 1 is the weapon
        EXPECT_EQ(stove->has_equip_upgrade(), c.allowed);
    }
    // Nothing worn, or no main partner: all six false.
    main->equip_list_.clear();
    EXPECT_EQ(stove->can_strengthen_tbl(), KzStoveController::ButtonFlags{});
}

TEST_F(Forge, InlayAndEngraveFlagsFollowTheHoleRecordsAndTheStonesInTheBag) {
    EXPECT_FALSE(stove->has_equip_inlay());
    inlay_info(3, {{{2, 0, 11001}, {4, 1, 11001}}});
    EXPECT_FALSE(stove->has_equip_inlay());
    inlay_info(3, {{{2, 0, 11001}, {3, 3, 11001}}});
    EXPECT_TRUE(stove->can_inlay_tbl()[0]);
    EXPECT_EQ(kz_stove_mng()->inlay_info_list_[PARTNER][3][1].current_num, 3);

    EXPECT_FALSE(stove->has_equip_engrave());
    figure->get_bag_item_list()[8] = record(item_id("II_WEAPONFUSHI"), 8, 2);
    figure->get_bag_item_list()[9] = record(item_id("II_WEAPONFUSHI"), 9, 55);
    weapon->engrave_level_ = 50;  // whatever the level
    EXPECT_TRUE(stove->can_engrave_tbl()[0]);
    EXPECT_EQ(KzStoveController::get_engrave_amount(item_id("II_WEAPONFUSHI")), 57);
    EXPECT_FALSE(stove->can_engrave_tbl()[1]);  // the helmet's stones are not in the bag
}

TEST_F(Forge, AnswersChangeTheWornRecordInPlace) {
    int silver_calls = 0, silver_seen = 0;
    KzSession::get<KzDispacher>("KzDispacher")->registe_dispacher(KzAttrCode::SILVER, [&](int v) {
        ++silver_calls;
        silver_seen = v;
    });
    strengthen_answer(2, 1, 9);  // an empty slot: nothing, and no silver callback
    EXPECT_EQ(silver_calls, 0);
    strengthen_answer(3, weapon->id_ + 1000, 21);
    EXPECT_EQ(weapon->id_, item_id("II_EQUIP_WEAPON_QINGFENG_06") + 1000);
    EXPECT_EQ(weapon->strengthen_level_, 21);
    EXPECT_EQ(silver_calls, 1);
    EXPECT_EQ(silver_seen, 100000);

    deliver(*stove, &KzStoveController::on_inlay, ST_INLAY, [&](korin::Packet& p) {
        p.writeUint(PARTNER);
        p.writeUint(3);
        p.writeUbyte(2);
        p.writeUint(11004);
        p.writeUbyte(4);
    });
    EXPECT_EQ(weapon->hole(2)->id_, 11004);
    EXPECT_EQ(weapon->hole(2)->level_, 4);
    deliver(*stove, &KzStoveController::on_inlay_upgrade, ST_INLAY_UPGRADE, [&](korin::Packet& p) {
        p.writeUint(PARTNER);
        p.writeUint(3);
        p.writeUbyte(3);  // no third hole: nothing
        p.writeUint(11005);
        p.writeUbyte(5);
    });
    EXPECT_EQ(weapon->hole(2)->id_, 11004);
    deliver(*stove, &KzStoveController::on_engrave, ST_ENGRAVE, [&](korin::Packet& p) {
        p.writeUint(PARTNER);
        p.writeUint(3);
        p.writeUbyte(10);
        p.writeUint(200);
    });
    EXPECT_EQ(weapon->engrave_level_, 10);
    EXPECT_EQ(weapon->engrave_exp_, 200);
}

TEST_F(Forge, TheWindowOpensOnTheWeaponsStrengthenPageAndItsButtonWaitsForTheAnswer) {
    stove->open_stove();
    auto view = stove->stove_view_;
    ASSERT_TRUE(view);
    EXPECT_EQ(view->equip_index_, 3);
    ASSERT_TRUE(view->strengthen_layer_);
    auto& page = *view->strengthen_layer_;
    EXPECT_EQ(text_of(page.src_melee_ttf_), "普通攻击");
    EXPECT_EQ(text_of(page.src_melee_val_ttf_), "+68");
    EXPECT_EQ(text_of(page.dst_melee_val_ttf_), "+76");
    EXPECT_EQ(text_of(page.silver_cost_ttf_), "2500");
    EXPECT_EQ(text_of(page.src_level_ttf_), "5级");
    EXPECT_EQ(text_of(page.dst_level_ttf_), "6级");
    EXPECT_EQ(text_of(view->equip_button_array_[0]->level_label_), "5级");
    ASSERT_TRUE(page.streng_btn_->get_enable());
    page.streng_btn_->callback_func_();
    EXPECT_FALSE(page.streng_btn_->get_enable());
    flush();
    ASSERT_EQ(capture.count(PT_INLAY_INFO), 1u);
    ASSERT_EQ(capture.count(PT_STRENGTHEN), 1u);
    korin::Packet sent = capture.of(PT_STRENGTHEN).front();
    korin::PacketReader r(sent);
    EXPECT_EQ(r.readUint(), static_cast<uint32_t>(PARTNER));
    EXPECT_EQ(r.readUint(), 3u);

    // The answer redraws the page and the forge button and enables the button again, even at
    // the wearer's level.
    main->level_ = 6;
    strengthen_answer(3, weapon->id_, 6);
    EXPECT_EQ(text_of(page.src_level_ttf_), "6级");
    EXPECT_EQ(text_of(view->equip_button_array_[0]->level_label_), "6级");
    EXPECT_TRUE(page.streng_btn_->get_enable());
    // A refresh at the wearer's level disables it with its reason.
    page.update(PARTNER, 3, true);
    EXPECT_FALSE(page.streng_btn_->get_enable());
    ASSERT_TRUE(page.streng_btn_->unable_tips_callback_);
    page.streng_btn_->unable_tips_callback_();
    EXPECT_TRUE(said("装备强化等级不能超过角色等级"));

    // Past the top of its tier the right side shows the next tier's piece and cost.
    weapon->strengthen_level_ = 20;
    main->level_ = 60;
    page.update(PARTNER, 3, true);
    EXPECT_EQ(text_of(page.dst_level_ttf_), "21级");
    EXPECT_EQ(text_of(page.silver_cost_ttf_), "  2.20万");
    EXPECT_EQ(text_of(page.dst_melee_val_ttf_), "+196");
}

// The tutorial primes the forge's two guides through the unlock table; the guide hand lets
// touches through only near the field it points at.
TEST_F(Forge, TheGuidesPointAtTheirFieldsAndEndWithTheWindow) {
    // The forge's modules, loaded as the client loads them, file their flags with the tutorial.
    require_ex("Stove/KzStoveStrengthenView");
    require_ex("Stove/KzEngraveView");
    KzSession::make_members({"KzNewGuideController"});
    auto guide = kz_new_guide();
    ASSERT_TRUE(guide);
    auto points_at = [&](const KzNode& node) {
        const LegacyPoint at = stove_guide_point(node);
        return guide->guidelayer_ && !guide->guidelayer_->on_touch_begin(at.x, at.y) &&
               guide->guidelayer_->on_touch_begin(at.x + 200, at.y + 200);
    };
    struct Case {
        const char* key;        // the unlock table's row
        const char* flag;       // what it writes
        bool strengthen_guide;  // which class it primes
    };
    for (const Case& c : {Case{"stove", "streng_btn_", true}, Case{"engrave", "engrave_btn_", false}}) {
        SCOPED_TRACE(c.key);
        // The unlock table's row names the class and the field.
        const auto* row = system_open_row(c.key);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->guideFlag, c.flag);
        auto* flag = KzNewGuideController::guide_view_flag(row->guideView);
        ASSERT_EQ(flag, c.strengthen_guide ? &KzStoveStrengthenView::NEW_GUIDE_FLAG
                                           : &KzEngraveView::NEW_GUIDE_FLAG);
        *flag = row->guideFlag;
        guide->create_note_layer("stove", {100, 100});

        stove->open_stove();
        auto view = stove->stove_view_;
        ASSERT_TRUE(view && view->strengthen_layer_);
        auto& page = *view->strengthen_layer_;
        if (c.strengthen_guide) {
            // At the strengthen button, then, once it is tapped, at the way out.
            ASSERT_TRUE(points_at(*page.streng_btn_));
            page.streng_btn_->callback_func_();
            EXPECT_TRUE(points_at(*view->close_button_));
        } else {
            // At the engrave tab, until the tab is chosen.
            ASSERT_TRUE(points_at(*view->engrave_btn_));
            view->select_tab(3);
            EXPECT_FALSE(guide->guidelayer_);
        }
        view->close();
        EXPECT_TRUE(KzStoveStrengthenView::NEW_GUIDE_FLAG.is_null());
        EXPECT_TRUE(KzEngraveView::NEW_GUIDE_FLAG.is_null());
        EXPECT_FALSE(guide->guidelayer_);
        EXPECT_EQ(guide->note_layer_array_.count("stove"), 0u);
        EXPECT_FALSE(stove->stove_view_);
    }

    // A field the page lacks, and an unprimed forge: no guide, and the note stays.
    KzStoveStrengthenView::NEW_GUIDE_FLAG = "no_such_field_";
    stove->open_stove();
    EXPECT_FALSE(guide->guidelayer_);
    stove->stove_view_->close();
    guide->create_note_layer("stove", {100, 100});
    stove->open_stove();
    stove->stove_view_->close();
    EXPECT_EQ(guide->note_layer_array_.count("stove"), 1u);
}

TEST_F(Forge, TheInlayPageShowsEachHolesActionPreviewAndPrice) {
    EXPECT_EQ(KzInlayView::preview_gem(11005, 11005), 11006);
    EXPECT_EQ(KzInlayView::preview_gem(11015, 11015), 11015);
    EXPECT_EQ(KzInlayView::preview_gem(11004, 11007), 11007);
    EXPECT_EQ(KzInlayView::preview_gem(0, 11001), 11001);

    weapon->hole_list_ = {{11005, 5}, {0, 0}};
    stove->open_stove();
    auto view = stove->stove_view_;
    view->select_tab(2);
    ASSERT_TRUE(view->inlay_layer_);
    inlay_info(3, {{{3, 3, 11005}, {2, 0, 11001}}});
    // The first hole-record answer returns the window to the strengthen tab.
    EXPECT_TRUE(view->strengthen_layer_->get_is_visible().value_or(false));
    view->select_tab(2);
    auto& page = *view->inlay_layer_;
    page.update(PARTNER, 3, true);
    EXPECT_EQ(page.button1_->get_string(), "升级");
    EXPECT_TRUE(page.button1_->get_enable());
    EXPECT_EQ(text_of(page.arrow_label1_), "升级后");
    EXPECT_EQ(page.button2_->get_string(), "镶嵌");
    EXPECT_FALSE(page.button2_->get_enable());
    EXPECT_EQ(text_of(page.item_value1_), "3/3");
    std::vector<int> shown;
    for (const auto& [pic, gem] : page.stones_btn_) shown.push_back(gem);
    EXPECT_EQ(shown, (std::vector<int>{11005, 11006, 11001}));
    bool priced = false;
    for (const auto& node : page.info_node_)
        if (auto l = std::dynamic_pointer_cast<KzLabelTTF>(node); l && text_of(l) == "费用: 800000")
            priced = true;
    EXPECT_TRUE(priced);
    page.button1_->callback_func_();
    flush();
    ASSERT_EQ(capture.count(PT_INLAY_UPGRADE), 1u);
    korin::Packet sent = capture.of(PT_INLAY_UPGRADE).front();
    korin::PacketReader r(sent);
    EXPECT_EQ(r.readUint(), static_cast<uint32_t>(PARTNER));
    EXPECT_EQ(r.readUint(), 3u);
    EXPECT_EQ(r.readUbyte(), 1);
    // Status 4: disabled, and a tap tells why.
    inlay_info(3, {{{4, 1, 11005}, {2, 0, 11001}}});
    ASSERT_TRUE(page.button1_->unable_tips_callback_);
    page.button1_->unable_tips_callback_();
    EXPECT_TRUE(said("升级所需要的宝石不足"));
}

TEST_F(Forge, TheEngravePageOffersEveryStoneOrAsksBeforeSpendingGold) {
    weapon->engrave_level_ = 10;
    weapon->engrave_exp_ = 200;
    figure->get_bag_item_list()[8] = record(item_id("II_WEAPONFUSHI"), 8, 57);
    stove->open_stove();
    auto view = stove->stove_view_;
    view->select_tab(3);
    ASSERT_TRUE(view->engrave_layer_);
    auto& page = *view->engrave_layer_;
    EXPECT_EQ(text_of(page.engrave_stone_val_), "57");
    EXPECT_EQ(text_of(page.promote_label_), "+57");
    EXPECT_EQ(text_of(page.level_label_), "10 阶");
    EXPECT_EQ(text_of(page.exp_label_), "200/440");
    EXPECT_EQ(text_of(page.current_add_label_), "5.5 %");
    EXPECT_EQ(text_of(page.next_add_label_), "6.25 %");
    page.button1_->callback_func_();
    EXPECT_EQ(KzEngraveView::gold_question(3), "是否花费6元宝进行今日第3次刻印，概率获得多倍经验");
    // With the question silenced for the login, gold engraving sends at once.
    KzSession::get<KzAlertController>("KzAlertController")->set_noshow_alert("stove_engrave_gold", true);
    page.button2_->callback_func_();
    flush();
    ASSERT_EQ(capture.count(PT_ENGRAVE), 2u);
    auto modes = capture.of(PT_ENGRAVE);
    korin::PacketReader first(modes[0]);
    EXPECT_EQ(first.readUint(), static_cast<uint32_t>(PARTNER));
    EXPECT_EQ(first.readUint(), 3u);
    EXPECT_EQ(first.readUint(), 1u);
    EXPECT_EQ(first.readUint(), 57u);
    korin::PacketReader second(modes[1]);
    second.readUint();
    second.readUint();
    EXPECT_EQ(second.readUint(), 2u);
    EXPECT_EQ(second.readUint(), 0u);
    // Without stones: a message, nothing sent.
    figure->get_bag_item_list().clear();
    page.button1_->callback_func_();
    EXPECT_TRUE(said("没有足够符石"));
    // An empty slot: the empty state, the stone count of that slot kept.
    view->select_equip(2);
    EXPECT_EQ(text_of(page.level_label_), " 阶");
    EXPECT_EQ(text_of(page.exp_label_), "0/0");
    EXPECT_FALSE(page.button1_->get_enable());
}

// Every server message routed to the bag, the forge or the costume reaches a method of its
// member; the equipment-building notice is taken without an error and changes nothing.
TEST_F(Forge, EveryBagForgeAndCostumeRouteReachesAMethod) {
    for (const auto& r : KzNetHandler::routes()) {
        const std::string member = r.member;
        if (member != KzStoveController::MEMBER && member != "KzFigureController" &&
            member != "KzDressController")
            continue;
        SCOPED_TRACE(protocol::name(r.type));
        auto* target = KzSession::member(member);
        ASSERT_NE(target, nullptr);
        EXPECT_TRUE(target->find_packet_method(r.method)) << r.method;
    }
    engine::LogCapture log;
    korin::Packet notice(ST_BUILD_EQUIP);
    notice.writeUint(3);
    g_socket()->message_handler(std::make_shared<korin::Packet>(ST_BUILD_EQUIP, notice.body()),
                                ST_BUILD_EQUIP);
    EXPECT_FALSE(log.contains("[ERR]"));
    EXPECT_TRUE(log.contains("on_build_equip"));
    EXPECT_EQ(main->equip_list_.at(3), weapon);
    EXPECT_EQ(weapon->strengthen_level_, 5);
}

}  // namespace
}  // namespace growth_test
