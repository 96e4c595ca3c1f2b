// The social features as two players meet them on the local game server: the client under
// test plays 悟空, a second player 八戒 speaks the protocol on its own connection in the same
// town. Public chat both ways through the chat window; a friend request from the nearby
// players' tab, accepted, and private messages both ways; a team formed from the menu on
// 八戒's figure, seen on the figures and in the HUD's strip, and 八戒 kicked from the strip; a
// system mail with silver and an item, read and taken into the bag; the message to the GM.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "platform/engine/core/Director.hpp"
#include "platform/engine/core/Node.hpp"
#include "platform/native/Packet.hpp"
#include "platform/native/PacketReader.hpp"
#include "platform/native/protocol/Protocol.hpp"
#include "src/legacy/Assist/KzAssistConfig.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Data/KzIdConst.hpp"
#include "src/legacy/Figure/KzFigureController.hpp"
#include "src/legacy/Friend/KzFriendButton.hpp"
#include "src/legacy/Friend/KzFriendController.hpp"
#include "src/legacy/Friend/KzFriendView.hpp"
#include "src/legacy/Friend/KzNearbyFriendController.hpp"
#include "src/legacy/Friend/KzNearbyFriendView.hpp"
#include "src/legacy/GameChat/KzChatController.hpp"
#include "src/legacy/GameChat/KzChatView.hpp"
#include "src/legacy/GameChat/KzDelayMsgController.hpp"
#include "src/legacy/GameChat/KzNoticeButton.hpp"
#include "src/legacy/Gm/KzGmController.hpp"
#include "src/legacy/Gm/KzGmView.hpp"
#include "src/legacy/Hud/KzLayerMap.hpp"
#include "src/legacy/Hud/KzLayerUI.hpp"
#include "src/legacy/Hud/KzUISystemBar.hpp"
#include "src/legacy/Interaction/KzInteractionController.hpp"
#include "src/legacy/Interaction/KzInteractionView.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/Layer/KzLayerTop.hpp"
#include "src/legacy/Mail/KzMailButton.hpp"
#include "src/legacy/Mail/KzMailController.hpp"
#include "src/legacy/Mail/KzMailSystemView.hpp"
#include "src/legacy/Mail/KzMailView.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzChatText.hpp"
#include "src/legacy/Misc/KzCursorTextField.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzLayerMask.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/Misc/KzTagBar.hpp"
#include "src/legacy/Model/KzPlayerModel.hpp"
#include "src/legacy/Mutual/KzMutualView.hpp"
#include "src/legacy/Player/KzMapFigure.hpp"
#include "src/legacy/Player/KzPlayer.hpp"
#include "src/legacy/Player/KzPlayerMng.hpp"
#include "src/legacy/Team/KzTeamController.hpp"
#include "src/legacy/Team/KzTeamListView.hpp"
#include "tests/e2e/harness/GameClient.hpp"
#include "tests/e2e/harness/LocalServers.hpp"
#include "tests/e2e/harness/OtherPlayer.hpp"
#include "tests/e2e/harness/TownRoad.hpp"
#include "tests/tools/WorldSeed.hpp"
#include "tools/gameserver/world/Store.hpp"
#include "tools/gameserver/world/World.hpp"

namespace {

using namespace std::chrono_literals;

constexpr int TOWN = 101;

// The screen point of a node's centre.
engine::Vec2 centre_of(const KzNode& node) {
    const LegacyPoint at = node.convert_to_world_space({0, 0}).value_or(LegacyPoint{});
    const auto size = node.get_content_size().value_or(LegacySize{});
    const auto anchor = node.get_anchor_point().value_or(LegacyPoint{0.5, 0.5});
    return engine::Vec2(static_cast<float>(at.x + (0.5 - anchor.x) * size.width),
                        static_cast<float>(at.y + (0.5 - anchor.y) * size.height));
}

std::shared_ptr<KzLayerUI> hud() {
    return std::dynamic_pointer_cast<KzLayerUI>(kz_layer_mng()->get_layer(SHOW_LAYER_UI));
}

class Social : public ::testing::Test {
protected:
    void SetUp() override {
        kztest::WorldSeed seed(servers.gameData());
        own_ = seed.role("wukong", "悟空", 1, TOWN, 10, 12);
        seed.level(own_, 29);
        seed.finished(own_, 23);
        other_ = seed.role("bajie", "八戒", 2, TOWN, 14, 12);
        seed.level(other_, 33);
        seed.finished(other_, 23);
        ASSERT_TRUE(servers.start()) << servers.error();
    }

