// The VIP state as the player meets it: the gold still needed and the progress towards the
// next level, the pending-gift texts, the level digits, the VIP window (its pager's first
// page, its next-level line, its gift icons and claim-all button, the claim replies) and the
// two purchase dialogs with what they send.
#include <algorithm>

#include "platform/engine/nodes/Sprite.hpp"
#include "src/legacy/Hud/KzFigureHeadInfo.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzLayerMask.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/Vip/KzBuyCopyView.hpp"
#include "src/legacy/Vip/KzBuyPowerView.hpp"
#include "src/legacy/Vip/KzVipController.hpp"
#include "src/legacy/Vip/KzVipPageConfig.hpp"
#include "src/legacy/Vip/KzVipView.hpp"
#include "tests/legacy/growth/GrowthFixture.hpp"

namespace growth_test {
namespace {

std::string line_of(const KzBuyDialog& dialog) {
    std::string text;
    for (const auto& label : dialog.line_) text += label->get_string().value_or("");
    return text;
}

// Whether the sprite shows that frame.
bool shows(const KzSprite& sprite, const std::string& frame) {
    return sprite.sprite() && sprite.sprite()->getSpriteFrame() &&
           sprite.sprite()->getSpriteFrame() == engine::SpriteFrameCache::instance().getSpriteFrameByName(frame);
}

class Vip : public GrowthTest {
protected:
    void SetUp() override {
        GrowthTest::SetUp();
        for (int d = 0; d <= 9; ++d) {
            blank_frame("vip_level_" + std::to_string(d), 16, 22);
            blank_frame("vip_big_" + std::to_string(d), 30, 40);
        }
        for (const char* f : {"vip_level_logo", "frameui_vip_title", "vip_world4", "vip_world5", "frameui_vip_gift",
                              "frameui_payget", "frameui_chengsebutton", "frameui_nextpage", "frameui_close",
                              "frameui_normalbutton", "200304.png", "ui_gzselect.png"})
            blank_frame(f, 60, 40);
        KzSession::make_members({KzVipController::MEMBER});
        vip = kz_vip_controller();
        ASSERT_TRUE(vip);
    }
    void level(int vip_level, int paid) {
        own->vip_ = vip_level;
        own->pay_gold_ = paid;
    }
    void gifts(const std::string& text) {
        deliver(*vip, &KzVipController::on_vip_gift_info, ST_VIP_GIFT_INFO,
                [&](korin::Packet& p) { p.writeString(text); });
    }
    void claimed(int gift, const std::string& text) {
        deliver(*vip, &KzVipController::on_get_vip_gift, ST_VIP_GET_GIFT, [&](korin::Packet& p) {
            p.writeInt(gift);
            p.writeString(text);
        });
    }
    std::shared_ptr<KzVipView> open() {
        vip->open_vip_view();
        settle(3);
        return vip->vip_view_;
    }

