// The nearby players' pages, the mail records and the mailbox, the social window's tabs and
// the message-to-GM form.
#include <gtest/gtest.h>

#include "src/legacy/Data/KzIdConst.hpp"
#include "src/legacy/Friend/KzNearbyFriendView.hpp"
#include "src/legacy/Gm/KzGmView.hpp"
#include "src/legacy/Guild/KzGuildController.hpp"
#include "src/legacy/Guild/KzGuildMailView.hpp"
#include "src/legacy/Interaction/KzInteractionView.hpp"
#include "src/legacy/Mail/KzMailButton.hpp"
#include "src/legacy/Mail/KzMailSystemView.hpp"
#include "src/legacy/Mail/KzMailView.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzCursorTextField.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzTagBar.hpp"
#include "src/legacy/Model/KzPlayerModel.hpp"
#include "tests/legacy/social/LoopbackFixture.hpp"
#include "tests/legacy/social/SocialTownFixture.hpp"

namespace {

using namespace social_test;

// ---- nearby players (no town: the registry's records make no figures) ----

class KzNearbyTest : public LoopbackFixture {
protected:
    // No town is set up, so the pages are built from player records alone.
    KzNearbyTest() { KzSession::make_members({"KzPlayerMng", "KzFriendController", "KzNearbyFriendController"}); }
    // Adds n players with consecutive ids starting at from, so row i of a fresh view is expected
    // to hold player i + 1. Jobs cycle through 1 to 4: player 3 gets job 4 and player 4 gets job
    // 1.
    void others(int n, int from = 1) {
        auto mng = KzSession::get<KzPlayerMng>("KzPlayerMng");
        for (int i = from; i < from + n; ++i) {
            auto m = std::make_shared<KzPlayerModel>();
            m->player_id_ = i;
            m->objid_ = 10000 + i;
            m->player_name_ = "p" + std::to_string(i);
            m->job_ = 1 + i % 4;
            m->level_ = 20;
            mng->add_other_player_model(m);
        }
    }
    std::shared_ptr<KzNearbyFriendController> nearby() const { return kz_nearby_friend_controller(); }
};

TEST_F(KzNearbyTest, TheOpeningTakesNinetyNineRowsAndThePageCountRoundsDownPlusOne) {
    struct Case {
        int players;
        size_t rows;
        int pages;
    };
    // Pages are rows / 8 + 1 in whole numbers: 7 rows give 1 page, and 150 players are cut to 99
    // rows, giving 12 + 1 = 13. Exactly 8 rows give 2 pages, the second one empty.
    for (const Case& c : std::vector<Case>{{0, 0, 1}, {7, 7, 1}, {8, 8, 2}, {150, 99, 13}}) {
        // The members are made anew for each case so that the players of the previous case are not
        // counted again.
        KzSession::make_members({"KzPlayerMng", "KzNearbyFriendController"});
        others(c.players);
        auto view = nearby()->create_view();
        EXPECT_EQ(view->info_list_.size(), c.rows) << c.players;
        EXPECT_EQ(view->page_num_, c.pages) << c.players;
        // Page 1 is built at once: up to eight panels.
        EXPECT_EQ(view->friend_layer_list_.size(), std::min<size_t>(c.rows, PAGE_FRIEND_NUM)) << c.players;
    }
}

TEST_F(KzNearbyTest, ArrivalsAreAppendedOnceAndANewFriendLosesTheAddButton) {
    others(99);
    auto view = nearby()->create_view();
    // Arrivals beyond the opening's limit, one of them twice.
    for (int pid : {200, 201, 200}) {
        auto m = std::make_shared<KzPlayerModel>();
        m->player_id_ = pid;
        m->player_name_ = "new";
        nearby()->add_other_player_model(m);
    }
    // 99 rows plus the two distinct arrivals make 101: the limit of 99 holds for the opening only.
    // The page count stays 101 / 8 + 1 = 13.
    EXPECT_EQ(view->info_list_.size(), 101u);
    EXPECT_EQ(view->page_num_, 13);
    ASSERT_TRUE(view->friend_layer_list_.at(0).add_btn_);
    // became_friend takes a player id while the panels are keyed by row from 0, so player 1 is
    // panel 0.
    nearby()->became_friend(1);
    EXPECT_FALSE(view->friend_layer_list_.at(0).add_btn_);
    // A row whose panel is not built yet keeps its flag: its panel gets the button later.
    nearby()->became_friend(50);
    // Page 7 covers rows 48 to 55, and player 50 sits in row 49. That panel does not exist before
    // this call.
    view->load_page(7);
    EXPECT_TRUE(view->friend_layer_list_.at(49).add_btn_);
}

// ---- mail ----

TEST(KzMailModelTest, ItemTextOpTextAndDate) {
    // Empty pieces between semicolons are skipped, so only two items remain. Within an item the
    // second field is the id, the third the number, the fifth strenLevel and the sixth saveType.
    const auto items = KzMailModel::parse_items(";;1,110101,1,0,5,1;1,110102,12,0,1,2;;");
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].itemId, "110101");
    EXPECT_EQ(items[0].number, "1");
    EXPECT_EQ(items[0].strenLevel, "5");
    EXPECT_EQ(items[1].saveType, "2");
    EXPECT_TRUE(KzMailModel::parse_items("").empty());
    // With several entries the last one wins: of 1,300 and 2,400 only type 2 and player 400 are
    // kept.
    const auto op = KzMailModel::parse_op_text("1,300;2,400");
    EXPECT_EQ(op.type_, "2");
    EXPECT_EQ(op.player_id_, "400");
    EXPECT_FALSE(KzMailModel::parse_op_text("").player_id_);
    // The date is worked out in local time, so the zone is fixed to keep the result the same on
    // every machine. tzset makes the C library take up the new value, which then holds for the
    // rest of the process.
    setenv("TZ", "UTC", 1);
    tzset();
    // Month and day are written without leading zeros.
    EXPECT_EQ(KzMailModel::date_text(1709640000), "2024-3-5");
}

