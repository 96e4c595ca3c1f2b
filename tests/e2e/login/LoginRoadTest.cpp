// The login road as a player walks it, against the real local game server: the account and
// the server list, role creation with a name another player took, the role list with a
// deletion, the queue with its cancel, entering the first town with a role, and the
// reconnection after the server drops the link.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/engine/core/Node.hpp"
#include "platform/engine/label/TextField.hpp"
#include "platform/native/protocol/Protocol.hpp"
#include "src/legacy/Hud/KzLayerUI.hpp"
#include "src/legacy/Hud/KzUISystemBar.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/Layer/KzLayerTop.hpp"
#include "src/legacy/LegacyInputField.hpp"
#include "src/legacy/Login/KzCreateRoleLayer.hpp"
#include "src/legacy/Login/KzLoginController.hpp"
#include "src/legacy/Login/KzSceneLogin.hpp"
#include "src/legacy/Login/KzSceneRole.hpp"
#include "src/legacy/Login/KzSelectRoleLayer.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzCursorTextField.hpp"
#include "src/legacy/Network/KzKeepAlive.hpp"
#include "src/legacy/Network/KzNetHandler.hpp"
#include "src/legacy/Scene/KzSceneConst.hpp"
#include "src/legacy/Scene/KzSceneMng.hpp"
#include "tests/e2e/harness/GameClient.hpp"
#include "tests/e2e/harness/LocalServers.hpp"
#include "tests/e2e/harness/OpeningRoad.hpp"
#include "tests/e2e/harness/TownRoad.hpp"
#include "tests/tools/TestClient.hpp"

namespace {

namespace fs = std::filesystem;

std::shared_ptr<KzScene> scene_shown() {
    auto mng = kz_scene_mng();
    return mng ? mng->get_current_scene() : nullptr;
}
template <class T>
std::shared_ptr<T> scene_as() {
    return std::dynamic_pointer_cast<T>(scene_shown());
}

// Another client of the same server, speaking the protocol directly: it makes an account's
// role (and enters the world once, so the role counts as played before).
void seed_role(int port, const std::string& account, const std::string& name, int job, int sex) {
    kztest::TestClient other(port);
    ASSERT_TRUE(other.connected());
    korin::Packet list(PT_GET_PLAYERLIST);
    list.writeString(account);
    list.writeString("");
    list.writeByte(0);
    other.sendBytes(list.encode());
    auto receive_type = [&](uint16_t type) {
        for (int i = 0; i < 40; ++i) {
            auto p = other.receive();
            if (!p) return false;
            if (p->getType() == type) return true;
        }
        return false;
    };
    ASSERT_TRUE(receive_type(ST_LOGIN_QUEST_ROLE));
    korin::Packet create(PT_CREATE_PLAYER);
    create.writeByte(static_cast<int8_t>(job));
    create.writeByte(static_cast<int8_t>(sex));
    create.writeString(name);
    create.writeString(account);
    other.sendBytes(create.encode());
    ASSERT_TRUE(receive_type(ST_ENTER_SCENE));
    other.sendBytes(korin::Packet(PT_JOIN_GAME).encode());
    ASSERT_TRUE(receive_type(ST_JOIN_GAME_END));
    // Played today and signed in for the day, so the town opens no sign-in by itself.
    korin::Packet signIn(PT_REPORT_DONE);
    signIn.writeInt(1);
    other.sendBytes(signIn.encode());
    ASSERT_TRUE(receive_type(ST_REPORT_INFO));
}

// The switches of the running game server, taken at its next look at the file.
void set_switches(const e2e::LocalServers& servers, const std::string& json) {
    const fs::path file = servers.gameData() / "control.json";
    {
        std::ofstream out(file.string() + ".new");
        out << json;
    }
    fs::rename(file.string() + ".new", file);
}

class LoginRoad : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(servers.start()) << servers.error(); }
    // Boots the client and closes the announcement board that the first starts show.
    void boot() {
        ASSERT_TRUE(client.boot(servers.webRoot()));
        ASSERT_TRUE(
            client.runUntil([&] { return client.findCaption("确定") != nullptr; }, "the announcement board"));
        ASSERT_TRUE(client.tapCaption("确定"));
        ASSERT_TRUE(client.runUntil(
            [&] {
                auto login = scene_as<KzSceneLogin>();
                return login && !login->server_buttons_.empty() && client.findCaption("确定") == nullptr;
            },
            "the server list behind the board"));
    }
    // Types the account, opens the server list and picks the server by its caption.
    void pick(const std::string& account, const std::string& server) {
        ASSERT_TRUE(client.typeInto("name_input", account));
        ASSERT_TRUE(client.tap("select_server_btn_"));
        ASSERT_TRUE(
            client.runUntil([&] { return client.find("select_login_btn_") != nullptr; }, "the server list"));
        // The list's row (the login panel shows the chosen server's name too).
        const std::string id = server == "花果山" ? "1" : server == "水帘洞" ? "2" : "3";
        ASSERT_TRUE(client.tap("server_" + id));
    }
    // 悟空 logged in and standing in the first town, with nothing waiting.
    void settle_in_town() {
        seed_role(servers.gamePort(), "wukong", "悟空", 4, 1);
        boot();
        pick("wukong", "花果山");
        ASSERT_TRUE(client.tap("select_login_btn_"));
        ASSERT_TRUE(client.runUntil([&] { return on_town(); }, "the first town"));
        ASSERT_TRUE(e2e::noWait(client));
    }
    bool on_town() {
        auto s = scene_shown();
        return s && s->scene_index_ == SCENE_GAME_CITY && !s->aoi_lock_;
    }

    e2e::LocalServers servers;
    e2e::GameClient client;
};

