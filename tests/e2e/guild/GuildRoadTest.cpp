// The guild and the leaderboards as two players meet them on the real local game server: one
// player (a second connection speaking the protocol) founds a guild; the player at the client
// finds it in the guild list, applies and is accepted, sees the own-guild screen and its
// members, contributes coins, is promoted, waters the money tree, looks at the guild boss and
// leaves; the leaderboards list both roles in the order of the board and count a worship.
// Joining by mail takes two whole clients: one player founds a guild from the creation form,
// the other (a second client in a process of its own) applies from the list, and the founder
// approves the application from the guild mail it receives.
#include <gtest/gtest.h>
#include <sys/types.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/native/PacketReader.hpp"
#include "platform/native/protocol/Protocol.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/GameChat/KzDelayMsgController.hpp"
#include "src/legacy/GameChat/KzNoticeButton.hpp"
#include "src/legacy/Guild/KzGuildContributionView.hpp"
#include "src/legacy/Guild/KzGuildController.hpp"
#include "src/legacy/Guild/KzGuildListView.hpp"
#include "src/legacy/Guild/KzGuildMailView.hpp"
#include "src/legacy/Guild/KzGuildModel.hpp"
#include "src/legacy/Guild/KzGuildMoneyTreeView.hpp"
#include "src/legacy/Guild/KzMemberListView.hpp"
#include "src/legacy/Guild/KzPersonalGuildView.hpp"
#include "src/legacy/Guild/KzTableView.hpp"
#include "src/legacy/Guild/define_guild.hpp"
#include "src/legacy/Hud/KzLayerUI.hpp"
#include "src/legacy/Hud/KzUISystemBar.hpp"
#include "src/legacy/Interaction/KzInteractionController.hpp"
#include "src/legacy/Layer/KzLayerColor.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/Mail/KzMailButton.hpp"
#include "src/legacy/Mail/KzMailController.hpp"
#include "src/legacy/Mail/KzMailSystemView.hpp"
#include "src/legacy/Mail/KzMailView.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzTagBar.hpp"
#include "src/legacy/Model/KzPlayerModel.hpp"
#include "src/legacy/Player/KzPlayerMng.hpp"
#include "src/legacy/Rank/KzRankController.hpp"
#include "src/legacy/Rank/KzRankModel.hpp"
#include "src/legacy/Rank/KzRankView.hpp"
#include "src/legacy/Update/KzDownResourceController.hpp"
#include "tests/e2e/harness/GameClient.hpp"
#include "tests/e2e/harness/LocalServers.hpp"
#include "tests/e2e/harness/PeerRole.hpp"
#include "tests/e2e/harness/SecondClient.hpp"
#include "tests/e2e/harness/TownRoad.hpp"
#include "tests/tools/WorldSeed.hpp"

namespace {

constexpr int TOWN = 101;

std::shared_ptr<KzLayerUI> hud() {
    auto layers = kz_layer_mng();
    return layers ? std::dynamic_pointer_cast<KzLayerUI>(layers->get_layer(SHOW_LAYER_UI)) : nullptr;
}

std::shared_ptr<KzPlayerModel> own_model() {
    auto players = KzSession::get<KzPlayerMng>("KzPlayerMng");
    return players ? players->get_player_owner_model() : nullptr;
}

engine::Vec2 on_screen(const KzNode& node) {
    const LegacyPoint at = node.convert_to_world_space({0, 0}).value_or(LegacyPoint{});
    const auto size = node.get_content_size().value_or(LegacySize{});
    const auto anchor = node.get_anchor_point().value_or(LegacyPoint{0.5, 0.5});
    return engine::Vec2(at.x + (0.5 - anchor.x) * size.width, at.y + (0.5 - anchor.y) * size.height);
}

class GuildRoad : public ::testing::Test {
protected:
    // The client's role and the peer's, both past the opening; the peer's on a higher level
    // and with fewer coins.
    void seed(int own_level) {
        kztest::WorldSeed seed(servers.gameData());
        own_ = seed.role("wukong", "悟空", 1, TOWN, 10, 12);
        seed.level(own_, own_level);
        seed.finished(own_, 23);
        seed.money(own_, 2000000, 0);
        seed.gold(own_, 500);
        peer_ = seed.role("bajie", "八戒", 2, TOWN, 12, 12);
        seed.level(peer_, 40);
        seed.finished(peer_, 23);
        seed.money(peer_, 300000, 0);
        ASSERT_TRUE(servers.start()) << servers.error();
    }

