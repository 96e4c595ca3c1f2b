// The friend feature in a town: the list's merge and order, the answer record's field order,
// the local refusals, private messages and their history, and the friends window's rows and
// chat pane; and, outside a town, the parking of the events that wait for the player.
#include <gtest/gtest.h>

#include "src/legacy/Common/KzColor.hpp"
#include "src/legacy/Friend/KzAddDialog.hpp"
#include "src/legacy/Friend/KzFriendButton.hpp"
#include "src/legacy/Friend/KzFriendView.hpp"
#include "src/legacy/Misc/KzChatText.hpp"
#include "src/legacy/Misc/KzCursorTextField.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzLayerMask.hpp"
#include "tests/legacy/social/LoopbackFixture.hpp"
#include "tests/legacy/social/SocialTownFixture.hpp"

namespace {

using namespace social_test;

// These cases feed server answers straight into the friend controller's handlers and then look at
// three places: the friend list, the open view and the packets the controller sent. list_reply and
// private_line build the answers, and the fixture's receive_list fills the list that most later
// steps depend on. Sent packets are counted after flush_social. The last case runs without a town
// and checks that a friend request is parked.
struct F {
    uint32_t id;
    std::string name;
    uint32_t online;
};

// Builds a list answer: the number of friends, then one record for each. Only id, name and online
// state vary; the rest is fixed, and the write order has to match what on_get_friend_list reads.
korin::Packet list_reply(const std::vector<F>& friends) {
    return world_test::incoming(ST_GET_FRIEND_LIST, [&](korin::Packet& p) {
        p.writeUint(static_cast<uint32_t>(friends.size()));
        for (const auto& f : friends) {
            p.writeUint(f.id);
            p.writeString(f.name);
            p.writeUint(1);   // sex
            p.writeUint(2);   // job
            p.writeUint(40);  // level
            p.writeUint(1);   // friend level
            p.writeUint(f.online);
            p.writeUint(5);  // res id
            p.writeUint(1);  // line
            p.writeUint(0);  // vip
        }
    });
}

korin::Packet private_line(uint32_t sender, const std::string& name, const std::string& text) {
    return world_test::incoming(ST_PRIVATE_CHAT, [&](korin::Packet& p) {
        p.writeUint(sender);
        p.writeString(name);
        p.writeUint(2);
        p.writeUint(1);
        p.writeString(text);
    });
}

class KzFriendTest : public SocialTown {
protected:
    std::shared_ptr<KzFriendController> friends() const { return kz_friend_controller(); }
    void receive_list(const std::vector<F>& list) {
        auto p = list_reply(list);
        friends()->on_get_friend_list(p);
    }
    // Reads the ids from the controller's own list in its current order, so a case can check the
    // sort without going through the view's rows.
    std::vector<uint32_t> ids() const {
        std::vector<uint32_t> out;
        for (const auto& f : friends()->friend_mng_.friend_list_) out.push_back(f->id_);
        return out;
    }
};

TEST_F(KzFriendTest, ListRepliesMergeByIdAndTheViewShowsOnlineFriendsFirstEachByAscendingId) {
    receive_list({{30, "c", 0}, {12, "a", 1}, {40, "d", 1}, {11, "b", 0}, {25, "e", 1}});
    auto view = friends()->create_view();
    ASSERT_EQ(view->rows_.size(), 5u);
    // Online 12, 25 and 40 come first, then offline 11 and 30. The controller's list itself has
    // this order once the view exists, not just the rows.
    EXPECT_EQ(ids(), (std::vector<uint32_t>{12, 25, 40, 11, 30}));
    const auto offline = KzColor::create(KzColor::GREEN);
    const auto online = KzColor::create(KzColor::NORMAL);
    for (size_t i = 0; i < 5; ++i) {
        const auto shown = view->rows_[i]->name_label_->get_color().value_or(LegacyColor{});
        // With three of the five friends online, rows 0 to 2 must have the NORMAL colour and rows
        // 3 and 4 the GREEN one.
        const auto& want = i < 3 ? online : offline;
        EXPECT_TRUE(shown.r == want.r && shown.g == want.g && shown.b == want.b) << i;
    }

    // A repeated friend is replaced (its loaded history goes with it); a missing one stays.
    auto d = friends()->friend_mng_.get_friend_model_by_id(40);
    d->has_loaded_msg_ = true;
    d->append_msg(std::make_shared<KzChatMsgModel>());
    receive_list({{40, "d2", 0}});
    // The model is looked up again because the answer put a new object in the list; d still points
    // at the replaced one with its old message.
    auto d2 = friends()->friend_mng_.get_friend_model_by_id(40);
    EXPECT_EQ(d2->name_, "d2");
    EXPECT_FALSE(d2->has_loaded_msg_);
    EXPECT_TRUE(d2->msg_list_.empty());
    EXPECT_EQ(friends()->friend_mng_.friend_list_.size(), 5u);
}

// This record ends with vip and then the resource id, while a list record has the resource id, the
// line and then vip. The values 3 and 7 differ, so reading them in the wrong order fails.
TEST_F(KzFriendTest, AnAcceptedAnswerReadsVipBeforeTheResourceId) {
    auto p = in(ST_RESPONSE_FRIEND, [](korin::Packet& w) {
        w.writeInt(1);
        w.writeUint(88);
        w.writeString("八戒");
        w.writeUint(1);
        w.writeUint(2);
        w.writeUint(33);
        w.writeUint(1);
        w.writeUint(1);
        w.writeUint(3);  // vip
        w.writeUint(7);  // res id
    });
    friends()->on_response_friend(p);
    auto f = friends()->friend_mng_.get_friend_model_by_id(88);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->vip_, 3u);
    EXPECT_EQ(f->res_id_, 7u);
    EXPECT_EQ(f->level_, 33u);
    // In a town the news shows at once.
    EXPECT_TRUE(alert_showing("八戒已成为你的好友"));
}

