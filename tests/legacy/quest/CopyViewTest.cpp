// The dungeon chooser of a town and its stage pop-up: pages of six stages, the locked next
// stage, the quest's stage preselected once, the taps on open and locked stages, the power
// label following the own character's power, and the pop-up's entry with and without power.
#include <gtest/gtest.h>

#include "src/legacy/Common/KzAttrCode.hpp"
#include "src/legacy/Copy/KzBattleCopyView.hpp"
#include "src/legacy/Copy/KzCopyViewTips.hpp"
#include "src/legacy/Copy/KzDropItem.hpp"
#include "src/legacy/Copy/KzEliteCopyView.hpp"
#include "src/legacy/Count/KzCountMng.hpp"
#include "src/legacy/Count/define_count_ctrl.hpp"
#include "src/legacy/Data/prop_quest.hpp"
#include "src/legacy/Data/prop_stage.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Layer/KzLayerTips.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzLayerMask.hpp"
#include "src/legacy/Network/KzNetHandler.hpp"
#include "src/legacy/Quest/KzQuestController.hpp"
#include "src/legacy/Tips/KzBagTips.hpp"
#include "src/legacy/Vip/KzBuyCopyView.hpp"
#include "tests/legacy/quest/TestShaders.hpp"
#include "tests/legacy/scene/WorldFixture.hpp"

namespace {

using world_test::incoming;

constexpr int TOWN = 101;
constexpr uint32_t FIRST = 10101;

class CopyViewTest : public world_test::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        saved_center_ = g_pos_center;
        g_pos_center = {480, 320};
        KzSession::make_members({KzQuestController::MEMBER, "KzCountMng"});
        install_test_shaders();
        // The chooser's module offers it to the scene controller when it loads.
        ModuleRegistry::instance().reload("legacy.Copy.KzBattleCopyView");
        ModuleRegistry::instance().reload("legacy.Copy.KzEliteCopyView");
        quests = kz_quest_controller();
        for (const char* frame : {"frameui_close", "copyscene_shutdown", "frameui_normalbutton"})
            blank_frame(frame, 120, 60);
        teleport_to(TOWN);
    }
    void TearDown() override {
        engine::ShaderCache::instance().reset();
        g_pos_center = saved_center_;
        WorldTest::TearDown();
    }
    // The chooser as the town's dungeon entrance opens it, with a list of n open stages from
    // the first (and the locked next one).
    std::shared_ptr<KzBattleCopyView> open_with(int open) {
        std::vector<uint32_t> ids;
        for (int i = 0; i < open; ++i) ids.push_back(FIRST + i);
        return open_listing(ids);
    }
    // The chooser with the server's list of those stages.
    std::shared_ptr<KzBattleCopyView> open_listing(const std::vector<uint32_t>& ids) {
        controller->open_stage_list(TOWN);
        auto view = std::dynamic_pointer_cast<KzBattleCopyView>(controller->normal_copy_view_);
        EXPECT_TRUE(view);
        if (!view) return nullptr;
        g_func_map().at(ST_STAGE_LIST_BY_RESID)(
            std::make_shared<korin::Packet>(incoming(ST_STAGE_LIST_BY_RESID, [&](korin::Packet& p) {
                p.writeUint(static_cast<uint32_t>(ids.size()));
                for (uint32_t id : ids)
                    for (uint32_t v : {id, 1u, 0u, 1u, 0u}) p.writeUint(v);
            })));
        return view;
    }
    void tap(KzNode& node) {
        const LegacyPoint at = node.convert_to_world_space({0, 0}).value_or(LegacyPoint{});
        driver.tap(at.x, at.y);
        settle(5);
    }
    // The elite chooser as the daily modes open it, with n open elite stages from the first.
    std::shared_ptr<KzEliteCopyView> open_elite(int open) {
        controller->open_elite_stage_view();
        auto view = std::dynamic_pointer_cast<KzEliteCopyView>(controller->elite_stage_view_);
        EXPECT_TRUE(view);
        if (!view) return nullptr;
        g_func_map().at(ST_ELITE_STAGE_LIST)(
            std::make_shared<korin::Packet>(incoming(ST_ELITE_STAGE_LIST, [&](korin::Packet& p) {
                p.writeUint(open);
                for (int i = 0; i < open; ++i)
                    for (uint32_t v : {20101u + i, 1u, 0u, 1u, 0u}) p.writeUint(v);
            })));
        return view;
    }
    void counter(uint32_t id, int64_t value) {
        g_func_map().at(ST_SEND_ONE_CNT_CTRL)(
            std::make_shared<korin::Packet>(incoming(ST_SEND_ONE_CNT_CTRL, [&](korin::Packet& p) {
                p.writeUint(id);
                p.writeUint(static_cast<uint32_t>(value));
            })));
    }
    LegacyPoint saved_center_;
    std::shared_ptr<KzQuestController> quests;
};