    // Into the town. Past the resource patch's level (30) the town asks for the patch first:
    // the player downloads it, as the download question offers.
    void enter_town(int own_level) {
        ASSERT_TRUE(e2e::enterTown(client, servers.webRoot(), "wukong", TOWN));
        if (own_level >= 30) {
            ASSERT_TRUE(client.runUntil([&] { return client.findCaption("需要下载后续包才能进入游戏") != nullptr; },
                                        "the download question", 20));
            ASSERT_TRUE(client.tapCaption("下载"));
            ASSERT_TRUE(client.runUntil(
                [&] {
                    auto down = KzSession::get<KzDownResourceController>(KzDownResourceController::MEMBER);
                    return client.findCaption("需要下载后续包才能进入游戏") == nullptr && down &&
                           down->current_down_index_ == 0;
                },
                "the patch downloaded", 30));
        }
        ASSERT_TRUE(client.runUntil([&] { return hud() != nullptr; }, "the HUD", 20));
        // The town's requests wait under the network-wait overlay, which takes every touch,
        // until the server has answered.
        ASSERT_TRUE(e2e::noWait(client));
        client.runFor(1);
    }

    void tap_button(const KzNode& button) { client.tapOn(button); }
    void tap_hud(const char* key) {
        auto button = hud()->bottom_ui_button_->button(key);
        ASSERT_TRUE(button) << key;
        tap_button(*button);
    }
    // Taps "确定" of the alert that shows the text.
    void accept_alert(const std::string& text) {
        ASSERT_TRUE(client.runUntil([&] { return client.findCaption(text) != nullptr; }, "the alert " + text));
        ASSERT_TRUE(client.tapCaption("确定"));
        client.step(2);
    }