    void enter_town() {
        ASSERT_TRUE(e2e::enterTown(client, servers.webRoot(), "wukong", TOWN));
        ASSERT_TRUE(
            client.runUntil([&] { return !kz_layer_mng()->layer_top_->wait_layer_; }, "the town's NPC list"));
    }

    static korin::Packet chat(const std::string& text) {
        korin::Packet p(PT_CHAT);
        p.writeByte(1);
        p.writeByte(0);
        p.writeString(text);
        return p;
    }
    // The texts of the chat window's world pane, oldest first.
    static std::vector<std::string> world_lines() {
        std::vector<std::string> out;
        auto chat = kz_chat_controller();
        auto view = chat ? std::dynamic_pointer_cast<KzChatView>(chat->gamechat_view_) : nullptr;
        if (!view) return out;
        for (int k = 1; k <= KzChatView::MAX_LINES; ++k) {
            const auto& bubble = view->world_msg_array_[(view->world_msg_index_ + k) % KzChatView::MAX_LINES];
            if (bubble) out.push_back(bubble->msg_model_->msg_);
        }
        return out;
    }
    static bool shows(const std::string& text) {
        for (const auto& line : world_lines())
            if (line == text) return true;
        return false;
    }

    std::shared_ptr<KzPlayer> figure_of_bajie() const {
        auto players = KzSession::get<KzPlayerMng>("KzPlayerMng");
        auto f = players ? players->get_player_by_pid(static_cast<int>(other_)) : nullptr;
        return f ? std::dynamic_pointer_cast<KzPlayer>(f->get_figure_node()) : nullptr;
    }
    // The HUD's social button, where it stands.
    ::testing::AssertionResult open_social() {
        auto ui = hud();
        if (!ui) return ::testing::AssertionFailure() << "no HUD";
        auto button = ui->right_ui_button_->button("interaction");
        if (!button) return ::testing::AssertionFailure() << "no social button";
        client.tapOn(*button);
        return client.runUntil([] { return kz_interaction_controller() && kz_interaction_controller()->view_; },
                               "the social window");
    }

    e2e::LocalServers servers;
    e2e::GameClient client;
    int64_t own_ = 0;
    int64_t other_ = 0;
};

TEST_F(Social, PublicChatReachesTheOtherPlayerBothWays) {
    enter_town();
    e2e::OtherPlayer bajie(servers.gamePort(), "bajie");
    ASSERT_TRUE(bajie.join());

    // A line 八戒 says before the window opens waits in the ring and comes with the replay.
    bajie.send(chat("师兄，在吗？"));
    ASSERT_TRUE(client.runUntil(
        [&] { return kz_chat_controller() && kz_chat_controller()->world_msg_index_ == 1; }, "八戒's line"));
    ASSERT_TRUE(client.tap("hud_chat"));
    ASSERT_TRUE(client.runUntil([&] { return shows("师兄，在吗？"); }, "the chat window with 八戒's line"));

    ASSERT_TRUE(client.typeInto("chat_input", "俺老孙来也"));
    ASSERT_TRUE(client.tap("chat_send"));
    auto heard = bajie.expect(ST_CHAT, [](korin::Packet& p) {
        korin::PacketReader in(p);
        in.readUbyte();
        in.readUbyte();
        in.readUint();
        in.readUbyte();
        in.readUint();
        in.readUbyte();
        in.readUbyte();
        in.readUbyte();
        return in.readString() == "悟空" && in.readString() == "俺老孙来也";
    });
    ASSERT_TRUE(heard) << "八戒 never heard the line";
    // The own line comes back from the server into the window, on the right.
    ASSERT_TRUE(client.runUntil([&] { return shows("俺老孙来也"); }, "the own line's echo"));
    auto view = std::dynamic_pointer_cast<KzChatView>(kz_chat_controller()->gamechat_view_);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->input_text_->get_string(), "");
    client.step(20);
    ASSERT_TRUE(client.screenshot("chat"));

