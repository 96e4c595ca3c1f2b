// The own team's record through the team messages, the logos over the leaders in town, the
// local refusals, and the menu on another player's figure.
#include <gtest/gtest.h>

#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/Layer/KzLayerTips.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLayerMask.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/Model/KzPlayerModel.hpp"
#include "src/legacy/Player/KzMapFigure.hpp"
#include "src/legacy/Player/KzPlayer.hpp"
#include "src/legacy/Team/KzTeamListView.hpp"
#include "src/legacy/Team/KzTeamView.hpp"
#include "tests/legacy/social/SocialTownFixture.hpp"

namespace {

using namespace social_test;

struct Member {
    uint32_t id;
    const char* name;
};

// The order and width of these writes are the layout of one member record. The whole-team message
// and the add-member message share it, so a changed field changes here for both. Only the id and
// the name vary; the other fields are fixed fillers.
void write_member(korin::Packet& w, const Member& m) {
    w.writeUint(m.id);
    w.writeString(m.name);
    w.writeUbyte(2);
    w.writeUbyte(1);
    w.writeUbyte(30);
    w.writeUint(100);
    w.writeUint(5000);
}

// Incoming messages are built in memory and handed straight to the controller's handlers, so their
// effects can be checked on the next line. Outgoing requests do cross the socket to the capture,
// so a test must call flush_social() before it counts them.
class KzTeamTest : public SocialTown {
protected:
    std::shared_ptr<KzTeamController> teams() const { return kz_team_controller(); }
    // The leader is written as an id of its own, apart from the member list, so a test can place
    // the leader anywhere in the list or leave the own player an ordinary member. The team id is
    // fixed at 7.
    void team_info(uint32_t leader, const std::vector<Member>& members) {
        auto p = in(ST_TEAM_INFO, [&](korin::Packet& w) {
            w.writeUint(7);
            w.writeString("取经队");
            w.writeUint(leader);
            // The count is a single byte, so the list must stay at 255 members or fewer for it to
            // agree with the records that follow.
            w.writeUbyte(static_cast<uint8_t>(members.size()));
            for (const auto& m : members) write_member(w, m);
        });
        teams()->on_team_info(p);
    }
    // Keeps the order of the stored list, which is what the ordering test compares. It reads
    // through my_team_ without a check, so call it only once a team has arrived. A member without
    // an id shows up as 0.
    std::vector<int> member_ids() const {
        std::vector<int> out;
        for (const auto& m : teams()->my_team_->member_list_) out.push_back(m->player_id_.value_or(0));
        return out;
    }
    // Null means either that the registry has no such player or that the player has no KzPlayer
    // node on the map; the tests assert on the result before they rely on it.
    std::shared_ptr<KzPlayer> figure(int pid) const {
        auto f = players->get_player_by_pid(pid);
        return f ? std::dynamic_pointer_cast<KzPlayer>(f->get_figure_node()) : nullptr;
    }
    // A recruit answer of teams 11, 12, ... of one member each.
    void recruit(int teams_in_answer) {
        // The count comes first, then one record per team. With 5 the team ids run from 11 to 15,
        // the second ids from 500 to 504 and the names from 队伍1 to 队伍5. With 0 the packet holds
        // the count alone.
        auto p = in(ST_TEAM_RECRUIT_GET_INFO, [&](korin::Packet& w) {
            w.writeUint(static_cast<uint32_t>(teams_in_answer));
            for (int i = 0; i < teams_in_answer; ++i) {
                w.writeUint(static_cast<uint32_t>(11 + i));
                w.writeUint(static_cast<uint32_t>(500 + i));
                w.writeUbyte(1);
                w.writeUbyte(1);
                w.writeString("队伍" + std::to_string(i + 1));
                w.writeUint(3000);
            }
        });
        teams()->on_team_recruit_info(p);
    }
    // A tap on the node's centre once the town's network wait is over.
    void tap(const KzNode& node) {
        remove_wait_overlay();
        // The world point of {0, 0} is taken as the node's anchor point, so the centre lies (0.5 -
        // anchor) of the size away from it. An anchor of 0.5 adds nothing; an anchor of 0 adds
        // half the width and half the height.
        const LegacyPoint at = node.convert_to_world_space({0, 0}).value_or(LegacyPoint{});
        const LegacySize size = node.get_content_size().value_or(LegacySize{});
        const LegacyPoint anchor = node.get_anchor_point().value_or(LegacyPoint{0.5, 0.5});
        driver.tap(at.x + (0.5 - anchor.x) * size.width, at.y + (0.5 - anchor.y) * size.height);
        settle(20);
    }
    // The operation number decides what happens to the logos; the case table in the broadcast test
    // shows the effect of each value used.
    void broadcast(uint32_t leader, uint32_t old_leader, int operation) {
        auto p = in(ST_TEAM_CREATE_BROADCASE, [&](korin::Packet& w) {
            w.writeUint(7);
            w.writeUint(leader);
            w.writeUint(old_leader);
            w.writeInt(operation);
        });
        teams()->on_team_create_broadcast(p);
    }
};

TEST_F(KzTeamTest, TheWholeTeamPutsTheLeaderFirstAndTheOthersInMessageOrder) {
    // The leader 500 is deliberately last in the message. It must move to the front while the own
    // player and 600 keep their relative order.
    team_info(500, {{OWN_PLAYER, "悟空"}, {600, "沙僧"}, {500, "八戒"}});
    EXPECT_EQ(member_ids(), (std::vector<int>{500, OWN_PLAYER, 600}));
    EXPECT_EQ(teams()->get_teammate_num(), 3);
    EXPECT_FALSE(teams()->is_team_leader());
    // Without a team tab on screen the team's arrival opens the social window.
    ASSERT_TRUE(kz_interaction_controller()->view_);
}

TEST_F(KzTeamTest, CreationMakesTheOwnPlayerTheOnlyMemberAndLeaderWithTheLogo) {
    EXPECT_EQ(teams()->get_teammate_num(), 0);
    EXPECT_FALSE(teams()->is_team_leader());
    // The message names no members, so the controller has to put the own player into the new team
    // by itself.
    auto p = in(ST_TEAM_CREATE_TEAM, [](korin::Packet& w) {
        w.writeUint(7);
        w.writeString("取经队");
        w.writeUint(4321);
    });
    teams()->on_team_create_team(p);
    EXPECT_EQ(teams()->get_teammate_num(), 1);
    EXPECT_TRUE(teams()->is_team_leader());
    // The last field of the creation message ends up on the own player's model, not just in the
    // team record.
    EXPECT_EQ(own->gs_, 4321);
    ASSERT_TRUE(map()->player_owner_);
    EXPECT_TRUE(map()->player_owner_->teamlogo_);
    EXPECT_EQ(map()->player_owner_->create_team_id_, 7);

    // The own player's leave forgets the team and the logo, says nothing, empties the panels.
    teams()->open_team_view();
    // The message carries only the id of whoever leaves. The own id has to drop the whole team,
    // where another id would concern one member.
    auto leave = in(ST_TEAM_LEAVE_TEAM, [](korin::Packet& w) { w.writeUint(OWN_PLAYER); });
    teams()->on_team_leave_team(leave);
    EXPECT_FALSE(teams()->is_team());
    EXPECT_FALSE(map()->player_owner_->teamlogo_);
    EXPECT_FALSE(said("悟空离开了你的队伍"));
    ASSERT_TRUE(teams()->team_view_);
    // With nobody left to show, the layer holds exactly its PANELS fixed children; a higher count
    // would mean that nodes of a member stayed behind.
    EXPECT_EQ(teams()->team_view_->member_layer_->children().size(), KzTeamView::PANELS);
}

TEST_F(KzTeamTest, MessagesWithoutATeamChangeNoRecord) {
    auto change = in(ST_TEAM_CHANGE_LEADER, [](korin::Packet& w) {
        w.writeUint(500);
        w.writeString("新队");
    });
    teams()->on_team_change_leader(change);
    EXPECT_FALSE(teams()->is_team());
    auto add = in(ST_TEAM_ADD_MEMBER, [](korin::Packet& w) { write_member(w, {600, "沙僧"}); });
    teams()->on_team_add_mem(add);
    EXPECT_FALSE(teams()->is_team());
    // The notice is spoken even though there is no team to add the member to; only the record
    // stays untouched.
    EXPECT_TRUE(said("沙僧加入了你的队伍"));
}

TEST_F(KzTeamTest, AMemberWhoIsNotLeaderCannotKickAndAMemberIsNotInvitedTwice) {
    team_info(500, {{500, "八戒"}, {OWN_PLAYER, "悟空"}});
    teams()->open_team_view();
    // The button is found by its caption among the layer's children. The own player is not the
    // leader here, yet the button is present, so the refusal has to come from its callback.
    std::shared_ptr<KzButton> kick;
    for (const auto& [raw, child] : teams()->team_view_->member_layer_->children())
        if (auto b = std::dynamic_pointer_cast<KzButton>(child); b && b->get_string() == "踢出") kick = b;
    ASSERT_TRUE(kick);
    kick->callback_func_();
    EXPECT_TRUE(said("只有队长才可以踢出他人"));
    teams()->send_team_invite(500, "八戒");
    EXPECT_TRUE(said("对方已经在自己的队伍里"));
    teams()->send_request_join_team(7, 500);
    EXPECT_TRUE(said("你已有队伍"));
    // The mark sent here travels behind everything sent before it. Once it has arrived, a count of
    // zero proves that the refused requests were never sent, not merely that they are still on the
    // way.
    flush_social();
    EXPECT_EQ(social.count(PT_TEAM_KICK_TEAM), 0u);
    EXPECT_EQ(social.count(PT_TEAM_REQUEST_INVITE_TEAM), 0u);
    EXPECT_EQ(social.count(PT_TEAM_REQUEST_JOIN_TEAM), 0u);
}

TEST_F(KzTeamTest, LogoBroadcastsTouchOnlyFiguresInView) {
    other_in_view(500, "八戒");
    ASSERT_TRUE(figure(500));
    struct Case {
        uint32_t leader, old_leader;
        int operation;
        bool logo;
    };
    // The rows run in order on the same figure, so each starts from the logo state the last one
    // left. Operation 1 gives the leader the logo, 2 takes it away, and 3 gives it to the new
    // leader even though the old one, 600, has no figure. The unknown 9 changes nothing, so the
    // logo from the row before remains.
    const std::vector<Case> cases{{500, 0, 1, true}, {500, 0, 2, false}, {500, 600, 3, true}, {500, 0, 9, true}};
    for (const auto& c : cases) {
        broadcast(c.leader, c.old_leader, c.operation);
        EXPECT_EQ(figure(500)->teamlogo_ != nullptr, c.logo) << c.operation;
    }
    // The old leader in view loses the logo when it moves to a leader out of view.
    broadcast(600, 500, 3);
    EXPECT_FALSE(figure(500)->teamlogo_);
}

TEST_F(KzTeamTest, TheMenuOnAFigureWithALogoAsksToJoinAndPkIsRefusedInATeam) {
    // The team id 7 travels in the packet that brings the player into view, so the figure wears
    // the logo without any team broadcast.
    other_in_view(500, "八戒", 7);
    auto bajie = figure(500);
    ASSERT_TRUE(bajie && bajie->teamlogo_);
    auto menu = kz_mutual_controller();
    menu->open_mutual_view(*bajie);
    ASSERT_TRUE(menu->mutul_view_);
    EXPECT_DOUBLE_EQ(menu->mutul_view_->height_, 310);
    std::vector<std::string> captions;
    std::shared_ptr<KzButton> join, pk;
    for (const auto& [raw, child] : menu->mutul_view_->children())
        if (auto b = std::dynamic_pointer_cast<KzButton>(child)) {
            captions.push_back(b->get_string().value_or(""));
            if (captions.back() == "申请加入") join = b;
            if (captions.back() == "PK") pk = b;
        }
    ASSERT_TRUE(join && pk);
    EXPECT_EQ(captions.size(), 4u);
    join->callback_func_();
    flush_social();
    ASSERT_EQ(social.count(PT_TEAM_REQUEST_JOIN_TEAM), 1u);
    auto sent = social.first(PT_TEAM_REQUEST_JOIN_TEAM);
    // The request carries the team id first and then the id of the player who was asked.
    EXPECT_EQ(sent->readUint(), 7u);
    EXPECT_EQ(sent->readUint(), 500u);

    // From here on the own player has a team as well, which is the condition that turns the PK
    // button into a local refusal.
    team_info(500, {{500, "八戒"}, {OWN_PLAYER, "悟空"}});
    // The button found earlier belongs to the menu opened before the team existed, so the menu is
    // opened again and the button looked up in the current view.
    menu->open_mutual_view(*bajie);
    for (const auto& [raw, child] : menu->mutul_view_->children())
        if (auto b = std::dynamic_pointer_cast<KzButton>(child); b && b->get_string() == "PK") pk = b;
    pk->callback_func_();
    EXPECT_TRUE(said("组队下不可切磋"));
}

// The recruit list opens empty and asks for its stage; the answer fills it four teams a page,
// page 2 built when first turned to; a tap on a team moves the marker onto it.
TEST_F(KzTeamTest, TheRecruitListShowsTheAnswerFourTeamsAPageAndMarksATappedTeam) {
    teams()->open_teamlist_view(10101);
    // This pointer keeps the first window alive after the controller has replaced it, so its
    // missing parent can still be checked below.
    auto first = teams()->teamlist_view_;
    ASSERT_TRUE(first && first->get_parent());
    EXPECT_DOUBLE_EQ(first->width_, 920 * g_res);
    EXPECT_DOUBLE_EQ(first->height_, 526 * g_res);
    EXPECT_FALSE(first->mask_layer_) << "empty until the answer";
    ASSERT_TRUE(first->close_button_ && first->create_team_btn_);
    EXPECT_EQ(first->create_team_btn_->get_string(), "创建队伍");
    teams()->open_teamlist_view(10102);
    EXPECT_FALSE(first->get_parent()) << "a second opening closes the first window";
    flush_social();
    ASSERT_EQ(social.count(PT_TEAM_RECRUIT_GET_INFO), 2u);
    EXPECT_EQ(social.last(PT_TEAM_RECRUIT_GET_INFO)->readUint(), 10102u);

    // Fetched again because the second opening put a new window in place of the first.
    auto view = teams()->teamlist_view_;
    recruit(5);
    EXPECT_EQ(teams()->recruit_list_.size(), 5u);
    ASSERT_TRUE(view->mask_layer_);
    // Five teams at four a page make two pages, the second holding a single team.
    EXPECT_EQ(view->page_count(), 2);
    ASSERT_EQ(view->team_button_.size(), 4u) << "page 1 only";
    for (uint32_t id = 11; id <= 14; ++id) {
        ASSERT_TRUE(view->team_button_.count(id)) << id;
        // Buttons sit at the middle of equal slots: team 11 at 0.5 of the pitch, team 12 at 1.5
        // and team 14 at 3.5, all scaled by g_res.
        EXPECT_DOUBLE_EQ(view->team_button_[id]->get_point_positionX(),
                         (static_cast<double>(id - 11) + 0.5) * KzTeamListView::TEAM_PITCH * g_res)
            << id;
    }
    EXPECT_LT(view->choosed_->get_point_positionX(), 0) << "the marker starts off the pane";
    tap(*view->team_button_[13]);
    EXPECT_DOUBLE_EQ(view->choosed_->get_point_positionX(), view->team_button_[13]->get_point_positionX());

    view->mask_layer_->next_page();
    settle(20);
    // Pages count from 1, so 2 is the last page here.
    EXPECT_EQ(view->mask_layer_->page_index_, 2);
    ASSERT_TRUE(view->team_button_.count(15));
    // Turning the page adds team 15 to the table and keeps the four buttons of page 1, hence 5 and
    // not 1.
    EXPECT_EQ(view->team_button_.size(), 5u);
    view->mask_layer_->next_page();
    settle(20);
    EXPECT_EQ(view->mask_layer_->page_index_, 2) << "no page past the last";

    // Its close button closes it through the controller; a later answer is dropped.
    view->close_button_->callback_func_();
    EXPECT_FALSE(teams()->teamlist_view_);
    EXPECT_FALSE(view->get_parent());
    recruit(2);
    // Empty shows two things at once: closing cleared the five teams of the earlier answer, and
    // the two new ones were not stored without a window.
    EXPECT_TRUE(teams()->recruit_list_.empty());
}

TEST_F(KzTeamTest, TheEndOfTheLoginForgetsTheRecruitListAndAnEmptyAnswerShowsNoTeam) {
    teams()->open_teamlist_view(10101);
    // An answer of zero teams still builds the mask layer, unlike a window that has had no answer
    // yet, where mask_layer_ is null.
    recruit(0);
    auto view = teams()->teamlist_view_;
    ASSERT_TRUE(view && view->mask_layer_);
    EXPECT_EQ(view->page_count(), 0);
    EXPECT_TRUE(view->team_button_.empty());
    teams()->destroy();
    EXPECT_FALSE(teams()->teamlist_view_);
    EXPECT_FALSE(teams()->team_view_);
}

}  // namespace