TEST_F(KzFriendTest, LocalRefusalsSendNothingAndARequestByNameIsSentUnchecked) {
    receive_list({{12, "a", 1}});
    struct Case {
        std::function<void()> act;
        const char* alert;
    };
    // The list holds only friend 12 here, so deleting the own id is refused by the list test, with
    // the same text as for the unknown id 99.
    const std::vector<Case> cases{
        {[&] { friends()->send_friend_request(12, std::string("a")); }, "已经在好友名单中"},
        {[&] { friends()->send_friend_request(OWN_PLAYER, std::string("悟空")); }, "不能添加自己为好友"},
        {[&] { friends()->send_delete_friend_request(99, 1); }, "要删除的好友不在列表中"},
        {[&] { friends()->send_delete_friend_request(OWN_PLAYER, 1); }, "要删除的好友不在列表中"},
    };
    for (const auto& c : cases) {
        c.act();
        auto alert = alert_showing(c.alert);
        ASSERT_TRUE(alert) << c.alert;
        // The alert is removed before the next case. The last two cases expect the same text, and
        // a leftover alert would let the second pass without raising its own.
        alert->remove_from_parent();
    }
    // The own id in the list: the list test passes, the own-id test refuses.
    receive_list({{static_cast<uint32_t>(OWN_PLAYER), "悟空", 1}});
    friends()->send_delete_friend_request(OWN_PLAYER, 1);
    EXPECT_TRUE(alert_showing("不能删除自己哈"));
    // Id 0 stands for a request by name. It goes out although the name is the player's own, so the
    // own-player refusal above depends on the id.
    friends()->send_friend_request(0, std::string("悟空"));
    flush_social();
    EXPECT_EQ(social.count(PT_DELETE_RELATIONSHIP), 0u);
    // The single request is the one by name, which shows that the two refused requests sent
    // nothing.
    ASSERT_EQ(social.count(PT_REQUEST_FRIEND), 1u);
    auto sent = social.first(PT_REQUEST_FRIEND);
    EXPECT_EQ(sent->readUint(), 0u);
    EXPECT_EQ(sent->readString(), "悟空");
}

TEST_F(KzFriendTest, AddingByNameWithAnEmptyInputAlertsAndClosesTheDialog) {
    friends()->open_add_friend();
    auto layers = kz_layer_mng();
    std::shared_ptr<KzAddDialog> dialog;
    // open_add_friend does not hand back the dialog, so it is searched for by type among the top
    // layer's children.
    for (const auto& [raw, child] : layers->get_layer(SHOW_LAYER_TOP)->children())
        if (auto d = std::dynamic_pointer_cast<KzAddDialog>(child)) dialog = d;
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->get_input_string(), "");
    dialog->on_ok();
    EXPECT_FALSE(dialog->get_parent());
    EXPECT_TRUE(alert_showing("请输入好友名字"));
    flush_social();
    EXPECT_EQ(social.count(PT_REQUEST_FRIEND), 0u);
}