    ASSERT_TRUE(client.tap("chat_close"));
    ASSERT_TRUE(client.runUntil([&] { return !kz_chat_controller()->gamechat_view_; }, "the window closed"));
}

// ---- the other player and the figures ----

TEST_F(Social, AFriendRequestFromTheNearbyTabIsAcceptedAndPrivateMessagesGoBothWays) {
    enter_town();
    e2e::OtherPlayer bajie(servers.gamePort(), "bajie");
    ASSERT_TRUE(bajie.join());
    ASSERT_TRUE(client.runUntil([&] { return figure_of_bajie() != nullptr; }, "八戒's figure"));

    // The social window from the HUD's button opens on the nearby players.
    ASSERT_TRUE(open_social());
    auto nearby = kz_nearby_friend_controller();
    ASSERT_TRUE(client.runUntil([&] { return nearby->view_ && !nearby->view_->info_list_.empty(); },
                                "the nearby players"));
    EXPECT_EQ(nearby->view_->info_list_.front().name, "八戒");
    client.step(10);
    ASSERT_TRUE(client.screenshot("social"));

    // The add button asks the server, which passes the request to 八戒.
    ASSERT_TRUE(client.tap("nearby_add_" + std::to_string(other_)));
    ASSERT_TRUE(client.runUntil([&] { return client.findCaption("请等待对方回复") != nullptr; }, "the request sent"));
    ASSERT_TRUE(client.tapCaption("确定"));
    auto asked = bajie.expect(ST_REQUEST_FRIEND);
    ASSERT_TRUE(asked) << "八戒 got no request";
    korin::PacketReader request(*asked);
    EXPECT_EQ(request.readUint(), static_cast<uint32_t>(own_));
    EXPECT_EQ(request.readString(), "悟空");
    korin::Packet agree(PT_AGREE_ADD_FRIEND);
    agree.writeInt(1);
    agree.writeUint(static_cast<uint32_t>(own_));
    bajie.send(agree);
    ASSERT_TRUE(client.runUntil([&] { return client.findCaption("八戒已成为你的好友") != nullptr; }, "the acceptance"));
    ASSERT_TRUE(client.tapCaption("确定"));
    ASSERT_TRUE(kz_friend_controller()->friend_mng_.has_friend(static_cast<uint32_t>(other_)));
    // The new friend's panel has lost its add button.
    EXPECT_FALSE(client.find("nearby_add_" + std::to_string(other_)));
    ASSERT_TRUE(client.screenshot("nearby"));

    // The friends tab: 八戒 is listed; a tap selects him and asks for the history.
    auto friends = kz_friend_controller();
    const auto known = friends->friend_mng_.get_friend_model_by_id(static_cast<uint32_t>(other_));
    ASSERT_TRUE(client.tapCaption("好友"));
    // The tab asks for the list again; its answer replaces the record and redraws the rows.
    ASSERT_TRUE(client.runUntil(
        [&] {
            return friends->friend_view_ && friends->friend_view_->rows_.size() == 1 &&
                   friends->friend_view_->rows_.front()->itemVo_ != known;
        },
        "the friend list"));
    client.step(5);
    // The row is drawn as its texts: the player taps the friend's name.
    const auto& row = *friends->friend_view_->rows_.front();
    client.tapAt(centre_of(*row.name_label_), row);
    // The highlight lies on the whole row, under its texts, not as a box on the name.
    const auto& highlight = *friends->friend_view_->select_bg_->core();
    ASSERT_TRUE(highlight.isVisible());
    const engine::Rect lit = highlight.getBoundingBox();
    EXPECT_NEAR(lit.size.width, KzFriendButton::WIDTH, 6);
    EXPECT_NEAR(lit.size.height, KzFriendButton::HEIGHT, 6);
    ASSERT_TRUE(client.runUntil(
        [&] {
            auto f = friends->friend_mng_.get_friend_model_by_id(static_cast<uint32_t>(other_));
            return f && f->has_loaded_msg_;
        },
        "the chat history"));
    ASSERT_TRUE(client.typeInto("friend_input", "二师弟，走吧"));
    ASSERT_TRUE(client.tap("friend_send"));
    auto said = bajie.expect(ST_PRIVATE_CHAT);
    ASSERT_TRUE(said) << "八戒 got no private message";
    korin::PacketReader line(*said);
    EXPECT_EQ(line.readUint(), static_cast<uint32_t>(own_));
    EXPECT_EQ(line.readString(), "悟空");
    line.readUint();
    line.readUint();
    EXPECT_EQ(line.readString(), "二师弟，走吧");

    korin::Packet back(PT_PRIVATE_CHAT_ID);
    back.writeString("大师兄，等等俺老猪");
    back.writeUint(static_cast<uint32_t>(own_));
    bajie.send(back);
    auto f = friends->friend_mng_.get_friend_model_by_id(static_cast<uint32_t>(other_));
    ASSERT_TRUE(client.runUntil([&] { return f->msg_list_.size() == 2; }, "八戒's answer"));
    EXPECT_EQ(f->msg_list_.back()->msg_, "大师兄，等等俺老猪");
    // The selected friend's line lands in the pane, without an alert.
    EXPECT_EQ(friends->friend_view_->msg_index_, 2);
    EXPECT_FALSE(client.findCaption("八戒对你说:大师兄，等等俺老猪"));
    client.step(10);
    ASSERT_TRUE(client.screenshot("friends"));
    ASSERT_TRUE(client.tap("social_close"));
    ASSERT_TRUE(client.runUntil([&] { return !kz_interaction_controller()->view_; }, "the social window closed"));
    EXPECT_FALSE(friends->friend_view_);
}