    e2e::LocalServers servers;
    e2e::GameClient client;
    int64_t own_ = 0, peer_ = 0;
};

korin::Packet request(uint16_t type, std::initializer_list<uint32_t> numbers, std::vector<std::string> texts = {}) {
    korin::Packet p(type);
    for (uint32_t n : numbers) p.writeUint(n);
    for (const auto& t : texts) p.writeString(t);
    return p;
}

TEST_F(GuildRoad, AnAppliedMemberIsAcceptedContributesIsPromotedAndLeaves) {
    seed(35);
    e2e::PeerRole peer(servers.gamePort());
    ASSERT_TRUE(peer.login("bajie", peer_));
    korin::Packet create(PT_GUILD_CREATE);
    create.writeUint(0);
    create.writeString("花果山派");
    create.writeString("");
    peer.send(create);
    auto created = peer.waitFor(ST_GUILD_CREATE);
    ASSERT_TRUE(created);
    EXPECT_EQ(korin::PacketReader(*created).readUint(), guild_data::SUCCESS);

    enter_town(35);
    auto guild = kz_guild_controller();
    ASSERT_TRUE(guild);

    // The list: the peer's guild on page 1 of 1, picked at once, its chief in the brief panel.
    tap_hud("guild");
    ASSERT_TRUE(client.runUntil([&] { return client.findCaption("花果山派") != nullptr; }, "the guild list"));
    EXPECT_NE(client.findCaption("1/1"), nullptr);
    EXPECT_NE(client.findCaption("八戒"), nullptr) << "the chief of the first guild";
    EXPECT_NE(client.findCaption("1/20"), nullptr);
    ASSERT_TRUE(client.screenshot("guild-list"));

    // The creation form opens over the list and closes again.
    ASSERT_TRUE(client.tap("guild_create"));
    ASSERT_TRUE(client.runUntil([&] { return client.find("guild_create_name") != nullptr; }, "the creation form"));
    ASSERT_TRUE(client.screenshot("guild-create"));
    ASSERT_TRUE(client.tap("guild_create_close"));
    ASSERT_TRUE(client.runUntil([&] { return client.find("guild_create_name") == nullptr; }, "the form to close"));

    // Apply; the chief accepts on the other connection.
    ASSERT_TRUE(client.tap("guild_apply"));
    accept_alert("发送申请成功，请等待帮主确认！");
    peer.send(request(PT_GUILD_APPLY_CONFIRM, {static_cast<uint32_t>(own_), 1}));
    ASSERT_TRUE(peer.waitFor(ST_GUILD_STATUS));
    ASSERT_TRUE(client.runUntil([&] { return own_model()->get_guild_id().value_or(0) > 0; }, "the membership"));
    EXPECT_EQ(own_model()->get_guild_position(), static_cast<int>(guild_data::GUILD_MEMBER));

    // The guild button now opens the own-guild screen.
    ASSERT_TRUE(client.tap("guild_close"));
    ASSERT_TRUE(client.runUntil([&] { return !guild->view_stack_; }, "the list to close"));
    tap_hud("guild");
    ASSERT_TRUE(client.runUntil([&] { return client.findCaption("花果山派  Lv1") != nullptr; }, "the own guild"));
    EXPECT_NE(client.findCaption("2/20"), nullptr) << "two members";
    EXPECT_NE(client.findCaption("退帮"), nullptr);
    EXPECT_EQ(client.findCaption("解散帮派"), nullptr);
    ASSERT_TRUE(client.screenshot("guild-personal"));

    // The members: the chief first, then the new member, plain members see only "查看".
    ASSERT_TRUE(client.tap("guild_members"));
    ASSERT_TRUE(client.runUntil([&] { return client.findCaption("帮众") != nullptr; }, "the member list"));
    EXPECT_NE(client.findCaption("帮主"), nullptr);
    EXPECT_NE(client.findCaption("帮众"), nullptr);
    EXPECT_NE(client.findCaption("在线"), nullptr);
    EXPECT_EQ(client.find("guild_member_kick"), nullptr);
    ASSERT_TRUE(client.screenshot("guild-members"));
    ASSERT_TRUE(client.tap("guild_back"));

    // A contribution of 100000 coins: the confirmation, the request, the new ranking.
    ASSERT_TRUE(client.runUntil([&] { return client.find("guild_btn_contribution") != nullptr; }, "the own guild"));
    ASSERT_TRUE(client.tap("guild_btn_contribution"));
    ASSERT_TRUE(client.runUntil([&] { return client.find("guild_offer_1") != nullptr; }, "the contribution screen"));
    ASSERT_TRUE(client.tap("guild_offer_1"));
    accept_alert("确定要贡献100000金币吗？");
    ASSERT_TRUE(client.runUntil(
        [&] {
            auto view = guild->contribution_view_;
            return view && view->my_rank_ttf_->get_string() == std::string("1") &&
                   view->my_total_ttf_->get_string() == std::string("100");
        },
        "the own contribution in the ranking"));
    EXPECT_EQ(guild->contribution_view_->table_view_->bind_data_items_.size(), 1u)
        << "the chief gave nothing and is left out";
    EXPECT_TRUE(client.runUntil([&] { return own_model()->get_silver() == 2000000 - 100000; }, "the coins paid"));
    ASSERT_TRUE(client.screenshot("guild-contribution"));
    ASSERT_TRUE(client.tap("guild_back"));

    // The chief promotes the member; its list shows the new position.
    peer.send(request(PT_GUILD_CHANGE_POSITION, {static_cast<uint32_t>(own_), guild_data::GUILD_DEPUTY_CHIEF}));
    ASSERT_TRUE(client.runUntil(
        [&] { return own_model()->get_guild_position() == static_cast<int>(guild_data::GUILD_DEPUTY_CHIEF); },
        "the promotion"));
    ASSERT_TRUE(client.runUntil([&] { return client.find("guild_members") != nullptr; }, "the own guild"));
    ASSERT_TRUE(client.tap("guild_members"));
    ASSERT_TRUE(client.runUntil([&] { return client.findCaption("副帮主") != nullptr; }, "the deputy in the list"));
    ASSERT_TRUE(client.tap("guild_back"));

    // The money tree: a watering grows it and writes the log; its button then greys.
    ASSERT_TRUE(client.runUntil([&] { return client.find("guild_btn_tree") != nullptr; }, "the own guild"));
    ASSERT_TRUE(client.tap("guild_btn_tree"));
    ASSERT_TRUE(client.runUntil([&] { return client.findCaption("0/100") != nullptr; }, "the tree's detail"));
    ASSERT_TRUE(client.tap("guild_tree_water"));
    ASSERT_TRUE(client.runUntil([&] { return guild->moneytree_view_ && !guild->moneytree_view_->watering_btn_->get_enable(); },
                                "the watering answered"));
    // Reopened, the detail shows the growth and the log line.
    ASSERT_TRUE(client.tap("guild_back"));
    ASSERT_TRUE(client.runUntil([&] { return client.find("guild_btn_tree") != nullptr; }, "the own guild"));
    ASSERT_TRUE(client.tap("guild_btn_tree"));
    ASSERT_TRUE(client.runUntil([&] { return client.findCaption("10/100") != nullptr; }, "the grown tree"));
    EXPECT_NE(client.findCaption("悟空为聚宝树浇水，成长值+10\n"), nullptr);
    ASSERT_TRUE(client.screenshot("guild-moneytree"));
    ASSERT_TRUE(client.tap("guild_back"));

    ASSERT_TRUE(client.runUntil([&] { return client.find("guild_btn_boss") != nullptr; }, "the own guild"));
    ASSERT_TRUE(client.tap("guild_btn_boss"));
    ASSERT_TRUE(client.runUntil([&] { return client.find("guild_boss_enter") != nullptr; }, "the boss screen"));
    ASSERT_TRUE(client.screenshot("guild-boss"));
    ASSERT_TRUE(client.tap("guild_back"));

    // Leaving: the confirmation, the server's answer, every guild screen gone.
    ASSERT_TRUE(client.runUntil([&] { return client.find("guild_leave") != nullptr; }, "the own guild"));
    ASSERT_TRUE(client.tap("guild_leave"));
    accept_alert("确定要退出帮派吗？");
    accept_alert("您已经退出帮派");
    ASSERT_TRUE(client.runUntil([&] { return !guild->view_stack_ && own_model()->get_guild_id().value_or(-1) == 0; },
                                "the guild left"));
}

TEST_F(GuildRoad, TheLeaderboardsListBothRolesAndCountAWorship) {
    seed(29);
    enter_town(29);
    tap_hud("rank");
    auto ranks = kz_rank_controller();
    ASSERT_TRUE(client.runUntil([&] { return ranks->view_ && ranks->get_model()->get_rank(1); }, "the arena board"));
    auto view = ranks->view_;
    tap_button(*view->tag_bar_->btn_list_.at(2));
    ASSERT_TRUE(client.runUntil(
        [&] {
            return view->rank_obj_.size() >= 2 && view->rank_obj_[1].name_ttf->get_string() == std::string("悟空");
        },
        "the level board drawn"));
    EXPECT_EQ(view->rank_obj_[0].name_ttf->get_string(), std::string("八戒")) << "level 40 before level 29";
    EXPECT_EQ(view->rank_obj_[0].level_ttf->get_string(), std::string("40"));
    EXPECT_EQ(view->my_rank_ttf_->get_string(), std::string("2"));

    // The wealth board: the own 200万 coins above the peer's 30万.
    tap_button(*view->tag_bar_->btn_list_.at(3));
    ASSERT_TRUE(client.runUntil(
        [&] { return view->rank_obj_[0].gold_ttf->get_string() == std::string("200万"); }, "the wealth board"));
    EXPECT_EQ(view->rank_obj_[1].name_ttf->get_string(), std::string("八戒"));

    // A worship of the peer, second on this board: the count and the reward.
    // The row is picked by a tap on its name (its highlight shows once it is picked).
    client.tapAt(on_screen(*view->rank_obj_[1].name_ttf), *view);
    EXPECT_EQ(view->select_idx_, 2);
    ASSERT_TRUE(client.tap("rank_kiss_btn"));
    ASSERT_TRUE(client.runUntil([&] { return client.findCaption("1/5") != nullptr; }, "the worship count"));
    EXPECT_TRUE(client.runUntil([&] { return own_model()->get_silver() == 2000000 + 20000; }, "the reward"));
    client.runFor(0.5);
    ASSERT_TRUE(client.screenshot("ranks"));
    ASSERT_TRUE(client.tap("rank_close"));
    ASSERT_TRUE(client.runUntil([&] { return !ranks->view_; }, "the window to close"));
    kztest::WorldSeed after(servers.gameData());
    EXPECT_EQ(after.number("SELECT COUNT(*) FROM rank_worship WHERE target_id = ?", peer_), 1);
}

// ---- joining by mail, two clients ----

constexpr const char* GUILD = "花果山派";

void tap_hud_button(e2e::GameClient& client, const char* key) {
    auto ui = hud();
    auto button = ui ? ui->bottom_ui_button_->button(key) : nullptr;
    ASSERT_TRUE(button) << key;
    ASSERT_TRUE(client.tapOn(*button));
}

// A role of the guild level into its town: the later package first, then the town's screens
// take touches.
void enter_guild_town(e2e::GameClient& client, const std::string& web_root, const std::string& account) {
    ASSERT_TRUE(e2e::enterTown(client, web_root, account, TOWN));
    ASSERT_TRUE(e2e::takeLaterPackage(client));
    ASSERT_TRUE(client.runUntil([&] { return hud() != nullptr; }, "the HUD", 20));
    ASSERT_TRUE(e2e::noWait(client));
    client.runFor(1);
}

// The applicant, 悟空, at the second client: once the guild exists it finds it in the guild
// list, applies, and waits until the server makes it a member.
void apply_and_join(e2e::GameClient& client, const std::string& web_root,
                    const std::filesystem::path& founded) {
    ASSERT_NO_FATAL_FAILURE(enter_guild_town(client, web_root, "wukong"));
    ASSERT_TRUE(
        client.runUntil([&] { return std::filesystem::exists(founded); }, "the founder's guild", 240));
    ASSERT_NO_FATAL_FAILURE(tap_hud_button(client, "guild"));
    ASSERT_TRUE(
        client.runUntil([&] { return client.findCaption(GUILD) != nullptr; }, "the guild in the list"));
    ASSERT_TRUE(client.tap("guild_apply"));
    ASSERT_TRUE(
        client.runUntil([&] { return client.findCaption("发送申请成功，请等待帮主确认！") != nullptr; },
                        "the application sent"));
    ASSERT_TRUE(client.tapCaption("确定"));
    ASSERT_TRUE(
        client.runUntil([&] { return own_model()->get_guild_id().value_or(0) > 0; }, "the membership", 240));
    EXPECT_EQ(own_model()->get_guild_position(), static_cast<int>(guild_data::GUILD_MEMBER));
}

class GuildByMail : public ::testing::Test {
protected:
    void SetUp() override {
        kztest::WorldSeed seed(servers.gameData());
        const int64_t founder = seed.role("bajie", "八戒", 2, TOWN, 12, 12);
        seed.level(founder, 40);
        seed.finished(founder, 23);
        seed.money(founder, 300000, 0);
        const int64_t applicant = seed.role("wukong", "悟空", 1, TOWN, 10, 12);
        seed.level(applicant, 35);
        seed.finished(applicant, 23);
        ASSERT_TRUE(servers.start()) << servers.error();
        dir_ = std::filesystem::temp_directory_path() / ("kz_guild_mail_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // The founder, 八戒, at this process's client: founds the guild from the creation form and
    // says so to the applicant, opens the guild mail from the new-mail notice, approves it and
    // finds the applicant in the member list.
    void found_and_approve(e2e::GameClient& client) {
        ASSERT_NO_FATAL_FAILURE(enter_guild_town(client, servers.webRoot(), "bajie"));
        auto guild = kz_guild_controller();
        ASSERT_NO_FATAL_FAILURE(tap_hud_button(client, "guild"));
        ASSERT_TRUE(
            client.runUntil([&] { return client.find("guild_create") != nullptr; }, "the guild list"));
        ASSERT_TRUE(client.tap("guild_create"));
        ASSERT_TRUE(client.runUntil([&] { return client.find("guild_create_name") != nullptr; }, "the form"));
        ASSERT_TRUE(client.typeInto("guild_create_name", GUILD));
        ASSERT_TRUE(client.tap("guild_create_ok"));
        ASSERT_TRUE(client.runUntil(
            [&] { return client.findCaption("恭喜您成功创建帮派【花果山派】！是否进入帮派？") != nullptr; },
            "the founding"));
        ASSERT_TRUE(client.tapCaption("确定"));
        ASSERT_TRUE(
            client.runUntil([&] { return client.findCaption("花果山派  Lv1") != nullptr; }, "the own guild"));
        ASSERT_TRUE(client.tap("guild_close"));
        ASSERT_TRUE(client.runUntil([&] { return !guild->view_stack_; }, "the guild closed"));
        std::ofstream(dir_ / "founded") << "founded";

        // The application arrives as a mail: the notice, its alert, the mailbox.
        auto* notices = kz_delay_msg_controller();
        ASSERT_TRUE(client.runUntil([&] { return notices->mail_msg_.notice_button_ != nullptr; },
                                    "the new-mail notice", 240));
        client.step(5);
        ASSERT_TRUE(client.tapOn(*notices->mail_msg_.notice_button_));
        ASSERT_TRUE(
            client.runUntil([&] { return client.findCaption("收到新邮件") != nullptr; }, "the alert"));
        ASSERT_TRUE(client.tapCaption("确定"));
        auto mail = kz_mail_controller();
        ASSERT_TRUE(client.runUntil(
            [&] {
                return mail->mail_view_ && mail->mail_view_->system_view_ &&
                       !mail->mail_view_->system_view_->rows_.empty();
            },
            "the mailbox"));
        auto page = mail->mail_view_->system_view_;
        client.step(10);
        ASSERT_TRUE(client.tapOn(*page->rows_.front()));
        ASSERT_TRUE(
            client.runUntil([&] { return client.find("guild_mail_agree") != nullptr; }, "the approval view"));
        EXPECT_EQ(page->select_mail_->mail_type_, MAIL_TYPE_PARTY);
        EXPECT_TRUE(client.findCaption("悟空（35级）申请加入本帮。\n请批准或拒绝。"))
            << page->select_mail_->content_;
        client.step(10);
        ASSERT_TRUE(client.screenshot("guild-mail"));
        ASSERT_TRUE(client.tap("guild_mail_agree"));

        // The member list: the chief and the new member.
        client.step(10);
        ASSERT_TRUE(client.tap("social_close"));
        ASSERT_TRUE(
            client.runUntil([&] { return !kz_interaction_controller()->view_; }, "the social window closed"));
        ASSERT_NO_FATAL_FAILURE(tap_hud_button(client, "guild"));
        ASSERT_TRUE(client.runUntil([&] { return client.findCaption("2/20") != nullptr; }, "two members"));
        ASSERT_TRUE(client.tap("guild_members"));
        ASSERT_TRUE(client.runUntil([&] { return client.findCaption("悟空") && client.findCaption("帮众"); },
                                    "the new member in the list"));
        client.step(10);
        ASSERT_TRUE(client.screenshot("guild-approved"));
    }

    e2e::LocalServers servers;
    std::filesystem::path dir_;
};

TEST_F(GuildByMail, AnApplicantBecomesAMemberWhenTheChiefApprovesTheMail) {
    const auto founded = dir_ / "founded";
    // The second client reports the failures of its own road through its output and result.
    const pid_t child = e2e::startSecondClient(dir_ / "wukong.result", [&](e2e::GameClient& client) {
        apply_and_join(client, servers.webRoot(), founded);
        return ::testing::Test::HasFailure()
                   ? ::testing::AssertionFailure() << "悟空 did not join (its output above)"
                   : ::testing::AssertionSuccess();
    });
    ASSERT_GE(child, 0);
    {
        e2e::GameClient client;
        found_and_approve(client);
    }
    EXPECT_TRUE(e2e::secondClientResult(child, dir_ / "wukong.result"));
}

}  // namespace