// Mail reaches the client in two steps, and the helpers follow them: list delivers the headers,
// info the text, money and attachments of one mail. Both go through the controller's real
// handlers, so an open page is updated as in play. open_box can be called before or after list,
// but a row exists only for a listed mail.
class KzMailTest : public SocialTown {
protected:
    // The number shown on an attachment's icon, "" for none.
    static std::string count_label(const KzSpriteButton& icon) {
        // The icon's own label is passed over, so the first other text label among its children is
        // taken as the count.
        for (const auto& [raw, child] : icon.children())
            if (auto label = std::dynamic_pointer_cast<KzLabelTTF>(child); label && label != icon.label_)
                return label->get_string().value_or("");
        return "";
    }
    std::shared_ptr<KzMailController> mail() const { return kz_mail_controller(); }
    // Each id becomes one unread mail addressed to the own player. The type is shared by the whole
    // answer, so mails of different types need separate calls.
    void list(const std::vector<int>& ids, int type = 1) {
        auto p = in(ST_MAIL_LIST, [&](korin::Packet& w) {
            w.writeUbyte(1);
            w.writeUbyte(1);
            w.writeInt(0);
            w.writeInt(static_cast<int32_t>(ids.size()));
            for (int id : ids) {
                w.writeInt(id);
                w.writeUbyte(static_cast<uint8_t>(type));
                w.writeUbyte(MAIL_UNREAD);
                w.writeUbyte(0);
                w.writeInt(1709640000);
                w.writeString("系统");
                w.writeInt(0);
                w.writeInt(OWN_PLAYER);
                w.writeString("标题" + std::to_string(id));
                w.writeUbyte(0);
            }
        });
        mail()->on_mail_list(p);
    }
    // An info answer fills a mail that an earlier list answer has created, so list has to come
    // first with the same id.
    void info(int id, const std::string& items, int money = 0, const std::string& op_text = "") {
        auto p = in(ST_MAIL_INFO, [&](korin::Packet& w) {
            w.writeUbyte(1);
            w.writeInt(id);
            w.writeString("正文");
            w.writeInt(money);
            w.writeString(items);
            w.writeString(op_text);
        });
        mail()->on_mail_info(p);
    }
    // Opens the mailbox directly, without the social window around it, and returns the inner page
    // that holds the rows and the attachment slots.
    std::shared_ptr<KzMailSystemView> open_box() {
        mail()->is_first_open_ = false;
        auto box = mail()->_open_mail();
        if (auto scene = kz_scene_mng()->get_current_scene()) scene->add_child(box);
        return box->system_view_;
    }
};

TEST_F(KzMailTest, TwoNoticesWhileTheMailboxIsAbsentAreClearedByTheFirstOk) {
    list({1});
    list({2});
    auto* notices = kz_delay_msg_controller();
    ASSERT_EQ(notices->mail_msg_.call_back_list_.size(), 2u);
    // Running the notice only shows its alert; both entries stay on the stack until OK is pressed.
    notices->mail_msg_.call_back_list_.back()();
    auto alert = alert_showing("收到新邮件");
    ASSERT_TRUE(alert);
    alert->ok_callback();
    EXPECT_TRUE(notices->mail_msg_.call_back_list_.empty());
    // The OK opened the social window's mail tab.
    ASSERT_TRUE(kz_interaction_controller()->view_);
    // The tab is looked up by name because its number depends on which tabs the window has.
    EXPECT_EQ(kz_interaction_controller()->view_->tag_bar_->get_cur_tag(),
              kz_interaction_controller()->view_->tag_bar_->tag_map_.at("邮件"));
}

