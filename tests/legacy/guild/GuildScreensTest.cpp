// The guild screens driven by the controller with the server's replies written here: the
// way in with and without a guild, the list's paging and apply, the own-guild screen's
// permissions and announcement editor, the members screen's buttons, the money tree's
// buttons and bar, and the status replies that close screens or ask again.
#include <gtest/gtest.h>

#include "platform/engine/nodes/ProgressTimer.hpp"
#include "src/legacy/Guild/KzEditGuildAnnounceView.hpp"
#include "src/legacy/Count/define_count_ctrl.hpp"
#include "src/legacy/Guild/KzGuildListView.hpp"
#include "src/legacy/Guild/KzGuildMailView.hpp"
#include "src/legacy/Guild/KzGuildModel.hpp"
#include "src/legacy/Guild/KzGuildMoneyTreeView.hpp"
#include "src/legacy/Guild/KzMemberListView.hpp"
#include "src/legacy/Guild/KzPersonalGuildView.hpp"
#include "src/legacy/Guild/KzTableView.hpp"
#include "src/legacy/Guild/KzViewStack.hpp"
#include "src/legacy/Guild/define_guild_ext.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzCursorTextField.hpp"
#include "tests/legacy/guild/GuildFixture.hpp"

namespace {

using namespace guild_data;

// Adds the server's side of the guild screens: short ways to send a status or a member list, to
// place the own character in a guild, and to read back what the client sent last.
class GuildScreensTest : public guild_test::GuildTest {
protected:
    // Writes type and flag alone, which is enough for the kick notices used here. A status type
    // that carries a name or a position needs its own packet.
    void status(uint32_t type, uint32_t flag) {
        deliver(ST_GUILD_STATUS, [&](korin::Packet& p) {
            p.writeUint(type);
            p.writeUint(flag);
        });
    }
    // Has to run before syn_open_guild(), since a guild id other than 0 selects the own-guild
    // screen and the position is taken when the screens open.
    void member_of(int position) {
        own->guild_id_ = 7;
        own->guild_position_ = position;
    }
    // Ids run from 100 in the order of the list, so the second member is 101 and the third 102.
    // The tests look for these numbers in the packets that come back.
    void members(const std::vector<std::pair<const char*, uint32_t>>& list) {
        deliver(ST_GUILD_MEMBER_LIST, [&](korin::Packet& p) {
            p.writeUint(static_cast<uint32_t>(list.size()));
            uint32_t id = 100;
            for (auto& [name, job] : list) {
                p.writeUint(id++);
                p.writeString(name);
                // The job is the fifth of the fourteen numbers that follow the name; the other
                // values are the same for each member.
                for (uint32_t v : {1u, 1u, 40u, 0u, job, 5u, 0u, 0u, 0u, 0u, 1u, 0u, 0u, 999u}) p.writeUint(v);
            }
        });
    }
    // Flushes first, so that a packet still on its way is counted. Callers use the result without
    // a check, so a packet of that type must have been sent before.
    std::unique_ptr<world_test::Sent> last(uint16_t type) {
        flush();
        return capture.last(type);
    }
};

TEST_F(GuildScreensTest, WithoutAGuildTheListOpensAndAsksForPageOne) {
    guild->syn_open_guild();
    ASSERT_TRUE(guild->guild_list_view_);
    EXPECT_TRUE(guild->frame_inited_);
    ASSERT_EQ(sent(PT_GUILD_LIST), 1u);
    auto page = capture.last(PT_GUILD_LIST);
    // The request holds 1 and 10, the start of the list and the ten guilds that make a page.
    EXPECT_EQ(page->readUint(), 1u);
    EXPECT_EQ(page->readUint(), 10u);
    // No reply has been delivered yet, so there are neither pages nor a selected guild to apply
    // to.
    EXPECT_EQ(text(guild->guild_list_view_->page_label_), "0/0");
    // Before a page, "申请加入" sends nothing; paging with no pages sends nothing.
    tap(*guild->guild_list_view_->apply_button_);
    EXPECT_EQ(sent(PT_GUILD_APPLY), 0u);
    // An empty search asks for page 1 again.
    guild->guild_list_view_->on_search_btn_click("");
    EXPECT_EQ(sent(PT_GUILD_LIST), 2u);
    // Closing goes through the view's event, as it would from the screen, and the controller
    // answers by dropping the stack, the sheet and the list model together.
    guild->guild_list_view_->dispatch_event(EVENT_GUILD_CLOSE_VIEW);
    EXPECT_FALSE(guild->view_stack_);
    EXPECT_FALSE(guild->frame_inited_) << "closing the list unloads the sheet";
    EXPECT_FALSE(guild->guild_list_model_);
}

TEST_F(GuildScreensTest, AGuildRecordOfMinusOneOpensTheListWithItsAlert) {
    // No screen is open when this record arrives: the handler itself opens the list, explains why
    // with an alert and asks for the first page.
    deliver(ST_GUILD_INFO, [](korin::Packet& p) { p.writeInt(-1); });
    EXPECT_TRUE(guild->guild_list_view_);
    EXPECT_TRUE(alert_saying("您并没有加入任何帮派。"));
    EXPECT_EQ(sent(PT_GUILD_LIST), 1u);
    guild->end_guild_view();
}

TEST_F(GuildScreensTest, TheOwnGuildScreenFollowsThePositionTakenAtItsOpening) {
    struct Case {
        int position;
        const char* leave;
        bool editor;
    };
    // Only the chief gets the button to disband, the others get the one to leave. The announcement
    // editor is open to chief and deputy but not to a plain member.
    for (const Case& c : {Case{static_cast<int>(GUILD_CHIEF), "解散帮派", true},
                          Case{static_cast<int>(GUILD_DEPUTY_CHIEF), "退帮", true},
                          Case{static_cast<int>(GUILD_MEMBER), "退帮", false}}) {
        member_of(c.position);
        // The capture keeps counting over all three rounds, so each round compares with the number
        // it started from.
        const size_t asked = sent(PT_GUILD_INFO);
        guild->syn_open_guild();
        auto view = guild->personal_view_;
        ASSERT_TRUE(view) << c.position;
        EXPECT_EQ(sent(PT_GUILD_INFO), asked + 1);
        EXPECT_EQ(view->leave_button_->get_string(), std::string(c.leave));
        // The values that return on the screen are the name, the 3 after the limit as the level,
        // and 12 of 30 as members. The 30 comes in the first run of numbers and the 12 opens the
        // last one.
        deliver(ST_GUILD_INFO, [](korin::Packet& p) {
            p.writeInt(7);
            p.writeUint(2);
            p.writeString("Azure");
            p.writeString("");
            p.writeString("今晚打妖");
            for (uint32_t v : {30u, 3u, 0u, 800u, 0u, 0u, 1u}) p.writeUint(v);
            p.writeString("八戒");
            p.writeUint(1);
            p.writeString("八戒");
            for (uint32_t v : {12u, 0u, 0u, 0u, 0u, 5000u}) p.writeUint(v);
        });
        EXPECT_EQ(text(view->layout_->title_ttf_), "Azure  Lv3");
        EXPECT_EQ(text(view->right_labels_[2]), "12/30");
        tap(*view->announce_area_);
        EXPECT_EQ(static_cast<bool>(view->edit_announce_), c.editor) << c.position;
        if (view->edit_announce_) {
            EXPECT_EQ(view->edit_announce_->input_->get_string(), "今晚打妖");
            // Clearing the prefilled text and confirming must still send a packet, because an
            // empty announcement is a valid one.
            view->edit_announce_->input_->set_string("");
            tap(*view->edit_announce_->ok_button_);
            auto update = last(PT_GUILD_UPDATE_INFO);
            EXPECT_EQ(update->readUint(), 2u);
            EXPECT_EQ(update->readString(), "") << "an empty announcement goes out as it is";
            EXPECT_FALSE(view->edit_announce_);
        }
        // Cancelling the leave or disband question sends nothing.
        tap(*view->leave_button_);
        auto question = alert_saying(c.position == static_cast<int>(GUILD_CHIEF) ? GUILD_TIPS_CONFIRM_DISBAND
                                                                                : GUILD_TIPS_CONFIRM_EXIT_MEMBER);
        ASSERT_TRUE(question);
        tap(*question->cancel_button_);
        // Both counts cover all rounds so far, so a packet sent by mistake in an earlier round
        // would show here as well.
        EXPECT_EQ(sent(PT_GUILD_EXIT_MEMBER) + sent(PT_GUILD_DISBAND), 0u);
        guild->end_guild_view();
        EXPECT_FALSE(guild->guild_model_->guild_) << "the data goes with the screens";
    }
}

TEST_F(GuildScreensTest, TheMembersScreenOffersWhatThePositionAllows) {
    member_of(static_cast<int>(GUILD_CHIEF));
    guild->syn_open_guild();
    guild->show_member_list_view();
    auto view = guild->member_list_view_;
    ASSERT_TRUE(view && view->kick_button_ && view->appoint_button_);
    EXPECT_EQ(sent(PT_GUILD_MEMBER_LIST), 1u);
    // Binding selects the first row, and that is the chief, so the button to appoint is hidden
    // before anything is tapped.
    members({{"八戒", GUILD_CHIEF}, {"沙僧", GUILD_DEPUTY_CHIEF}, {"悟空", GUILD_MEMBER}});
    EXPECT_FALSE(view->appoint_button_->get_is_visible().value_or(true)) << "the chief's own row";
    EXPECT_EQ(text(view->page_label_), "1/1");
    // Row keys start at 1, so this is the deputy with id 101. For a deputy the button dismisses,
    // and the packet gives him the position of a plain member.
    tap(*view->table_view_->bind_data_items_.at(2));
    EXPECT_EQ(view->appoint_button_->get_string(), std::string("解职"));
    tap(*view->appoint_button_);
    auto change = last(PT_GUILD_CHANGE_POSITION);
    EXPECT_EQ(change->readUint(), 101u);
    EXPECT_EQ(change->readUint(), GUILD_MEMBER);
    // The third row is a plain member with id 102. The same button now offers to appoint, and the
    // kick goes to whichever row is selected.
    tap(*view->table_view_->bind_data_items_.at(3));
    EXPECT_EQ(view->appoint_button_->get_string(), std::string("任命"));
    tap(*view->kick_button_);
    EXPECT_EQ(last(PT_GUILD_KICK_MEMBER)->readUint(), 102u);
    // The kick's answer asks for the list again while the screen is open, and not after.
    status(STATUS_KICK_DONE, SUCCESS);
    EXPECT_TRUE(alert_saying("已成功将玩家踢出帮派"));
    EXPECT_EQ(sent(PT_GUILD_MEMBER_LIST), 2u);
    guild->end_guild_view();
    // The same answer arrives with the screens closed, and the count must stay at the 2 reached
    // before.
    status(STATUS_KICK_DONE, SUCCESS);
    EXPECT_EQ(sent(PT_GUILD_MEMBER_LIST), 2u);

    // A plain member sees "查看" alone.
    member_of(static_cast<int>(GUILD_MEMBER));
    guild->syn_open_guild();
    guild->show_member_list_view();
    EXPECT_FALSE(guild->member_list_view_->kick_button_);
    EXPECT_FALSE(guild->member_list_view_->appoint_button_);
    guild->end_guild_view();
}

TEST_F(GuildScreensTest, BeingKickedOutEmptiesTheStackUnderTheMembersScreen) {
    member_of(static_cast<int>(GUILD_MEMBER));
    guild->syn_open_guild();
    guild->show_member_list_view();
    // The own-guild screen lies under the members screen, so the notice has to clear both and not
    // just the one on top.
    ASSERT_EQ(guild->view_stack_->size(), 2u);
    // Held here so that the screen can still be asked for its parent once the stack is gone.
    auto members_screen = guild->member_list_view_;
    status(STATUS_KICKED, SUCCESS);
    EXPECT_TRUE(alert_saying("您已经被踢出了帮派"));
    EXPECT_FALSE(guild->view_stack_);
    EXPECT_FALSE(guild->personal_view_);
    EXPECT_FALSE(members_screen->get_parent());
    EXPECT_TRUE(guild->frame_inited_) << "the sheet stays loaded";
    guild->end_guild_view();
}

// Only a kick that went through closes the screens; any other flag still says the text.
TEST_F(GuildScreensTest, AKickNoticeWithAFlagOtherThanSuccessLeavesTheScreensOpen) {
    member_of(static_cast<int>(GUILD_MEMBER));
    guild->syn_open_guild();
    guild->show_member_list_view();
    ASSERT_EQ(guild->view_stack_->size(), 2u);
    // Zero is in the list because it is not the success value here; a handler that took 0 for
    // success would close the screens.
    for (uint32_t flag : {0u, FLAG_NAME_TAKEN, FLAG_NO_RIGHT, FLAG_NOT_MEMBER, FLAG_BAD_REQUEST}) {
        status(STATUS_KICKED, flag);
        EXPECT_TRUE(alert_saying("您已经被踢出了帮派")) << flag;
        ASSERT_TRUE(guild->view_stack_) << flag;
        EXPECT_EQ(guild->view_stack_->size(), 2u) << flag;
        EXPECT_TRUE(guild->personal_view_) << flag;
        // The text is the same for each flag, so an alert left over from one round would satisfy
        // the check in the next.
        close_alerts();
    }
    guild->end_guild_view();
}

TEST_F(GuildScreensTest, TheMoneyTreeButtonsFollowTheCountersAndAReplyAfterLeavingDoesNothing) {
    member_of(static_cast<int>(GUILD_MEMBER));
    auto counts = KzSession::get<KzCountMng>("KzCountMng");
    // No watering left and two harvests: the counters decide which button is enabled once the
    // detail has arrived.
    counts->set_count(COUNT_CTRL_GUILD_TREE_OP_WATERING, 0);
    counts->set_count(COUNT_CTRL_GUILD_TREE_OP_HARVEST, 2);
    guild->syn_open_guild();
    guild->show_moneytree_view();
    auto view = guild->moneytree_view_;
    ASSERT_TRUE(view);
    EXPECT_EQ(sent(PT_MONEYTREE_DETAIL), 1u);
    EXPECT_TRUE(view->watering_btn_->get_enable()) << "enabled until the detail";
    deliver(ST_MONEYTREE_DETAIL, [](korin::Packet& p) {
        // The first three numbers are the level, the progress and its maximum. Level 2 gives
        // "LV2", and 30 of 120 gives the label "30/120" and a bar at 25 percent. The log follows
        // as a count and its lines, shown in reverse.
        for (uint32_t v : {2u, 30u, 120u, 20000u, 0u, 0u, 0u, 10u}) p.writeUint(v);
        p.writeUint(3);
        for (const char* line : {"a", "b", "c"}) p.writeString(line);
    });
    settle(3);
    EXPECT_EQ(text(view->progress_ttf_), "30/120");
    EXPECT_DOUBLE_EQ(view->progress_->getPercentage(), 25);
    EXPECT_EQ(text(view->log_ttf_), "c\nb\na\n");
    EXPECT_EQ(text(view->level_ttf_), "LV2");
    EXPECT_FALSE(view->watering_btn_->get_enable());
    EXPECT_TRUE(view->harvest_btn_->get_enable());
    tap(*view->harvest_btn_);
    EXPECT_EQ(last(PT_MONEYTREE_OP)->readUint(), GUILD_TREE_OP_HARVEST);
    // The reply carries only the operation and its result, not what is left, so the counter has to
    // be down before the reply makes the screen read it again.
    counts->set_count(COUNT_CTRL_GUILD_TREE_OP_HARVEST, 0);
    deliver(ST_MONEYTREE_OP, [](korin::Packet& p) {
        p.writeUint(GUILD_TREE_OP_HARVEST);
        p.writeUint(GUILD_TREE_OP_SUCCESS);
    });
    EXPECT_FALSE(view->harvest_btn_->get_enable());

    // Back on the own-guild screen, a watering reply shows nothing.
    tap(*view->watering_btn_);
    EXPECT_EQ(sent(PT_MONEYTREE_OP), 1u) << "a grey button sends nothing";
    // Popping the view and resetting the pointer leaves the controller without a money-tree screen
    // while its other screens stay open. The replies below must cope with that missing view.
    guild->view_stack_->pop_view();
    guild->moneytree_view_.reset();
    deliver(ST_MONEYTREE_OP, [](korin::Packet& p) {
        p.writeUint(GUILD_TREE_OP_WARTERING);
        p.writeUint(GUILD_TREE_OP_SUCCESS);
    });
    EXPECT_FALSE(alert_saying("操作失败"));
    // A failure is still announced without the money-tree screen; only the successful reply passes
    // silently.
    deliver(ST_MONEYTREE_OP, [](korin::Packet& p) {
        p.writeUint(GUILD_TREE_OP_WARTERING);
        p.writeUint(GUILD_TREE_OP_FAILED);
    });
    EXPECT_TRUE(alert_saying("操作失败"));
    guild->end_guild_view();
}

TEST_F(GuildScreensTest, TheMailApprovalNeedsAnApplicant) {
    auto view = guild->create_guild_mail_view();
    view->set_position(300, 200);
    mng->get_current_scene()->add_child(view, SHOW_LAYER_VIEW);
    tap(*view->agree_button_);
    EXPECT_TRUE(alert_saying("没有玩家信息"));
    close_alerts();
    // This time there is mail information, but "abc" is not a number, so the approval stops at the
    // id and gives a different alert from the one for missing information.
    view->guild_mail_info_ = KzGuildMailInfo{std::string("1"), std::string("abc")};
    tap(*view->agree_button_);
    EXPECT_TRUE(alert_saying("无法批准，玩家的ID为空"));
    close_alerts();
    // The last entry supplies the applicant, so the packet names player 200. Its second number is
    // the answer, 0 for a refusal.
    view->guild_mail_info_ = KzMailModel::parse_op_text("1,100;1,200");
    tap(*view->refuse_button_);
    auto confirm = last(PT_GUILD_APPLY_CONFIRM);
    EXPECT_EQ(confirm->readUint(), 200u);
    EXPECT_EQ(confirm->readUint(), 0u);
    view->remove_from_parent();
}

}  // namespace