TEST_F(Social, ATeamFormedFromThePlayerMenuShowsOnTheFiguresAndTheStripAndTheLeaderKicks) {
    enter_town();
    e2e::OtherPlayer bajie(servers.gamePort(), "bajie");
    ASSERT_TRUE(bajie.join());
    std::shared_ptr<KzPlayer> seen;
    ASSERT_TRUE(client.runUntil([&] { return (seen = figure_of_bajie()) != nullptr; }, "八戒's figure"));
    client.step(30);

    // A tap on 八戒's figure opens the menu beside it.
    const LegacyPoint at = seen->convert_to_world_space({0, 40}).value_or(LegacyPoint{});
    client.tapAt(engine::Vec2(static_cast<float>(at.x), static_cast<float>(at.y)), *seen);
    auto menu = kz_mutual_controller();
    ASSERT_TRUE(client.runUntil([&] { return menu->mutul_view_ && client.find("mutual_3"); }, "the player menu"));
    EXPECT_TRUE(client.findCaption("八戒  33 级"));
    EXPECT_TRUE(client.findCaption("邀请组队"));
    ASSERT_TRUE(client.screenshot("player-menu"));

    // The menu keeps a tap on its own box, its lower-left margin too; a tap 40 points right of
    // and above it lands on the town and closes it.
    {
        auto view = menu->mutul_view_;
        const engine::Vec2 margin = view->core()->convertToWorldSpace(engine::Vec2(6, 6));
        ASSERT_TRUE(client.tapAt(margin, *view));
        client.step(5);
        EXPECT_EQ(menu->mutul_view_, view);
        EXPECT_TRUE(view->get_parent()) << "a tap on the menu's margin closed it";
        ASSERT_TRUE(client.screenshot("player-menu-hit"));
        const engine::Vec2 beyond =
            view->core()->convertToWorldSpace(engine::Vec2(view->width_ + 40, view->height_ + 40));
        ASSERT_TRUE(client.tapScreen(beyond));
        ASSERT_TRUE(
            client.runUntil([&] { return !view->get_parent(); }, "the menu closed by a tap beside it"));
        ASSERT_TRUE(client.runUntil([&] { return e2e::ownFigure().get_status() == PLAYER_STATUS_STATION; },
                                    "the walk the tap started"));
        // The point lies on the NPCs beside 八戒: the walk ends in a dialogue, which the player
        // closes.
        client.runFor(0.5);
        if (client.find("npc_close")) {
            ASSERT_TRUE(client.tap("npc_close"));
            ASSERT_TRUE(client.runUntil([&] { return !client.find("npc_close"); }, "the dialogue closed"));
        }
        ASSERT_TRUE(client.runUntil([&] { return !kz_layer_mng()->layer_top_->wait_layer_; },
                                    "the end of the network wait"));
        ASSERT_TRUE(client.tapOn(*seen));
        ASSERT_TRUE(client.runUntil([&] { return menu->mutul_view_ && client.find("mutual_3"); },
                                    "the player menu again"));
    }
    ASSERT_TRUE(client.tap("mutual_3"));

    auto invited = bajie.expect(ST_TEAM_REQUEST_INVITE_TEAM);
    ASSERT_TRUE(invited) << "八戒 got no invitation";
    korin::PacketReader invitation(*invited);
    EXPECT_EQ(invitation.readString(), "悟空");
    EXPECT_EQ(invitation.readUint(), static_cast<uint32_t>(own_));
    korin::Packet accept(PT_TEAM_RETURN_INVITE_TEAM);
    accept.writeByte(1);
    accept.writeUint(static_cast<uint32_t>(own_));
    bajie.send(accept);

    // The team forms with 悟空 as leader: the social window opens on its team tab, the own
    // figure shows the logo and the strip shows 八戒.
    auto teams = kz_team_controller();
    ASSERT_TRUE(client.runUntil([&] { return teams->get_teammate_num() == 2; }, "the team of two"));
    EXPECT_TRUE(teams->is_team_leader());
    EXPECT_TRUE(e2e::ownFigure().teamlogo_);
    ASSERT_TRUE(kz_interaction_controller()->view_);
    EXPECT_TRUE(teams->team_view_);
    ASSERT_TRUE(client.runUntil([&] { return client.findCaption("八戒  LV 33") != nullptr; }, "八戒's panel"));
    // Each panel shows the member's combat power as the server works it out.
    for (int64_t member : {own_, other_}) {
        const int64_t power = kztest::WorldSeed(servers.gameData()).combatPower(member);
        ASSERT_GT(power, 0);
        EXPECT_TRUE(client.findCaption(std::to_string(power))) << member << ": " << client.describeScreen();
    }
    client.step(10);
    ASSERT_TRUE(client.screenshot("team"));
    // 八戒's side: the team record, and the logo over its leader.
    auto info = bajie.expect(ST_TEAM_INFO);
    ASSERT_TRUE(info);
    korin::PacketReader team(*info);
    const uint32_t team_id = team.readUint();
    team.readString();
    EXPECT_EQ(team.readUint(), static_cast<uint32_t>(own_));
    EXPECT_EQ(team.readUbyte(), 2);
    auto logo = bajie.expect(ST_TEAM_CREATE_BROADCASE);
    ASSERT_TRUE(logo);
    korin::PacketReader broadcast(*logo);
    EXPECT_EQ(broadcast.readUint(), team_id);
    EXPECT_EQ(broadcast.readUint(), static_cast<uint32_t>(own_));

    ASSERT_TRUE(client.tap("social_close"));
    ASSERT_TRUE(client.runUntil([&] { return !kz_interaction_controller()->view_; }, "the social window closed"));
    ASSERT_TRUE(client.runUntil([&] { return client.findCaption("踢出") != nullptr; }, "the strip's kick"));
    client.step(5);
    ASSERT_TRUE(client.screenshot("team-strip"));
    ASSERT_TRUE(client.tapCaption("踢出"));
    ASSERT_TRUE(client.runUntil([&] { return teams->get_teammate_num() == 1; }, "八戒 kicked"));
    ASSERT_TRUE(client.runUntil([&] { return client.findCaption("踢出") == nullptr; }, "the strip without 八戒"));
    auto left = bajie.expect(ST_TEAM_LEAVE_TEAM);
    ASSERT_TRUE(left) << "八戒 was not told";
    korin::PacketReader gone(*left);
    EXPECT_EQ(gone.readUint(), static_cast<uint32_t>(other_));

    // A team of one: the strip shows only "离队", beside the player header, and a tap on it
    // leaves the team.
    ASSERT_TRUE(
        client.runUntil([&] { return client.findCaption("离队") != nullptr; }, "the strip's leave button"));
    client.step(5);
    ASSERT_TRUE(client.screenshot("team-strip-leave"));
    ASSERT_TRUE(client.tapCaption("离队"));
    ASSERT_TRUE(client.runUntil([&] { return teams->get_teammate_num() == 0; }, "the team left"));
    ASSERT_TRUE(client.runUntil([&] { return client.findCaption("离队") == nullptr; }, "the strip gone"));
}