TEST_F(CopyViewTest, TheEliteChooserPreselectsTheNewestOpenStageFourToAPage) {
    // Five open stages and the locked sixth: two pages, the fifth preselected on page 2 with
    // the hand, its rewards shown.
    auto view = open_elite(5);
    ASSERT_TRUE(view);
    ASSERT_EQ(view->stage_list_.size(), 6u);
    EXPECT_FALSE(view->stage_list_.back().open_flag_);
    ASSERT_TRUE(view->chosed_stage_);
    EXPECT_EQ(view->chosed_stage_->stage_id_, 20105u);
    EXPECT_EQ(view->mask_layer_->page_index_, 2);
    EXPECT_TRUE(view->guidesprite_);
    const auto* row = propStage().get(20105);
    EXPECT_EQ(view->drop_gold_ttf_->get_string(), kz_number_text(static_cast<double>(row->Gold_1)));
    EXPECT_EQ(KzEliteCopyView::cost_text(ELITE_COPY_VIEW), std::string("(挑战成功会消耗 10 体力点)"));
    for (int type : {MW_COPY_VIEW, BF_COPY_VIEW, TANGSHENG_COPY_VIEW, QISHIER_COPY_VIEW})
        EXPECT_EQ(KzEliteCopyView::cost_text(type), std::string("(挑战成功会消耗 20 体力点)")) << type;
    // No challenges reported: the enter and partner buttons are off until the counter comes.
    EXPECT_FALSE(view->enterbtn_->get_enable());
    counter(COUNT_CTRL_ELITE_LEFT, 3);
    EXPECT_EQ(view->tiaozhan_num_->get_string(), "3");
    EXPECT_TRUE(view->enterbtn_->get_enable());
    // A locked stage refuses; closing drops the counter listener.
    view->choose(view->stage_list_.back());
    EXPECT_TRUE(said("此副本还未开启！"));
    view->close();
    counter(COUNT_CTRL_ELITE_LEFT, 1);
    EXPECT_EQ(view->tiaozhan_num_->get_string(), "3") << "a closed chooser is not touched";
}

