/*
 * Parks callbacks on the named stacks of the delayed-message controller and checks the icons and
 * count badges that stand for them. A stack lives on without a HUD; its icon exists only while
 * there is a HUD node to hold it and something is parked. Tapping an icon pops the newest callback
 * and runs it, and server messages are parked on the same stacks by type.
 */
#include <gtest/gtest.h>

#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/Core/KzUpcall.hpp"
#include "src/legacy/GameChat/KzNoticeButton.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "tests/legacy/chat/ChatFixture.hpp"

namespace {

using namespace chat_test;

class KzDelayMsgTest : public ChatFixture {
protected:
    KzDelayMsgTest() {
        for (const char* f : {"frameui_mail_tips", "frameui_xiulian_tips", "frameui_msg_tips"})
            frame(f, 40, 40);
        frame("frameui_msg_num", 20, 20);
    }
    // Builds the town's HUD layer and lets the layer manager's hook refresh the icons.
    void enter_town() {
        // A plain node stands in for the HUD. It has to be stored under SHOW_LAYER_UI before the
        // hook runs, because the icons are attached to the node found there.
        hud_ = std::make_shared<KzNode>();
        hud_->core_ = engine::Node::create();
        show(hud_);
        layer_mng()->layer_array_[SHOW_LAYER_UI] = hud_;
        // The next line dereferences the hook. A failed ASSERT leaves only this helper, not the
        // test that called it.
        ASSERT_TRUE(KzUpcall<KzParkedNotices>::get());
        KzUpcall<KzParkedNotices>::get()->show_notices();
    }
    void tap(const KzDelayMsg& stack) {
        // The point is copied first, since the tap may change the stack it belongs to.
        const LegacyPoint p = stack.point_;
        driver.touchBegan(p.x, p.y);
        driver.touchEnded(p.x, p.y);
        driver.steps(3);
    }
    // The badge's text, or "" when no badge is shown.
    static std::string badge(const KzDelayMsg& stack) {
        // An empty answer covers both a missing icon and an icon without a number, so a test that
        // expects a count of one asserts the icon first.
        if (!stack.notice_button_ || !stack.notice_button_->num_label_) return "";
        return stack.notice_button_->num_label_->get_string().value_or("");
    }