// The recruit list, opened through its controller (no screen leads to it): the game server's
// answer names the five teams with room, four to a page; the page button turns to the fifth,
// a tapped team gets the marker, "创建队伍" says how a team is made, and the close button
// closes the window.
TEST_F(Social, TheRecruitListShowsTheServersTeamsPageByPage) {
    std::vector<int64_t> leaders;
    {
        kztest::WorldSeed seed(servers.gameData());
        const char* names[] = {"沙僧", "白龙", "红孩儿", "牛魔王", "铁扇"};
        for (int i = 0; i < 5; ++i) {
            const int64_t leader =
                seed.role("leader" + std::to_string(i), names[i], 1 + i % 4, TOWN, 16 + i, 12);
            seed.level(leader, 20 + i);
            leaders.push_back(leader);
        }
        seed.team("取经一队", {leaders[0], other_});
        for (int i = 1; i < 5; ++i) seed.team(std::string(names[i]) + "的队伍", {leaders[i]});
        // A full team of three is not recruiting.
        const int64_t third = seed.role("third", "哪吒", 3, TOWN, 22, 12);
        seed.team("满员队", {seed.role("fourth", "二郎", 4, TOWN, 23, 12),
                             seed.role("fifth", "嫦娥", 2, TOWN, 24, 12), third});
    }
    enter_town();
    auto teams = kz_team_controller();
    ASSERT_TRUE(teams);
    teams->open_teamlist_view(10101);
    auto view = teams->teamlist_view_;
    ASSERT_TRUE(view);
    ASSERT_TRUE(client.runUntil([&] { return view->team_list_.size() == 5; }, "the recruiting teams"));
    // The teams in the server's order, each with the sum of its members' combat power.
    kztest::WorldSeed stored(servers.gameData());
    EXPECT_EQ(view->team_list_[0].leader_pid_, static_cast<uint32_t>(leaders[0]));
    EXPECT_EQ(view->team_list_[0].team_num_, 2);
    EXPECT_EQ(view->team_list_[0].team_power_,
              static_cast<uint32_t>(stored.combatPower(leaders[0]) + stored.combatPower(other_)));
    EXPECT_EQ(view->team_list_[4].team_power_, static_cast<uint32_t>(stored.combatPower(leaders[4])));
    EXPECT_EQ(view->team_button_.size(), 4u) << "page 1";
    client.step(10);
    ASSERT_TRUE(client.screenshot("team-recruit"));

    // A tap on the team's button, as drawn, puts the marker on it.
    const auto mark = [&](uint32_t team) {
        const std::string name = "teamlist_team_" + std::to_string(team);
        if (auto r = client.tap(name); !r) return r;
        return client.runUntil(
            [&] {
                return view->choosed_->get_point_position().x ==
                       view->team_button_[team]->get_point_position().x;
            },
            "the marker on " + name);
    };
    ASSERT_TRUE(mark(view->team_list_[1].team_id_));
    const uint32_t fifth = view->team_list_[4].team_id_;
    ASSERT_TRUE(client.tap("teamlist_next"));
    ASSERT_TRUE(client.runUntil([&] { return view->team_button_.count(fifth) == 1; }, "page 2"));
    client.runFor(0.5);
    ASSERT_TRUE(mark(fifth));
    ASSERT_TRUE(client.screenshot("team-recruit-page2"));

    ASSERT_TRUE(client.tap("teamlist_create"));
    ASSERT_TRUE(client.runUntil([&] { return client.findCaption(KzTeamListView::CREATE_HINT) != nullptr; },
                                "the hint of 创建队伍"));
    ASSERT_TRUE(client.tap("teamlist_close"));
    ASSERT_TRUE(
        client.runUntil([&] { return !teams->teamlist_view_ && !view->get_parent(); }, "the list closed"));
}