TEST_F(CopyViewTest, TheEliteChooserRefusesLowLevelsAndPricesItsPurchases) {
    // A list of exactly one stage (the last of the run, no locked one after it): nothing is
    // chosen until it is tapped.
    auto view = open_elite(0);
    ASSERT_TRUE(view);
    KzStageRecord last;
    last.stage_id_ = 20126;
    last.open_flag_ = true;
    view->set_stage_list({last});
    EXPECT_FALSE(view->chosed_stage_);
    view->enter();
    view->buy();
    flush();
    EXPECT_EQ(capture.count(PT_ENTER_STAGE), 0u);
    view->choose(view->stage_list_[0]);
    counter(COUNT_CTRL_ELITE_LEFT, 2);
    // Below the stage's level it refuses; at its level with power the request goes out.
    const int64_t lv = propStage().get(20126)->Lv;
    own->level_ = static_cast<int>(lv - 1);
    view->enter();
    EXPECT_TRUE(said("当前副本需要" + std::to_string(lv) + "才能进入"));
    own->level_ = static_cast<int>(lv);
    own->set_power(5);
    view->enter();
    ASSERT_TRUE(until([&] { return capture.count(PT_ENTER_STAGE) == 1; }));

    // Attempts bought: VIP 0 buys none; VIP 9 with 15 a day: the price rises by 10 a purchase.
    view->update_elite_copy();
    view->buy();
    EXPECT_TRUE(said("今天的购买次数已经用完"));
    struct Case {
        int64_t open;
        const char* label;
        int64_t price;
    };
    own->vip_ = 9;
    for (const Case& c : {Case{15, "0/15", 10}, Case{12, "3/15", 40}}) {
        counter(COUNT_CTRL_ELITE_BUY, c.open);
        counter(COUNT_CTRL_ELITE_LEFT, 2);
        EXPECT_EQ(view->goumai_num_->get_string(), c.label);
        EXPECT_EQ(KzEliteCopyView::counts_of(STAGE_TYPE_ELITE, 9).price_step * (15 - c.open) +
                      KzEliteCopyView::counts_of(STAGE_TYPE_ELITE, 9).price_base,
                  c.price);
    }
    // The other kinds at one bought: devil 70, Tang monk and seventy-two 40.
    for (auto [type, price] : {std::pair{STAGE_TYPE_MOW, 70}, std::pair{STAGE_TYPE_TANGSHENG, 40},
                               std::pair{STAGE_TYPE_QISHIER, 40}}) {
        const auto c = KzEliteCopyView::counts_of(type, 9);
        EXPECT_EQ(c.price_step * 1 + c.price_base, price) << type;
    }
    EXPECT_EQ(KzEliteCopyView::counts_of(STAGE_TYPE_MOW, 2).max, 0) << "no devil purchases up to VIP 2";
    // The purchase dialog sends one purchase for the stage.
    view->buy();
    std::shared_ptr<KzBuyCopyView> dialog;
    for (const auto& [raw, child] : mng->get_current_scene()->children())
        if (auto d = std::dynamic_pointer_cast<KzBuyCopyView>(child)) dialog = d;
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->price_, 40);
    buy_copy(dialog->stage_id_);
    ASSERT_TRUE(until([&] { return capture.count(PT_STAGE_INCR_TIMES) == 1; }));
    auto sent = capture.last(PT_STAGE_INCR_TIMES);
    EXPECT_EQ(sent->readUint(), 20126u);
    EXPECT_EQ(sent->readUint(), 1u);
}