TEST_F(KzFriendTest, PrivateMessagesFollowTheSenderRules) {
    receive_list({{12, "a", 1}, {13, "b", 1}});
    auto view = friends()->create_view();
    // Both friends are online and 12 sorts before 13, so row 0 is friend a. Selecting it asks for
    // its history, and it stays selected for the cases below.
    view->select_friend(*view->rows_[0]);  // a
    flush_social();
    ASSERT_EQ(social.count(PT_CHAT_HISTORY), 1u);

    // The stored counts are running totals, so the last case still expects 1 for a. A null alert
    // skips the alert check inside the loop.
    struct Case {
        uint32_t sender;
        const char* name;
        const char* text;
        const char* alert;  // nullptr: none
        size_t stored_a, stored_b;
    };
    // An own line is shown as an alert but not stored, a stranger's line is dropped, the selected
    // friend's is stored, and another friend's is stored and announced.
    const std::vector<Case> cases{
        {static_cast<uint32_t>(OWN_PLAYER), "悟空", "echo", "echo", 0, 0},
        {99, "stranger", "hi", nullptr, 0, 0},
        {12, "a", "from a", nullptr, 1, 0},
        {13, "b", "from b", "b对你说:from b", 1, 1},
    };
    for (const auto& c : cases) {
        auto p = private_line(c.sender, c.name, c.text);
        friends()->on_private_chat(p);
        if (c.alert) {
            auto alert = alert_showing(c.alert);
            ASSERT_TRUE(alert) << c.text;
            alert->remove_from_parent();
        }
        EXPECT_EQ(friends()->friend_mng_.get_friend_model_by_id(12)->msg_list_.size(), c.stored_a) << c.text;
        EXPECT_EQ(friends()->friend_mng_.get_friend_model_by_id(13)->msg_list_.size(), c.stored_b) << c.text;
    }
    // The selected friend's line is on the pane.
    EXPECT_EQ(view->msg_index_, 1);
    EXPECT_FALSE(alert_showing("a对你说:from a"));
}

TEST_F(KzFriendTest, HistoryFillsOwnAndFriendLinesAndTheTwentyFirstBubbleLeavesThePane) {
    receive_list({{12, "a", 1}});
    auto view = friends()->create_view();
    view->select_friend(*view->rows_[0]);
    // The record names a source id for each line but no player name. The handler marks a line as
    // own by that id and takes the shown names from what the client already knows.
    auto history = in(ST_CHAT_HISTORY, [](korin::Packet& w) {
        w.writeUint(12);
        w.writeUint(2);
        for (uint32_t source : {12u, static_cast<uint32_t>(OWN_PLAYER)}) {
            w.writeUint(source);
            w.writeUint(0);
            w.writeString(source == 12 ? "old a" : "old me");
            w.writeUint(0);
        }
    });
    friends()->on_chat_history(history);
    auto a = friends()->friend_mng_.get_friend_model_by_id(12);
    ASSERT_TRUE(a->has_loaded_msg_);
    ASSERT_EQ(a->msg_list_.size(), 2u);
    EXPECT_FALSE(a->msg_list_[0]->is_owner_);
    EXPECT_EQ(a->msg_list_[0]->player_name_, "a");
    EXPECT_TRUE(a->msg_list_[1]->is_owner_);
    EXPECT_EQ(a->msg_list_[1]->player_name_, "悟空");
    EXPECT_EQ(view->chat_layer_->button_array_.size(), 2u);

    for (int i = 0; i < 19; ++i) {
        view->input_text_->set_string("line " + std::to_string(i));
        view->on_send();
    }
    // Two history lines plus 19 typed ones make 21. The friend's history keeps them all, while the
    // pane stops at 20 bubbles. Typed lines are stored on sending, without waiting for an answer.
    EXPECT_EQ(a->msg_list_.size(), 21u);
    EXPECT_EQ(view->chat_layer_->button_array_.size(), 20u);
    EXPECT_EQ(view->input_text_->get_string(), "");
    flush_social();
    EXPECT_EQ(social.count(PT_PRIVATE_CHAT_ID), 19u);
    auto last = social.last(PT_PRIVATE_CHAT_ID);
    // The text is written before the receiver's id in this packet.
    EXPECT_EQ(last->readString(), "line 18");
    EXPECT_EQ(last->readUint(), 12u);
    // Tapping the selected row again asks nothing more.
    view->select_friend(*view->rows_[0]);
    flush_social();
    EXPECT_EQ(social.count(PT_CHAT_HISTORY), 1u);
}

// Outside a town (no scene at all here) a request waits on the "general" stack.
class KzFriendParkTest : public LoopbackFixture {
protected:
    KzFriendParkTest() {
        // The delay controller has to be among the members, since it owns the stack on which the
        // request is parked.
        KzSession::make_members({"KzPlayerMng", "KzDelayMsgController", "KzFriendController"});
    }
};

TEST_F(KzFriendParkTest, ARequestOutsideATownIsParkedOnTheGeneralStack) {
    auto p = world_test::incoming(ST_REQUEST_FRIEND, [](korin::Packet& w) {
        w.writeUint(88);
        w.writeString("八戒");
    });
    kz_friend_controller()->on_friend_request(p);
    EXPECT_EQ(kz_delay_msg_controller()->general_msg_.call_back_list_.size(), 1u);
}

}  // namespace