TEST_F(Social, ASystemMailIsReadAndItsAttachmentTakenIntoTheBag) {
    enter_town();
    const int item = static_cast<int>(KzIdConst::resolve("II_TOOL_MEDICINAL_01").value_or(0));
    ASSERT_GT(item, 0);
    auto figure = kz_figure_controller();
    auto count_in_bag = [&] {
        int n = 0;
        for (const auto& [cell, it] : figure->get_bag_item_list())
            if (it && it->id_ == item) n += it->item_num_;
        return n;
    };
    const int before = count_in_bag();
    servers.gameControl(R"({"mails": [{"role": )" + std::to_string(own_) +
                        R"(, "title": "师父的赏赐", "content": "徒儿辛苦了，这些神丹拿去用吧。", "money": 500, "items": [[)" +
                        std::to_string(item) + R"(, 2]]}]})");
    // The notice waits on the mail stack; its OK opens the mailbox.
    auto* notices = kz_delay_msg_controller();
    ASSERT_TRUE(client.runUntil([&] { return notices->mail_msg_.notice_button_ != nullptr; }, "the new-mail notice"));
    client.step(5);
    client.tapOn(*notices->mail_msg_.notice_button_);
    ASSERT_TRUE(client.runUntil([&] { return client.findCaption("收到新邮件") != nullptr; }, "the new-mail alert"));
    ASSERT_TRUE(client.tapCaption("确定"));
    auto mail = kz_mail_controller();
    ASSERT_TRUE(client.runUntil(
        [&] { return mail->mail_view_ && mail->mail_view_->system_view_ && !mail->mail_view_->system_view_->rows_.empty(); },
        "the mailbox"));
    auto page = mail->mail_view_->system_view_;
    client.step(10);
    ASSERT_TRUE(client.screenshot("mail"));

    client.tapOn(*page->rows_.front());
    ASSERT_TRUE(client.runUntil([&] { return page->select_mail_ && page->select_mail_->is_loaded_; }, "the mail's text"));
    EXPECT_EQ(page->select_mail_->mail_state_, MAIL_READ);
    EXPECT_EQ(page->slot_icons_.size(), 1u);
    EXPECT_TRUE(client.findCaption("徒儿辛苦了，这些神丹拿去用吧。"));
    client.step(10);
    ASSERT_TRUE(client.screenshot("mail-detail"));

    ASSERT_TRUE(client.tap("mail_take"));
    ASSERT_TRUE(client.runUntil([&] { return count_in_bag() == before + 2; }, "the pills in the bag"));
    EXPECT_EQ(page->select_mail_->money_, 0);
    EXPECT_TRUE(page->slot_icons_.empty());
    EXPECT_FALSE(page->rows_.front()->attachment_icon_);
}