TEST_F(LoginRoad, ANewAccountPicksAServerAndCreatesARoleAfterATakenName) {
    seed_role(servers.gamePort(), "other", "唐僧", 1, 1);
    boot();
    ASSERT_TRUE(client.typeInto("name_input", "hero"));
    ASSERT_TRUE(client.screenshot("login-account"));
    ASSERT_TRUE(client.tap("select_server_btn_"));
    ASSERT_TRUE(client.runUntil([&] { return client.findCaption("水帘洞") != nullptr; }, "the server list"));
    ASSERT_TRUE(client.screenshot("login-server-list"));
    ASSERT_TRUE(client.tapCaption("水帘洞"));
    ASSERT_TRUE(client.tap("select_login_btn_"));

    // No role yet: the role scene opens on the creation view.
    ASSERT_TRUE(client.runUntil(
        [&] {
            auto role = scene_as<KzSceneRole>();
            return role && role->create_layer_ && client.find("create_btn_") != nullptr;
        },
        "the creation screen"));
    client.runFor(0.5);
    ASSERT_TRUE(client.screenshot("role-create"));
    auto create = scene_as<KzSceneRole>()->create_layer_;
    // The longest name the screen takes (15 bytes) is wider than the field: it stays on one line
    // in the field's box rather than wrapping over the screen below.
    create->name_input_->set_string("");
    ASSERT_TRUE(client.typeInto("create_name_input_", "齐天大圣孙"));
    const auto& field = create->name_input_->text_->field();
    EXPECT_EQ(field.getString(), "齐天大圣孙");
    EXPECT_LT(field.getLabel()->getTextSize().height, 2 * field.getFontSize()) << "one line";
    client.runFor(0.3);
    ASSERT_TRUE(client.screenshot("role-create-long-name"));
    create->name_input_->set_string("");
    ASSERT_TRUE(client.typeInto("create_name_input_", "唐僧"));
    ASSERT_TRUE(client.tap("create_btn_"));
    ASSERT_TRUE(
        client.runUntil([&] { return client.findCaption("名字可能重名了！请重新输入其他名字！") != nullptr; },
                        "the taken-name refusal"));
    ASSERT_TRUE(client.screenshot("role-create-taken"));
    ASSERT_TRUE(client.tapCaption("确定"));
    ASSERT_TRUE(create->create_btn_->get_enable());

    create->name_input_->set_string("");
    ASSERT_TRUE(client.typeInto("create_name_input_", "悟净"));
    ASSERT_TRUE(client.tap("create_btn_"));
    // A new character plays the opening battle first.
    ASSERT_TRUE(client.runUntil(
        [&] {
            auto s = scene_shown();
            return s && s->scene_index_ == SCENE_BATTLE && s->get_scene_id() == FIRST_RES_ID;
        },
        "the opening battle of the new character"));
    const auto* roles = kz_login_controller()->get_role_array();
    ASSERT_TRUE(roles);
    EXPECT_TRUE(roles->empty());  // the list came before the creation
    // Played through, the opening battle leads into the town.
    ASSERT_TRUE(e2e::playOpeningBattle(client));
    EXPECT_TRUE(on_town());
}