    std::shared_ptr<KzNode> hud_;
    std::vector<std::string> ran_;
};

TEST_F(KzDelayMsgTest, TapsRunTheLastParkedFirstAndTheBadgeFollowsTheCount) {
    enter_town();
    auto& general = delay().general_msg_;
    // name is captured by value because the callbacks run after the loop has ended.
    for (const char* name : {"A", "B", "C"})
        delay().push_msg("general", [this, name] { ran_.push_back(name); });
    ASSERT_TRUE(general.notice_button_);
    EXPECT_EQ(general.notice_button_->get_parent(), hud_);
    EXPECT_EQ(badge(general), "3");
    tap(general);
    EXPECT_EQ(ran_, std::vector<std::string>{"C"});
    EXPECT_EQ(badge(general), "2");
    tap(general);
    ASSERT_TRUE(general.notice_button_);
    EXPECT_EQ(badge(general), "");  // a count of one shows the icon alone
    tap(general);
    EXPECT_EQ(ran_, (std::vector<std::string>{"C", "B", "A"}));
    EXPECT_FALSE(general.notice_button_);
    EXPECT_EQ(general.get_count(), 0);
    // The point remains readable after the icon is gone, so the tap lands where it used to be.
    tap(general);  // nothing left: nothing happens
    EXPECT_EQ(ran_.size(), 3u);
}

TEST_F(KzDelayMsgTest, ATouchThatEndsOutsideTheIconRunsNothing) {
    enter_town();
    delay().push_msg("mail", [this] { ran_.push_back("m"); });
    const LegacyPoint p = delay().mail_msg_.point_;
    auto icon = delay().mail_msg_.notice_button_;
    driver.touchBegan(p.x, p.y);
    driver.advance(0.1, 0.05);
    EXPECT_DOUBLE_EQ(icon->get_scale(), KzNoticeButton::PRESS_SCALE);
    // 200 points to the right is far outside the 40-point icon. The release restores the scale but
    // leaves the message parked.
    driver.touchEnded(p.x + 200, p.y);
    driver.advance(0.1, 0.05);
    EXPECT_DOUBLE_EQ(icon->get_scale(), 1);
    EXPECT_TRUE(ran_.empty());
    EXPECT_EQ(delay().mail_msg_.get_count(), 1);
}

TEST_F(KzDelayMsgTest, StacksFilledWithoutAHudShowWhenTheTownIsBuilt) {
    delay().push_msg("mail", [] {});
    delay().push_msg("mail", [] {});
    delay().push_msg("xiulian", [] {});
    EXPECT_FALSE(delay().mail_msg_.notice_button_);
    enter_town();
    ASSERT_TRUE(delay().mail_msg_.notice_button_);
    EXPECT_EQ(badge(delay().mail_msg_), "2");
    ASSERT_TRUE(delay().xiulian_msg_.notice_button_);
    EXPECT_FALSE(delay().general_msg_.notice_button_);
    // One row below the top-left corner, mail then practice then general, 53 apart.
    EXPECT_DOUBLE_EQ(delay().xiulian_msg_.point_.x - delay().mail_msg_.point_.x, 53 * g_res);
    EXPECT_DOUBLE_EQ(delay().general_msg_.point_.x - delay().xiulian_msg_.point_.x, 53 * g_res);

    // A scene change drops the icons and keeps the stacks; the next town shows them again.
    delay().release();
    EXPECT_FALSE(delay().mail_msg_.notice_button_);
    EXPECT_EQ(delay().mail_msg_.get_count(), 2);
    // Builds a new HUD node, so the icon has to be made again; its 2 comes from the stack, which
    // release() left alone.
    enter_town();
    EXPECT_EQ(badge(delay().mail_msg_), "2");

    delay().mail_msg_.clear_msg();
    EXPECT_FALSE(delay().mail_msg_.notice_button_);
    EXPECT_EQ(delay().mail_msg_.get_count(), 0);
}

TEST_F(KzDelayMsgTest, ACallbackThatParksOnItsOwnStackLeavesTheIconAtOne) {
    enter_town();
    // The tap takes the only message (1 to 0) and its callback parks another (0 to 1). If the icon
    // were dropped after the callback on the strength of the earlier 0, the new message would have
    // nothing to tap.
    delay().push_msg("general", [this] { delay().push_msg("general", [] {}); });
    tap(delay().general_msg_);
    ASSERT_TRUE(delay().general_msg_.notice_button_);
    EXPECT_EQ(delay().general_msg_.get_count(), 1);
    EXPECT_EQ(badge(delay().general_msg_), "");
}

TEST_F(KzDelayMsgTest, UnknownStacksAndMissingCallbacksAreIgnored) {
    delay().push_msg("other", [] {});
    // Calling an empty std::function throws, so it must be turned away when parked rather than
    // when tapped.
    delay().push_msg("general", {});
    EXPECT_EQ(
        delay().general_msg_.get_count() + delay().mail_msg_.get_count() + delay().xiulian_msg_.get_count(),
        0);
    // An unknown name gives a null pointer, which callers have to check before use.
    EXPECT_EQ(delay().stack("other"), nullptr);
}

TEST_F(KzDelayMsgTest, ServerMessagesParkByType) {
    struct Case {
        int type;
        const char* stack;
    };
    // Mail has its own stack; the system type and the unlisted values 7 and -1 all go to general.
    for (const Case c : {Case{DELAY_MESSAGE_TYPE_SYSTEM, "general"}, Case{DELAY_MESSAGE_TYPE_MAIL, "mail"},
                         Case{7, "general"}, Case{-1, "general"}}) {
        SCOPED_TRACE(c.type);
        // The stacks carry over from case to case, so the check is for growth by one.
        const int before = delay().stack(c.stack)->get_count();
        korin::Packet p(ST_DELAY_MESSAGE);
        p.writeInt(c.type);
        p.writeString("read me");
        auto in = incoming(p);
        delay().on_delay_message(in);
        EXPECT_EQ(delay().stack(c.stack)->get_count(), before + 1);
    }
    korin::Packet short_one(ST_DELAY_MESSAGE);
    short_one.writeInt(1);
    auto in = incoming(short_one);
    delay().on_delay_message(in);
    // Still the three from the system, 7 and -1 cases: the packet that ends before its text parks
    // nothing.
    EXPECT_EQ(delay().general_msg_.get_count(), 3);
    delay().general_msg_.pop_msg();  // opens the alert (not shown without a top layer)
    EXPECT_EQ(delay().general_msg_.get_count(), 2);
}

}  // namespace