TEST_F(KzMailTest, SelectingAsksOnceTheIconsFollowTheStateAndSixSlotsShow) {
    list({5});
    auto page = open_box();
    ASSERT_EQ(page->rows_.size(), 1u);
    auto row = page->rows_.front();
    page->select_mail(*row);
    // The second tap comes before any answer has arrived and must not send a second request.
    page->select_mail(*row);
    flush_social();
    EXPECT_EQ(social.count(PT_GET_MAIL_INFO), 1u);

    std::string seven;
    // The first item has a count of 1 and the other six a count of 2, which gives both label
    // cases. Seven is one more than the page can show.
    for (int i = 0; i < 7; ++i) seven += "1,110101," + std::to_string(i == 0 ? 1 : 2) + ",0,1,1;";
    info(5, seven, 300);
    auto m = mail()->mail_mng_.get_mail_model(5);
    EXPECT_EQ(m->mail_state_, MAIL_READ);
    // The model keeps all seven items; only the page stops at six.
    EXPECT_EQ(m->item_list_.size(), 7u);
    EXPECT_EQ(page->slot_icons_.size(), 6u);
    // A count of 1 shows no number; 2 shows "2".
    auto icon = [&](size_t i) { return std::dynamic_pointer_cast<KzSpriteButton>(page->slot_icons_[i]); };
    ASSERT_TRUE(icon(0) && icon(1));
    EXPECT_EQ(count_label(*icon(0)), "");
    EXPECT_EQ(count_label(*icon(1)), "2");
    EXPECT_EQ(page->money_label_->get_string(), "300");

    // A loaded mail shows at once: nothing more is asked.
    page->set_mail(nullptr);
    page->select_mail(*row);
    flush_social();
    EXPECT_EQ(social.count(PT_GET_MAIL_INFO), 1u);

    auto taken = in(ST_MAIL_ITEM, [](korin::Packet& w) {
        w.writeInt(1);
        w.writeInt(5);
    });
    mail()->on_mail_item(taken);
    // The model fetched earlier is changed in place by the answer, so m shows the emptied money
    // without a new lookup.
    EXPECT_EQ(m->money_, 0);
    EXPECT_TRUE(page->slot_icons_.empty());
    EXPECT_FALSE(row->attachment_icon_);
}

TEST_F(KzMailTest, DeleteAndTakeNeedASelectedMail) {
    list({5});
    auto page = open_box();
    // A list answer that repeats a held mail adds no second row.
    list({5});
    ASSERT_EQ(mail()->mail_mng_.mail_list_.size(), 1u);
    ASSERT_EQ(page->rows_.size(), 1u);
    page->on_delete();
    ASSERT_TRUE(alert_showing("请选择邮件"));
    // The alert is removed so that the check after on_take cannot be met by the one from
    // on_delete.
    alert_showing("请选择邮件")->remove_from_parent();
    page->on_take();
    ASSERT_TRUE(alert_showing("请选择邮件"));
    page->select_mail(*page->rows_.front());
    page->on_delete();
    flush_social();
    // The count of 1 also shows that the delete without a selection sent nothing.
    ASSERT_EQ(social.count(PT_DELETE_MAIL), 1u);
    auto sent = social.first(PT_DELETE_MAIL);
    EXPECT_EQ(sent->readUint(), 1u);
    EXPECT_EQ(sent->readUint(), 5u);
    // The mail leaves only with the server's answer.
    EXPECT_EQ(mail()->mail_mng_.mail_list_.size(), 1u);
    auto gone = in(ST_DELETE_MAIL, [](korin::Packet& w) {
        w.writeUbyte(1);
        w.writeInt(1);
        w.writeInt(5);
    });
    mail()->on_delete_mail(gone);
    EXPECT_TRUE(mail()->mail_mng_.mail_list_.empty());
    EXPECT_TRUE(page->rows_.empty());
}

