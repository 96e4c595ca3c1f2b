// The operations activities and the daily-modes hub: the server's claimable lists, the claim
// buttons of the gift tabs as the lists and the player's progress set them, the gift-code
// reply, the first-recharge tab's claim, and the hub's level gates.
#include "src/legacy/Activity/KzActivityConfig.hpp"
#include "src/legacy/Activity/KzActivityController.hpp"
#include "src/legacy/Activity/KzActivityView.hpp"
#include "src/legacy/Activity/KzNorMalActivityConfig.hpp"
#include "src/legacy/Activity/KzNorMalActivityView.hpp"
#include "src/legacy/Layer/KzLayerTop.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzCursorTextField.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Qujing/KzQujingController.hpp"
#include "src/legacy/Qujing/KzQujingView.hpp"
#include "src/legacy/Vip/KzVipController.hpp"
#include "tests/legacy/growth/GrowthFixture.hpp"

namespace growth_test {
namespace {

using Claim = KzActivityView::Claim;

// numbers_of turns the text lists of the reward packet into numbers. A number ends at the first
// character that is not a digit, so "a12b;;3|" gives 12 and 3: letters, doubled separators and a
// trailing bar add no entries and no zeros. Empty text gives an empty list, and leading zeros are
// dropped, so "007" is 7.
TEST(ActivityLists, EveryRunOfDigitsIsOneNumberAndAnythingElseSeparates) {
    struct Case {
        const char* text;
        std::vector<int64_t> numbers;
    };
    for (const Case& c : {Case{"10,20,30", {10, 20, 30}}, Case{"0,1,0", {0, 1, 0}}, Case{"", {}},
                          Case{",,", {}}, Case{"a12b;;3|", {12, 3}}, Case{"007", {7}}, Case{" 5 ", {5}}})
        EXPECT_EQ(KzActivityController::numbers_of(c.text), c.numbers) << "\"" << c.text << "\"";
    // Forty digits are far beyond the 19 that an int64_t can hold. Only the number of entries is
    // checked, not which value such a run ends up with.
    EXPECT_EQ(KzActivityController::numbers_of(std::string(40, '9')).size(), 1u) << "a long run does not overflow";
}

// The first argument says whether the server lists the reward, the second whether the player has
// reached its threshold. The list wins whenever it is true. Without it, a reached threshold means
// the reward was already taken, and an unreached one hides the button.
TEST(ActivityLists, AClaimButtonFollowsTheListAndTheThreshold) {
    EXPECT_EQ(KzActivityView::claim_state(true, true), Claim::ENABLED);
    EXPECT_EQ(KzActivityView::claim_state(true, false), Claim::ENABLED) << "the server's list decides";
    EXPECT_EQ(KzActivityView::claim_state(false, true), Claim::CLAIMED);
    EXPECT_EQ(KzActivityView::claim_state(false, false), Claim::HIDDEN);
}

// The gates do not rise with the row number: 25, 45, 35, 50, 31. The whole vector is compared, so
// swapping two rows fails here as well; the hub test at the end of the file picks modes by their
// position in this order.
TEST(ActivityHub, EachModesEntryLevelIsItsOwnGate) {
    const auto& rows = KzNorMalActivityConfig::rows();
    ASSERT_EQ(rows.size(), 5u);
    std::vector<std::string> levels;
    for (const auto& r : rows) levels.push_back(r.LevelStr);
    EXPECT_EQ(levels, (std::vector<std::string>{"25级可以参加", "45级可以参加", "35级可以参加", "50级可以参加",
                                                "31级可以参加"}));
}

// Server replies are fed straight into the controller's handlers, and the tests then read the open
// view's buttons and the packets that the client sent.
class Activities : public GrowthTest {
protected:
    void SetUp() override {
        GrowthTest::SetUp();
        KzSession::make_members({"KzActivityController"});
        activity = kz_activity_controller();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // controller without checking it again.
        ASSERT_TRUE(activity);
    }
    // The two strings are read differently. `levels` names the claimable levels themselves, while
    // `flags` is positional, one 0 or 1 for each recharge row. Both are written in every reply, so
    // an empty string stands for an empty list.
    void reward_info(const std::string& levels, const std::string& flags) {
        deliver(*activity, &KzActivityController::on_reward_tbl_info, ST_REWARD_INFO, [&](korin::Packet& p) {
            p.writeString(levels);
            p.writeString(flags);
        });
    }
    void cdkey_reply(int result) {
        deliver(*activity, &KzActivityController::on_cdkey_valid, ST_CDKEY_VALID, [&](korin::Packet& p) {
            p.writeUbyte(static_cast<uint8_t>(result));
            p.writeUbyte(0);
        });
    }
    // A button without a label and a label without text both give "".
    static std::string caption(const KzSpriteButton& b) {
        return b.label_ ? b.label_->get_string().value_or("") : "";
    }
    // Each row's button as (shown, enabled, caption).
    static std::map<int64_t, std::tuple<bool, bool, std::string>> buttons(
        const std::map<int64_t, std::shared_ptr<KzSpriteButton>>& rows) {
        // The result is a copy of the buttons' state at this moment. Call it again after a reply;
        // an earlier map does not follow the view.
        std::map<int64_t, std::tuple<bool, bool, std::string>> out;
        for (const auto& [key, b] : rows)
            out[key] = {b->get_is_visible().value_or(false), b->get_enable(), caption(*b)};
        return out;
    }
    // The alert on the top layer (the test removes each one it has read).
    static std::shared_ptr<KzAlert> top_alert() {
        // The first alert found among the children is returned, so one left over from an earlier
        // reply could be taken for the new one.
        auto layers = kz_layer_mng();
        if (!layers || !layers->layer_top_) return nullptr;
        for (const auto& [raw, child] : layers->layer_top_->children())
            if (auto a = std::dynamic_pointer_cast<KzAlert>(child)) return a;
        return nullptr;
    }
    static std::string alert_text(const KzAlert& alert) {
        return alert.msg_label_ ? alert.msg_label_->get_string().value_or("") : "";
    }
    std::shared_ptr<KzActivityView> open() {
        activity->open_activity_view();
        return activity->activity_view_;
    }