TEST_F(LoginRoad, AnAccountWithARoleEntersTheFirstTownAndTheLastServerIsRemembered) {
    seed_role(servers.gamePort(), "bajie", "八戒", 2, 0);
    boot();
    pick("bajie", "花果山");
    ASSERT_TRUE(client.tap("select_login_btn_"));
    ASSERT_TRUE(client.runUntil([&] { return on_town(); }, "the first town"));
    EXPECT_TRUE(client.logged("[KzLoginController] send_get_player_list"));
    EXPECT_FALSE(scene_as<KzSceneRole>());  // a role was there: straight into the world

    // The assist panel, from the HUD's assist button once the town's network wait is over.
    std::shared_ptr<KzButton> assist;
    ASSERT_TRUE(client.runUntil(
        [&] {
            auto layers = kz_layer_mng();
            auto hud =
                layers ? std::dynamic_pointer_cast<KzLayerUI>(layers->get_layer(SHOW_LAYER_UI)) : nullptr;
            assist = hud && hud->right_ui_button_ ? hud->right_ui_button_->button("assetmodul") : nullptr;
            return assist && layers->layer_top_ && !layers->layer_top_->wait_layer_;
        },
        "the HUD's assist button"));
    {
        const LegacyPoint at = assist->convert_to_world_space({0, 0}).value_or(LegacyPoint{});
        const auto size = assist->get_content_size().value_or(LegacySize{});
        const auto anchor = assist->get_anchor_point().value_or(LegacyPoint{0.5, 0.5});
        client.tapAt(
            engine::Vec2(at.x + (0.5 - anchor.x) * size.width, at.y + (0.5 - anchor.y) * size.height),
            *assist);
    }
    ASSERT_TRUE(client.runUntil([&] { return client.find("swich_button_") != nullptr; }, "the assist panel"));
    client.runFor(0.3);
    ASSERT_TRUE(client.screenshot("assist-panel"));
    ASSERT_TRUE(client.tap("assist_close_button_"));
    ASSERT_TRUE(
        client.runUntil([&] { return client.find("swich_button_") == nullptr; }, "the panel to close"));
}

TEST_F(LoginRoad, TheRoleListDeletesARoleOnlyForTheTypedWord) {
    seed_role(servers.gamePort(), "shaseng", "沙僧", 3, 0);
    seed_role(servers.gamePort(), "shaseng", "白龙", 4, 1);
    // The server holds the logins (it only takes the wait away) and lets the account create:
    // the role list stays on screen.
    set_switches(servers, R"({"rules": [
        {"request": "PT_GET_PLAYERLIST", "then": [{"type": "SPT_ALLOW_CREATE"}]},
        {"request": "PT_LOGIN_ROLE", "answer": [{"type": "ST_REMOVE_WAIT"}]}]})");
    boot();
    pick("shaseng", "花果山");
    ASSERT_TRUE(client.tap("select_login_btn_"));
    std::shared_ptr<KzSelectRoleLayer> layer;
    ASSERT_TRUE(client.runUntil(
        [&] {
            auto role = scene_as<KzSceneRole>();
            layer = role ? role->select_layer_ : nullptr;
            return layer && layer->button_array_[2]->get_enable() &&
                   client.find("select_delete_btn_") != nullptr;
        },
        "the role list with its buttons"));
    client.runFor(2);  // the figures walk to their places
    ASSERT_TRUE(client.screenshot("role-select"));
    ASSERT_EQ(layer->role_array_.size(), 2u);
    const int first = layer->select_model_->id_;

    ASSERT_TRUE(client.tap("select_delete_btn_"));
    ASSERT_TRUE(client.runUntil([&] { return client.find("delete_input") != nullptr; }, "the delete dialog"));
    ASSERT_TRUE(client.typeInto("delete_input", "Delete"));
    ASSERT_TRUE(client.screenshot("role-delete"));
    ASSERT_TRUE(client.tapCaption("删除"));
    ASSERT_TRUE(client.runUntil([&] { return client.findCaption("输入错误，请重新输入delete！") != nullptr; },
                                "the wrong-word alert"));
    ASSERT_TRUE(client.tapCaption("确定"));
    for (int i = 0; i < 6; ++i) client.driver().deleteBackward();
    ASSERT_TRUE(client.typeInto("delete_input", "delete"));
    ASSERT_TRUE(client.tapCaption("删除"));
    ASSERT_TRUE(client.runUntil([&] { return layer->role_array_.size() == 1; }, "the confirmed deletion"));
    EXPECT_NE(layer->role_array_.front().id_, first);
    EXPECT_FALSE(layer->player_array_[0]);
    ASSERT_TRUE(client.screenshot("role-select-deleted"));
}