TEST_F(CopyViewTest, StagesComeSixToAPageWithTheLockedNextOneLast) {
    EXPECT_EQ(KzBattleCopyView::entries_of_page(7, 1), (std::vector<size_t>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(KzBattleCopyView::entries_of_page(7, 2), (std::vector<size_t>{6}));
    EXPECT_TRUE(KzBattleCopyView::entries_of_page(0, 1).empty());

    auto view = open_with(6);
    ASSERT_TRUE(view);
    ASSERT_EQ(view->stage_list_.size(), 7u);
    EXPECT_FALSE(view->stage_list_.back().open_flag_);
    EXPECT_EQ(view->mask_layer_->page_num_, 2);
    // Page 1 is built at once; page 2 when the pager turns to it.
    EXPECT_EQ(view->enter_stage_button_.size(), 6u);
    view->mask_layer_->set_current_page(2);
    ASSERT_EQ(view->enter_stage_button_.size(), 7u);
    // The locked stage answers with a message and opens nothing.
    view->choose(view->stage_list_.back());
    EXPECT_TRUE(said("此副本还未开启！"));
    EXPECT_FALSE(view->tips_);
}

TEST_F(CopyViewTest, TheQuestsStageIsPreselectedOnceAndATapOpensItsPopUp) {
    // Quest 1 under way sends the player to stage 10101.
    quests->find_stage_id_ = FIRST + 1;
    auto view = open_with(3);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->chosed_stage_, FIRST + 1);
    EXPECT_TRUE(view->guidesprite_);
    EXPECT_FALSE(quests->get_find_stage_id());
    // A second chooser preselects nothing.
    view->close();
    auto again = open_with(3);
    EXPECT_FALSE(again->chosed_stage_);
    EXPECT_FALSE(again->guidesprite_);

    // A tap on an open stage: its pop-up in the tip slot, the hand gone.
    tap(*again->enter_stage_button_.at(FIRST));
    ASSERT_TRUE(again->tips_);
    EXPECT_EQ(again->tips_->stage_.stage_id_, FIRST);
    EXPECT_TRUE(again->tips_->get_parent());
}

TEST_F(CopyViewTest, ThePowerLabelFollowsThePowerAndEntryNeedsFive) {
    own->set_val(KzAttrCode::POWER, 37);
    auto view = open_with(1);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->power_ttf_->get_string(), "37/200");
    own->set_val(KzAttrCode::POWER, 4);
    EXPECT_EQ(view->power_ttf_->get_string(), "4/200");
    // Closed, it no longer listens.
    view->close();
    own->set_val(KzAttrCode::POWER, 9);
    EXPECT_EQ(view->power_ttf_->get_string(), "4/200");

    view = open_with(1);
    view->set_stage_tips(view->stage_list_.front());
    auto tips = view->tips_;
    ASSERT_TRUE(tips && tips->enter_btn_);
    EXPECT_EQ(KzCopyViewTips::power_text(0), "(挑战成功会消耗 5 体力点)");
    EXPECT_EQ(KzCopyViewTips::power_text(3), "(挑战成功会消耗 20 体力点)");
    // Four power: the alert, no request.
    own->set_val(KzAttrCode::POWER, 4);
    tips->enter();
    settle();
    EXPECT_EQ(capture.count(PT_ENTER_STAGE), 0u);
    // Five: the entry request.
    own->set_val(KzAttrCode::POWER, 5);
    tips->enter();
    ASSERT_TRUE(until([&] { return capture.count(PT_ENTER_STAGE) == 1; }));
    EXPECT_EQ(capture.last(PT_ENTER_STAGE)->readUint(), FIRST);
}