    std::shared_ptr<KzActivityController> activity;
};

// At level 35, rows 10 and 20 are listed and can be claimed, row 30 is reached but not listed and
// so counts as claimed, and rows 40 to 110 are out of reach and hidden. That makes 3 + 8 = 11
// rows.
TEST_F(Activities, TheLevelTabShowsTheListedLevelsTheClaimedOnesAndHidesTheRest) {
    own->level_ = 35;
    reward_info("10,20", "");
    EXPECT_EQ(activity->get_level_reward_array(), (std::vector<int64_t>{10, 20}));
    auto view = open();
    ASSERT_TRUE(view);
    view->select_tab(KzActivityConfig::LEVEL_UP);
    auto rows = buttons(view->level_reward_btn_);
    ASSERT_EQ(rows.size(), 11u);
    EXPECT_EQ(rows[10], std::make_tuple(true, true, std::string("领取")));
    EXPECT_EQ(rows[20], std::make_tuple(true, true, std::string("领取")));
    EXPECT_EQ(rows[30], std::make_tuple(true, false, std::string("已领取")));
    for (int level = 40; level <= 110; level += 10) EXPECT_FALSE(std::get<0>(rows[level])) << level;

    // A claim sends the row's level; the button stays until the next list.
    view->level_reward_btn_[20]->do_callback();
    flush();
    ASSERT_EQ(capture.count(PT_LEVEL_REWARD), 1u);
    EXPECT_EQ(capture.last(PT_LEVEL_REWARD)->readUint(), 20u);
    EXPECT_TRUE(view->level_reward_btn_[20]->get_enable());

    // The player reaches 40 and the server lists it (and not 20 any more).
    own->level_ = 40;
    // The open view is neither reopened nor switched to another tab, so the reply itself has to
    // refresh the rows. Level 20 has left the list but is still reached, which turns its button
    // from claimable to claimed.
    reward_info("10,40", "");
    rows = buttons(view->level_reward_btn_);
    EXPECT_EQ(rows[20], std::make_tuple(true, false, std::string("已领取")));
    EXPECT_EQ(rows[40], std::make_tuple(true, true, std::string("领取")));
    EXPECT_FALSE(std::get<0>(rows[50]));
}

// Recharge rows count from 1 and flags from 0: with "0,1", row 1 reads the 0 and row 2 reads the
// 1. Row 3 lies past the end of the list and row 0 is no row, so both answer false.
TEST_F(Activities, TheRechargeTabReadsOneFlagPerRowAndMissingFlagsAreZero) {
    own->pay_gold_ = 5000;
    reward_info("", "0,1");
    EXPECT_FALSE(activity->check_current_pay_reward(1));
    EXPECT_TRUE(activity->check_current_pay_reward(2));
    EXPECT_FALSE(activity->check_current_pay_reward(3));
    EXPECT_FALSE(activity->check_current_pay_reward(0));
    auto view = open();
    view->select_tab(KzActivityConfig::PAY_GIFT);
    auto rows = buttons(view->pay_reward_btn_);
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_EQ(rows[1], std::make_tuple(true, false, std::string("已领取"))) << "1988 reached";
    EXPECT_EQ(rows[2], std::make_tuple(true, true, std::string("领取")));
    // These rows have neither a flag nor a threshold within 5000, so they stay hidden, unlike row
    // 1, whose threshold is reached.
    for (int row = 3; row <= 8; ++row) EXPECT_FALSE(std::get<0>(rows[row])) << row;
    view->pay_reward_btn_[2]->do_callback();
    flush();
    ASSERT_EQ(capture.count(PT_PAY_REWARD), 1u);
    // The claim carries the row number, not the amount of the threshold.
    EXPECT_EQ(capture.last(PT_PAY_REWARD)->readUint(), 2u);
}

TEST_F(Activities, AGiftCodeReplyShowsItsResultAndEmptiesTheInputOnlyOnTheCodeTab) {
    auto view = open();
    view->select_tab(KzActivityConfig::CDKEY);
    ASSERT_TRUE(view->cdkey_input_);
    view->cdkey_input_->set_string("ABC-123 ");
    struct Case {
        int result;
        const char* text;
    };
    // The 7 takes the path of a result that is neither success nor the wrong-type failure, which
    // has a general failure text.
    for (const Case& c : {Case{NET_RET_SUCC, "获取礼包成功"}, Case{NET_RET_FAIL_TYPE, "激活码无效"}, Case{7, "激活失败"}}) {
        // The input is filled again for each case, because the previous reply emptied it and the
        // check for "" below would otherwise prove nothing. A refused code is cleared just like an
        // accepted one.
        view->cdkey_input_->set_string("ABC-123 ");
        cdkey_reply(c.result);
        auto alert = top_alert();
        ASSERT_TRUE(alert) << c.text;
        EXPECT_EQ(alert_text(*alert), c.text);
        alert->remove_from_parent();
        EXPECT_EQ(view->cdkey_input_->get_string(), "") << c.text;
    }
    // The code goes as typed, untrimmed.
    view->cdkey_input_->set_string(" KZ-WELCOME ");
    // The claim button is found by its node name among the layer's children. The count of one
    // request below also shows that the search found it.
    for (const auto& [raw, child] : view->activity_layer_->children())
        if (auto b = std::dynamic_pointer_cast<KzButton>(child); b && b->core() && b->core()->getName() == "cdkey_claim")
            b->callback_func_();
    flush();
    ASSERT_EQ(capture.count(PT_CDKEY_REQUEST), 1u);
    EXPECT_EQ(capture.last(PT_CDKEY_REQUEST)->readString(), " KZ-WELCOME ");

    // On another tab the box is shown and nothing else is touched.
    view->select_tab(KzActivityConfig::FIRST_PAY);
    // The code tab's input no longer exists here, so the handler has to show its alert without
    // touching it.
    cdkey_reply(NET_RET_SUCC);
    auto alert = top_alert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert_text(*alert), "获取礼包成功");
    EXPECT_FALSE(view->cdkey_input_);
}

TEST_F(Activities, TheFirstRechargeClaimNeedsAVipLevelAndAPendingGiftZero) {
    KzSession::make_members({KzVipController::MEMBER});
    auto vip = kz_vip_controller();
    ASSERT_TRUE(vip);
    auto& pending = vip->vip_gift_arry_;
    // `pending` refers to the controller's own list, so assigning to it changes what the next
    // opened view reads. The list holds gift 2 but not gift 0, and that is why VIP 2 sees the
    // button as claimed further down.
    pending = {2};

    own->vip_ = 0;
    // No tab is selected in this test: the view opens on the first-recharge tab. Each change of
    // VIP level or pending gifts is followed by a new open().
    auto view = open();
    EXPECT_FALSE(view->first_paygift_btn_) << "no claim button at VIP 0";

    own->vip_ = 2;
    view = open();
    ASSERT_TRUE(view->first_paygift_btn_);
    EXPECT_FALSE(view->first_paygift_btn_->get_enable());
    EXPECT_EQ(view->first_paygift_btn_->get_string(), "已领取");

    pending = {2, 0};
    view = open();
    ASSERT_TRUE(view->first_paygift_btn_->get_enable());
    EXPECT_EQ(view->first_paygift_btn_->get_string(), "领取");
    view->first_paygift_btn_->callback_func_();
    flush();
    // Every gift request is collected, so a second claim or one for gift 2 would fail the
    // comparison as well.
    std::vector<int> claimed;
    for (auto sent : capture.of(PT_VIP_GET_GIFT)) {
        korin::PacketReader in(sent);
        claimed.push_back(in.readInt());
    }
    EXPECT_EQ(claimed, std::vector<int>{0});
    // No server reply is delivered between the claim and this refresh, yet the button already
    // reads as claimed. The level tab differs: its button stays enabled until the next list
    // arrives.
    view->update_firstpayview();
    EXPECT_FALSE(view->first_paygift_btn_->get_enable());
    EXPECT_EQ(view->first_paygift_btn_->get_string(), "已领取");
}

TEST_F(Activities, TappingTheShownTabAgainChangesNothing) {
    auto view = open();
    view->select_tab(KzActivityConfig::CDKEY);
    view->select_tab(KzActivityConfig::LEVEL_UP);
    // The content layer and a row button are kept to compare identity: a tab that was rebuilt
    // would hold new objects even if it looked the same.
    const auto content = view->activity_layer_;
    const auto row = view->level_reward_btn_[10];
    // Tab ids start at 1 and the button array at 0.
    view->tab_buttons_[KzActivityConfig::LEVEL_UP - 1]->callback_func_();
    EXPECT_EQ(view->activity_layer_, content);
    EXPECT_EQ(view->level_reward_btn_[10], row);
    EXPECT_EQ(view->cur_activity_, KzActivityConfig::LEVEL_UP);
    activity->close_activity_view();
    EXPECT_FALSE(activity->activity_view_);
}

// Level 40 passes the gates at 25, 35 and 31 and fails those at 45 and 50, so one level covers
// both outcomes.
TEST_F(Activities, TheHubEntersAModeFromItsGateLevelAndSaysWhenItOpensBelow) {
    KzSession::make_members({KzQujingController::MEMBER});
    own->level_ = 40;
    activity->open_normalactivity_view();
    auto hub = activity->normalacitvity_view_;
    ASSERT_TRUE(hub);
    EXPECT_EQ(hub->cur_row_, 1) << "a hub opens on its first mode";

    struct Case {
        int row;
        const char* refusal;  // nullptr: the mode opens
    };
    for (const Case& c : {Case{2, "45级开启魔王副本"}, Case{4, "50级开启七十二变"}}) {
        // Tapping a row only selects it; the gate is checked when the enter button is pressed. A
        // refused mode therefore stays selected.
        hub->row_buttons_[c.row - 1]->callback_func_();
        EXPECT_EQ(hub->cur_row_, c.row);
        hub->enter_button_->callback_func_();
        EXPECT_TRUE(said(c.refusal));
        EXPECT_TRUE(activity->normalacitvity_view_) << "the hub stays open";
    }

    hub->row_buttons_[0]->callback_func_();
    hub->enter_button_->callback_func_();
    EXPECT_FALSE(activity->normalacitvity_view_);
    flush();
    EXPECT_EQ(capture.count(PT_ELITE_STAGE_LIST), 1u) << "the elite chooser asks for its stages";

    // Entering the first mode closed the hub, so it is opened again. enter(5) goes to the mode
    // directly, without selecting its row, and level 40 is above that row's 31.
    activity->open_normalactivity_view();
    activity->normalacitvity_view_->enter(5);
    EXPECT_FALSE(activity->normalacitvity_view_) << "the hub closes first";
    EXPECT_TRUE(until([] { return kz_qujing_controller()->qujing_view_ != nullptr; }))
        << "the escort map opens";

    // Exactly at the gate: the Tang monk's 35.
    own->level_ = 35;
    // Level 35 against a gate of 35 must open the mode, so the comparison includes the gate level
    // itself.
    activity->open_normalactivity_view();
    activity->normalacitvity_view_->enter(3);
    EXPECT_FALSE(activity->normalacitvity_view_);
    flush();
    EXPECT_EQ(capture.count(PT_TANGSHENG_STAGE_LIST), 1u);
}

}  // namespace
}  // namespace growth_test