TEST_F(LoginRoad, TheQueuePanelCancelsTheLogin) {
    set_switches(servers, R"({"queue": {"ahead": 5, "ms_per_place": 600000}})");
    boot();
    pick("queued", "花果山");
    ASSERT_TRUE(client.tap("select_login_btn_"));
    ASSERT_TRUE(
        client.runUntil([&] { return client.find("queue_cancel_btn_") != nullptr; }, "the queue panel"));
    ASSERT_TRUE(client.findCaption("当前您排队所处位置:5"));
    ASSERT_TRUE(client.screenshot("login-queue"));
    auto login = scene_as<KzSceneLogin>();
    ASSERT_TRUE(login);
    EXPECT_FALSE(login->select_login_btn_->get_enable());
    ASSERT_TRUE(client.tap("queue_cancel_btn_"));
    ASSERT_TRUE(
        client.runUntil([&] { return client.find("queue_cancel_btn_") == nullptr; }, "the panel to go"));
    EXPECT_TRUE(login->select_login_btn_->get_enable());
    EXPECT_FALSE(kz_login_controller()->login_queue_timer_.is_running());
}

TEST_F(LoginRoad, ADroppedLinkInTheTownReconnectsInPlace) {
    seed_role(servers.gamePort(), "wukong", "悟空", 4, 1);
    boot();
    pick("wukong", "花果山");
    ASSERT_TRUE(client.tap("select_login_btn_"));
    ASSERT_TRUE(client.runUntil([&] { return on_town(); }, "the first town"));
    const auto town = scene_shown();
    set_switches(servers, R"({"drop_now": true})");
    ASSERT_TRUE(client.waitForLog("[KzLoginController] send_reconnect", 20));
    ASSERT_TRUE(client.runUntil([&] { return !kz_login_controller()->get_reconnect_flag(); },
                                "the reconnection's end", 20));
    EXPECT_EQ(scene_shown(), town);  // rejoined in place
    EXPECT_EQ(kz_login_controller()->reconnect_times_, 0);
}

// The server's process stops where it stands: the link stays open and nothing answers. The
// keep-alive misses two answers (one to two minutes of game time, the cycle being 30 s), the
// link counts as dropped and the reconnection starts under the network-wait overlay; once the
// server goes on it answers the reconnection and the session resumes in the same town.
TEST_F(LoginRoad, AStalledServerIsNoticedAndTheSessionResumesOnceItAnswers) {
    ASSERT_NO_FATAL_FAILURE(settle_in_town());
    const auto town = scene_shown();
    servers.pauseGameServer();
    long frames = 0;
    ASSERT_TRUE(client.runUntil(
        [&] {
            ++frames;
            return client.logged("keep-alive answers missed, the link counts as dropped");
        },
        "the stall noticed", 60));
    const double noticed = static_cast<double>(frames) / 60;
    EXPECT_GE(noticed, 2 * KzKeepAlive::CYCLE - 1);
    EXPECT_LE(noticed, 3 * KzKeepAlive::CYCLE + 1);
    ASSERT_TRUE(client.waitForLog("[KzLoginController] send_reconnect", 20));
    EXPECT_TRUE(kz_login_controller()->get_reconnect_flag());
    EXPECT_TRUE(kz_layer_mng()->layer_top_->wait_layer_) << "the reconnection waits under the overlay";

    servers.resumeGameServer();
    ASSERT_TRUE(client.runUntil([&] { return !kz_login_controller()->get_reconnect_flag(); },
                                "the reconnection's end", 30));
    EXPECT_EQ(scene_shown(), town);  // rejoined in place
    EXPECT_TRUE(e2e::noWait(client));
    std::printf("[ figures  ] the stall noticed after %.1f s of game time\n", noticed);
}