TEST_F(Social, TheMessageToTheGmFormSendsTitleAndText) {
    enter_town();
    // The settings panel's entry that opens the form (none of its buttons lists it).
    open_gm();
    auto gm = kz_gm_controller();
    ASSERT_TRUE(client.runUntil([&] { return gm->gm_view_ && client.find("gm_send"); }, "the GM form"));
    ASSERT_TRUE(client.tap("gm_send"));
    ASSERT_TRUE(client.runUntil([&] { return client.findCaption("请输入邮件标题") != nullptr; }, "the empty-title alert"));
    ASSERT_TRUE(client.tapCaption("确定"));
    ASSERT_TRUE(gm->gm_view_);
    ASSERT_TRUE(client.typeInto("gm_title", "卡住了"));
    ASSERT_TRUE(client.typeInto("gm_content", "流沙河过不去"));
    client.step(5);
    ASSERT_TRUE(client.screenshot("gm"));
    ASSERT_TRUE(client.tap("gm_send"));
    ASSERT_TRUE(client.runUntil([&] { return !gm->gm_view_; }, "the form closed"));
    // The server keeps the message for the game masters.
    EXPECT_TRUE(client.runUntil(
        [&] {
            // A fresh look at the server's database each time.
            tools::world::Store store(servers.gameData() / "world.sqlite", tools::world::World::schemaText());
            return store.number("SELECT COUNT(*) FROM gm_message WHERE role_id = ? AND text = ?", own_,
                                std::string("卡住了: 流沙河过不去"))
                       .value_or(0) == 1;
        },
        "the message kept by the server"));
}

}  // namespace