TEST_F(KzMailTest, AGuildApplicationShowsTheApprovalViewWhoseApprovalNamesTheLastApplicant) {
    // The approval view belongs to the guild feature, so its controller is added to the town's
    // members first.
    KzSession::make_members({KzGuildController::MEMBER});
    list({7}, MAIL_TYPE_PARTY);
    auto page = open_box();
    page->select_mail(*page->rows_.front());
    // The op text names two applicants, 300 and then 400. As in parse_op_text the last one wins,
    // so the approval below is sent for 400.
    info(7, "", 0, "1,300;1,400");
    auto approval = std::dynamic_pointer_cast<KzGuildMailView>(page->lower_panel_);
    ASSERT_TRUE(approval) << "the guild's approval view in place of the attachments";
    EXPECT_TRUE(page->slot_icons_.empty());
    EXPECT_FALSE(page->take_btn_->core()->isVisible()) << "no 领取 without attachments";
    ASSERT_TRUE(approval->guild_mail_info_);
    EXPECT_EQ(approval->guild_mail_info_->player_id_, "400");
    approval->on_press(EVENT_GUILD_MAIL_AGREE_APPLY);
    flush_social();
    ASSERT_EQ(social.count(PT_GUILD_APPLY_CONFIRM), 1u);
    auto sent = social.first(PT_GUILD_APPLY_CONFIRM);
    EXPECT_EQ(sent->readUint(), 400u);
    EXPECT_EQ(sent->readUint(), 1u);

    // A system mail shown next has its attachments and 领取 again.
    list({8});
    ASSERT_EQ(page->rows_.size(), 2u);
    page->select_mail(*page->rows_.back());
    // This mail has money but no items, and that alone is enough to bring the take button back.
    info(8, "", 100);
    EXPECT_FALSE(std::dynamic_pointer_cast<KzGuildMailView>(page->lower_panel_));
    EXPECT_TRUE(page->take_btn_->core()->isVisible());
}

// ---- the social window ----

TEST_F(KzMailTest, TheSocialWindowHasTwoTabsWithFriendsClosedAndClosesOnlyVisitedTabs) {
    // The function passed in tells the window whether friends are open. With false it has two tabs
    // and mail is number 2; with true it has four.
    auto closed = std::make_shared<KzInteractionView>([] { return false; });
    EXPECT_EQ(closed->tag_bar_->btn_num_, 2);
    EXPECT_EQ(closed->tag_bar_->tag_map_.at("邮件"), 2);
    closed->tag_bar_->set_select(1);
    closed->tag_bar_->set_select(std::string("组队"));
    EXPECT_EQ(closed->tag_bar_->get_cur_tag(), 1);
    closed->close();

    // This local name hides the fixture's packet record of the same name, so sent packets cannot
    // be counted in this case.
    auto social = kz_interaction_controller();
    social->view_ = std::make_shared<KzInteractionView>([] { return true; });
    social->view_->show();
    EXPECT_EQ(social->view_->tag_bar_->btn_num_, 4);
    social->open_view(std::string("好友"));
    social->open_view(std::string("邮件"));
    // The mail view is not there as soon as its tab is chosen, so the case waits for it before
    // counting or closing anything.
    ASSERT_TRUE(until([&] { return mail()->mail_view_ != nullptr; }));
    EXPECT_TRUE(kz_friend_controller()->friend_view_);
    // The local pointer keeps the window alive through on_close, which makes the controller drop
    // its own.
    auto view = social->view_;
    // Two of the four tabs were visited, and only those two have a controller to close.
    EXPECT_EQ(view->sys_controller_.size(), 2u);
    view->on_close();
    EXPECT_FALSE(social->view_);
    EXPECT_FALSE(kz_friend_controller()->friend_view_);
    EXPECT_FALSE(mail()->mail_view_);
    // The flag is reset as well, so the next opening starts from the not-ready state.
    EXPECT_FALSE(mail()->res_ready_);
}

// ---- the message to the GM ----

TEST_F(KzMailTest, TheGmFormJoinsTitleAndTextAndRefusesEmptyFields) {
    struct Case {
        const char* title;
        const char* text;
        const char* alert;
    };
    // Each case leaves exactly one field empty, so the alert text tells which check refused.
    for (const Case& c : std::vector<Case>{{"", "内容", "请输入邮件标题"}, {"标题", "", "请输入邮件内容"}}) {
        kz_gm_controller()->open_gm();
        auto form = kz_gm_controller()->gm_view_;
        form->input_title_->set_string(std::string(c.title));
        form->input_content_->set_string(std::string(c.text));
        form->on_send();
        auto alert = alert_showing(c.alert);
        ASSERT_TRUE(alert) << c.alert;
        alert->remove_from_parent();
        EXPECT_TRUE(kz_gm_controller()->gm_view_) << "the form stays";
        // The refused form is closed by hand so that the next open_gm starts with a fresh one.
        form->close();
    }
    kz_gm_controller()->open_gm();
    auto form = kz_gm_controller()->gm_view_;
    form->input_title_->set_string(std::string("卡住了"));
    form->input_content_->set_string(std::string("过不去"));
    form->on_send();
    // A form that was sent closes itself, unlike the refused ones above.
    EXPECT_FALSE(kz_gm_controller()->gm_view_);
    flush_social();
    ASSERT_EQ(social.count(PT_SEND_GM), 1u);
    korin::Packet sent = social.of(PT_SEND_GM).front();
    korin::PacketReader r(sent);
    EXPECT_EQ(r.readByte(), 1);
    // Title and text travel as one string joined by a colon and a blank, after a leading byte of
    // 1.
    EXPECT_EQ(r.readString(), "卡住了: 过不去");
}

}  // namespace