// The game server goes away for five attempts of the reconnection (about 25 s of game time,
// as long as the network-wait overlay's own time-out) and comes back on the same port with the
// same store: the sixth attempt resumes the session, which stays in the same town.
TEST_F(LoginRoad, AServerBackForTheLastAttemptKeepsTheResumedSession) {
    ASSERT_NO_FATAL_FAILURE(settle_in_town());
    const auto town = scene_shown();
    servers.stopGameServer();
    auto failed_connects = [&] {
        size_t n = 0;
        for (const auto& line : client.logLines())
            n += line.find("[KzNetHandler] connect_fail") != std::string::npos;
        return n;
    };
    ASSERT_TRUE(client.runUntil([&] { return failed_connects() >= 5; }, "five failed attempts", 60));
    ASSERT_EQ(kz_login_controller()->reconnect_times_, 5);
    ASSERT_TRUE(servers.startGameServer()) << servers.error();
    ASSERT_TRUE(client.runUntil([&] { return !kz_login_controller()->get_reconnect_flag(); },
                                "the reconnection's end", 30));
    EXPECT_EQ(failed_connects(), 5u) << "the sixth attempt is the one that resumes";
    client.runFor(10);
    EXPECT_TRUE(scene_shown() == town) << "still in the same town";
    EXPECT_TRUE(on_town());
    EXPECT_FALSE(client.logged("the session ends")) << "no end of the session was decided";
    EXPECT_EQ(kz_login_controller()->reconnect_times_, 0);
    EXPECT_TRUE(e2e::noWait(client));
}

// The server takes every reconnection and closes it before answering, twice, then answers:
// each attempt waits five seconds of game time after the last drop, so the session outlasts
// the flapping instead of spending its six attempts at once.
TEST_F(LoginRoad, AServerThatClosesTheReconnectionBeforeAnsweringIsTriedAgainAfterAPause) {
    ASSERT_NO_FATAL_FAILURE(settle_in_town());
    const auto town = scene_shown();
    set_switches(servers, R"({"drop_now": true,
        "rules": [{"request": "PT_CLIENT_RECONNECT", "answer": [], "drop": true, "times": 2}]})");
    // The frame of every reconnection request.
    std::vector<long> attempts;
    long frame = 0;
    size_t scanned = client.logLines().size();
    ASSERT_TRUE(client.runUntil(
        [&] {
            ++frame;
            const auto& lines = client.logLines();
            for (; scanned < lines.size(); ++scanned)
                if (lines[scanned].find("[KzLoginController] send_reconnect") != std::string::npos)
                    attempts.push_back(frame);
            return attempts.size() >= 3 && !kz_login_controller()->get_reconnect_flag();
        },
        "the third reconnection answered", 60));
    ASSERT_EQ(attempts.size(), 3u);
    for (size_t i = 1; i < attempts.size(); ++i)
        EXPECT_GE(attempts[i] - attempts[i - 1], static_cast<long>(KzNetHandler::RETRY_PAUSE * 60) - 2)
            << "attempt " << i + 1 << " came too soon";
    std::printf("[ figures  ] reconnection requests %.2f s and %.2f s of game time apart\n",
                static_cast<double>(attempts[1] - attempts[0]) / 60, static_cast<double>(attempts[2] - attempts[1]) / 60);
    EXPECT_EQ(scene_shown(), town);
    EXPECT_EQ(kz_login_controller()->reconnect_times_, 0);
    EXPECT_TRUE(e2e::noWait(client));
}

}  // namespace