    std::shared_ptr<KzVipController> vip;
};

TEST_F(Vip, NeedAndProgressFollowTheLevelAndThePaidGold) {
    struct Case {
        int level, paid;
        int64_t need;
        double percent;
    };
    for (const Case& c : {Case{0, 0, 50, 0}, Case{0, 30, 20, 60}, Case{3, 300, 200, 0}, Case{3, 400, 100, 50},
                          Case{14, 600000, 400000, 20}, Case{15, 1000000, 0, 100}, Case{15, 0, 0, 100},
                          // paid gold out of step with the level goes to the bar unchanged
                          Case{2, 50, 250, -66.666666666666671}}) {
        level(c.level, c.paid);
        EXPECT_EQ(vip->get_vip_level(), c.level);
        EXPECT_EQ(vip->get_next_need(), c.need) << c.level << " " << c.paid;
        EXPECT_DOUBLE_EQ(vip->get_vip_process(), c.percent) << c.level << " " << c.paid;
    }
    // Without an own model the level is 0.
    players->set_player_owner_model(nullptr);
    EXPECT_EQ(vip->get_vip_level(), 0);
}

TEST_F(Vip, GiftTextsAreTheirRunsOfDigits) {
    struct Case {
        const char* text;
        std::vector<int> gifts;
    };
    for (const Case& c : {Case{"0,3,5", {0, 3, 5}}, Case{"", {}}, Case{"12", {12}}, Case{"1 2", {1, 2}},
                          Case{"-1", {1}}, Case{"a7b;;9", {7, 9}}, Case{",,", {}}}) {
        gifts(c.text);
        EXPECT_EQ(vip->get_vip_gift_array(), c.gifts) << c.text;
        EXPECT_EQ(vip->vip_gift_list_, c.text);
    }
    // A claim reply carries the list after the claim.
    claimed(3, "0,5");
    EXPECT_EQ(vip->get_vip_gift_array(), (std::vector<int>{0, 5}));
}

TEST_F(Vip, LevelDigitsAreOneSpriteBelowTenAndAPairFromTen) {
    auto seven = KzVipController::config_vip_level(7);
    EXPECT_TRUE(shows(*seven, "vip_level_7"));
    EXPECT_TRUE(seven->children().empty());
    auto ten = KzVipController::config_vip_level(10);
    EXPECT_TRUE(shows(*ten, "vip_level_1"));
    ASSERT_EQ(ten->children().size(), 1u);
    auto units = std::dynamic_pointer_cast<KzSprite>(ten->children().begin()->second);
    ASSERT_TRUE(units);
    EXPECT_TRUE(shows(*units, "vip_level_0"));
    EXPECT_DOUBLE_EQ(units->get_point_positionX(), 16) << "at the tens digit's right edge";
    EXPECT_TRUE(shows(*KzVipController::config_big_vip_level(15), "vip_big_1"));
    // The HUD header draws the same digits.
    EXPECT_TRUE(shows(*KzFigureHeadInfo::config_vip_level(12), "vip_level_1"));
}

TEST_F(Vip, TheWindowOpensOnTheNextLevelsPage) {
    ASSERT_EQ(vip_page_config().size(), static_cast<size_t>(MAX_VIP_LV));
    struct Case {
        int level, paid, page;
        bool next_line;
        const char* need;
    };
    for (const Case& c : {Case{0, 0, 1, true, "50"}, Case{3, 300, 4, true, "200"}, Case{15, 1000000, 1, false, ""}}) {
        level(c.level, c.paid);
        auto view = open();
        ASSERT_TRUE(view);
        EXPECT_EQ(view->vip_level_, c.level);
        EXPECT_EQ(view->current_page(), c.page) << c.level;
        EXPECT_EQ(static_cast<bool>(view->next_need_ttf_), c.next_line) << c.level;
        if (view->next_need_ttf_) EXPECT_EQ(view->next_need_ttf_->get_string(), c.need);
        ASSERT_TRUE(view->pages_.count(c.page));
        // Each line of a page is its text and ";".
        const auto& lines = vip_page_config()[static_cast<size_t>(c.page - 1)];
        ASSERT_EQ(view->pages_[c.page]->page_.size(), lines.size());
        EXPECT_EQ(view->pages_[c.page]->page_.front()->get_string(), lines.front() + ";");
        view->close();
    }
}

TEST_F(Vip, GiftIconsAndTheClaims) {
    level(5, 1200);
    // Before the first gift message: no icon, the claim-all button disabled.
    auto empty = open();
    EXPECT_TRUE(empty->vip_gift_array_.empty());
    EXPECT_FALSE(empty->rev_btn_->get_enable());
    empty->close();

    gifts("0,3,5");
    auto view = open();
    ASSERT_EQ(view->vip_gift_array_.size(), 3u);
    EXPECT_TRUE(view->rev_btn_->get_enable());
    EXPECT_EQ(view->vip_gift_array_.at(3)->gift_, 3);
    // Gifts arriving while it is open add no icon.
    gifts("0,3,5,6");
    EXPECT_EQ(view->vip_gift_array_.size(), 3u);
    // The claim-all button sends -1, as receive_vip_gift without a level does.
    view->rev_btn_->callback_func_();
    vip->receive_vip_gift();
    vip->receive_vip_gift(0);
    ASSERT_TRUE(until([&] { return capture.count(PT_VIP_GET_GIFT) == 3; }));
    const auto sent = capture.of(PT_VIP_GET_GIFT);
    std::vector<int> levels;
    for (auto p : sent) levels.push_back(static_cast<int32_t>(world_test::Sent(p).readUint()));
    EXPECT_EQ(levels, (std::vector<int>{-1, -1, 0}));
    // A reply for one level leaves the icons, one for every gift removes them; the button stays.
    claimed(3, "0,5,6");
    EXPECT_EQ(view->vip_gift_array_.size(), 3u);
    claimed(-1, "");
    EXPECT_TRUE(view->vip_gift_array_.empty());
    EXPECT_TRUE(view->rev_btn_->get_enable());
    // A reopened window shows the list as it is now.
    view->close();
    gifts("6");
    auto again = open();
    ASSERT_EQ(again->vip_gift_array_.size(), 1u);
    EXPECT_TRUE(again->vip_gift_array_.count(6));
}

TEST_F(Vip, ThePurchaseDialogsSayWhatTheyBuyAndSendIt) {
    auto power = KzBuyPowerView::create();
    EXPECT_EQ(line_of(*power), "您将使用10元宝增加20点体力值");
    auto copy = KzBuyCopyView::create(std::nullopt, 20126);
    EXPECT_EQ(copy->price_, 20);
    EXPECT_EQ(line_of(*copy), "您将使用20元宝增加一次挑战");
    EXPECT_EQ(line_of(*KzBuyCopyView::create(58, 20126)), "您将使用58元宝增加一次挑战");

    // "购买" closes the dialog, then buys; nothing is tested locally.
    own->gold_ = 0;
    vip->open_buypower_view();
    std::shared_ptr<KzBuyPowerView> shown;
    for (const auto& [raw, child] : kz_scene_mng()->get_current_scene()->children())
        if (auto d = std::dynamic_pointer_cast<KzBuyPowerView>(child)) shown = d;
    ASSERT_TRUE(shown);
    shown->buy_btn_->callback_func_();
    EXPECT_FALSE(shown->get_parent());
    copy->buy_btn_->callback_func_();
    ASSERT_TRUE(until([&] { return capture.count(PT_BUY_POWER) == 1 && capture.count(PT_STAGE_INCR_TIMES) == 1; }));
    auto attempt = capture.last(PT_STAGE_INCR_TIMES);
    EXPECT_EQ(attempt->readUint(), 20126u);
    EXPECT_EQ(attempt->readUint(), 1u);

    // A bought attempt is always answered "购买成功".
    deliver(*vip, &KzVipController::on_stage_incr_times, ST_STAGE_INCR_TIMES, [](korin::Packet& p) {
        for (uint32_t v : {20126u, 1u, 0u}) p.writeUint(v);
    });
    EXPECT_TRUE(said("购买成功"));
}

}  // namespace
}  // namespace growth_test