// The pop-up of an elite or devil stage in a town's chooser: the day's challenges left and
// attempts bought from the server's counters and the VIP level, the entry only while
// challenges are left, and the buy button's price of two gold more per attempt bought.
TEST_F(CopyViewTest, AnEliteStagesPopUpCountsTheDaysAttemptsAndBuysOne) {
    // VIP 4 buys three elite attempts a day; two are still open, so one is bought.
    own->vip_ = 4;
    own->set_val(KzAttrCode::POWER, 5);
    counter(COUNT_CTRL_ELITE_BUY, 2);
    counter(COUNT_CTRL_ELITE_LEFT, 0);
    counter(COUNT_CTRL_BROTHER, 10);
    auto view = open_listing({10001, FIRST, 20101, 30101});
    ASSERT_TRUE(view);
    tap(*view->enter_stage_button_.at(20101));
    auto tips = view->tips_;
    ASSERT_TRUE(tips && tips->get_parent());
    ASSERT_TRUE(tips->tiaozhan_num_ && tips->goumai_num_ && tips->buy_btn_ && tips->enter_btn_);
    EXPECT_FALSE(tips->hook_btn_) << "no sweep of an elite stage";
    EXPECT_EQ(tips->tiaozhan_num_->get_string(), "0");
    EXPECT_EQ(tips->goumai_num_->get_string(), "1/3");
    EXPECT_FALSE(tips->enter_btn_->get_enable()) << "no challenge left";
    EXPECT_FALSE(tips->brother_btn_->get_enable()) << "the day's invitations are used up";
    EXPECT_EQ(KzCopyViewTips::power_text(STAGE_TYPE_ELITE), "(挑战成功会消耗 10 体力点)");

    // The buy button: the dialog with (1 + 1) × 2 gold for this stage, and its purchase.
    tap(*tips->buy_btn_);
    std::shared_ptr<KzBuyCopyView> dialog;
    for (const auto& [raw, child] : mng->get_current_scene()->children())
        if (auto d = std::dynamic_pointer_cast<KzBuyCopyView>(child)) dialog = d;
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->price_, 4);
    EXPECT_EQ(dialog->stage_id_, 20101);
    dialog->remove_from_parent();

    // The counts are read again on demand: two challenges left, every purchase used.
    counter(COUNT_CTRL_ELITE_LEFT, 2);
    counter(COUNT_CTRL_ELITE_BUY, 0);
    EXPECT_EQ(tips->tiaozhan_num_->get_string(), "0") << "the open pop-up keeps what it read";
    tips->update_elite_copy();
    EXPECT_EQ(tips->tiaozhan_num_->get_string(), "2");
    EXPECT_EQ(tips->goumai_num_->get_string(), "3/3");
    EXPECT_TRUE(tips->enter_btn_->get_enable());
    tips->buy();
    EXPECT_TRUE(said("今天的购买次数已经用完"));
    for (const auto& [raw, child] : mng->get_current_scene()->children())
        EXPECT_FALSE(std::dynamic_pointer_cast<KzBuyCopyView>(child)) << "no second dialog";

    // A devil stage shows its own cost and counters, and enters with five power.
    counter(COUNT_CTRL_MOW_LEFT, 1);
    view->choose(view->stage_list_[3]);
    tips = view->tips_;
    ASSERT_TRUE(tips && tips->tiaozhan_num_);
    EXPECT_EQ(tips->tiaozhan_num_->get_string(), "1");
    EXPECT_EQ(tips->goumai_num_->get_string(), "1/1") << "VIP 4 buys one; a counter not sent reads 0";
    tips->buy();
    EXPECT_TRUE(said("今天的购买次数已经用完"));
    tap(*tips->enter_btn_);
    ASSERT_TRUE(until([&] { return capture.count(PT_ENTER_STAGE) == 1; }));
    EXPECT_EQ(capture.last(PT_ENTER_STAGE)->readUint(), 30101u);

    // A stage of another kind (the arena's) opens the bare frame.
    view->choose(view->stage_list_[0]);
    ASSERT_TRUE(view->tips_);
    EXPECT_FALSE(view->tips_->enter_btn_);
    EXPECT_FALSE(view->tips_->tiaozhan_num_);
    EXPECT_TRUE(view->tips_->close_btn_);
}

// A drop's picture opens an item tip at the touch point in the second tip slot, beside the
// pop-up it lies on; a touch beside it opens nothing.
TEST_F(CopyViewTest, ADropItemOpensItsTipWhereItIsTouched) {
    auto view = open_with(1);
    ASSERT_TRUE(view);
    view->set_stage_tips(view->stage_list_.front());
    auto tips = view->tips_;
    ASSERT_TRUE(tips);
    auto drop = std::make_shared<KzDropItem>("plist", "frameui_close", nullptr, TOUCH_LAYER_TIPS - 1);
    drop->set_position(tips->width_ / 2, tips->height_ / 2);
    tips->add_child(drop, 20);
    auto* layers = kz_layer_mng()->layer_tips_.get();
    ASSERT_TRUE(layers);
    const LegacyPoint centre = drop->convert_to_world_space({0, 0}).value_or(LegacyPoint{});

    driver.tap(centre.x + 100, centre.y);
    settle(5);
    EXPECT_FALSE(layers->current_tips_2_) << "a touch beside the picture";

    driver.tap(centre.x, centre.y);
    settle(5);
    auto bag = std::dynamic_pointer_cast<KzBagTips>(layers->current_tips_2_);
    ASSERT_TRUE(bag);
    EXPECT_EQ(layers->current_tips_, tips) << "the pop-up stays open";
    // The tip's top-right corner at the touch point.
    const LegacyPoint corner = bag->get_point_position();
    EXPECT_NEAR(corner.x + KzDropItem::TIP_WIDTH, centre.x, 1);
    EXPECT_NEAR(corner.y + KzDropItem::TIP_HEIGHT, centre.y, 1);
}

}  // namespace
