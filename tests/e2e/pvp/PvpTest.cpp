// Cross-server PvP as two players meet it: two real clients, each in a process of its own
// (the game layer runs once per process, so the second is a forked copy of this test program
// started before any client boots), one game server and its PvP centre. In the town 悟空 asks
// 八戒 for a duel from the menu on his figure, 八戒 accepts it from the box, and the duel is
// fought out. Then both open the PK hub from the HUD, go to the matching screen, register and
// search (the registration carries the skills the login brought, so the battle has its skill
// buttons); the centre matches them, both count down and fight in lockstep from the keys and the
// attack button, every logic step's state hash the same on both; both see the reward and
// return to the town. A town reached back from the centre's battle still shows the player who
// stood in view before it. A match that the centre calls off leaves the matching screen without
// its buttons, and a tap leads back to the town.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>

#include "platform/native/PacketReader.hpp"
#include "platform/native/protocol/Protocol.hpp"
#include "src/legacy/Battle/KzBattleDriver.hpp"
#include "src/legacy/Battle/KzBattleGamepad.hpp"
#include "src/legacy/Battle/KzBattleRole.hpp"
#include "src/legacy/Battle/KzBattleTimeline.hpp"
#include "src/legacy/BattleField/KzBattleFieldForPK.hpp"
#include "src/legacy/BattleField/KzBattleFieldForPVP.hpp"
#include "src/legacy/BattleField/KzBattleFieldState.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Hud/KzLayerUI.hpp"
#include "src/legacy/Hud/KzUISystemBar.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/Misc/KzAlert.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Model/KzAttackerModel.hpp"
#include "src/legacy/Mutual/KzMutualView.hpp"
#include "src/legacy/Player/KzMapFigure.hpp"
#include "src/legacy/Player/KzPlayer.hpp"
#include "src/legacy/Player/KzPlayerMng.hpp"
#include "src/legacy/Pvp/KzPkView.hpp"
#include "src/legacy/Pvp/KzPvpController.hpp"
#include "src/legacy/Pvp/KzPvpRewardView.hpp"
#include "src/legacy/Pvp/KzPvpView.hpp"
#include "src/legacy/Scene/KzSceneMng.hpp"
#include "tests/e2e/harness/GameClient.hpp"
#include "tests/e2e/harness/LocalServers.hpp"
#include "tests/e2e/harness/OpeningRoad.hpp"
#include "tests/e2e/harness/OtherPlayer.hpp"
#include "tests/e2e/harness/SecondClient.hpp"
#include "tests/e2e/harness/TownRoad.hpp"
#include "tests/tools/TestClient.hpp"
#include "tests/tools/WorldSeed.hpp"

namespace {

namespace fs = std::filesystem;
using ::testing::AssertionFailure;
using ::testing::AssertionResult;
using ::testing::AssertionSuccess;

constexpr int TOWN = 101;

// One side of the fight: the account it plays, whether it takes the screenshots, and the file
// its state hashes go to.
struct Side {
    std::string account;
    bool screenshots = false;
    fs::path hashes;
    int64_t other = 0;  // the other side's role
    bool asks_duel = false;
    // Written by the side that answers the duel once it stands in the town with nothing left on
    // its road there (the later package taken); the asking side waits for it, as a player waits
    // for the friend to be ready. Asked earlier, the request box may come up over the download
    // question, and the tap meant for the download answers the duel.
    fs::path ready;
};

std::shared_ptr<KzBattleFieldForPVP> pvp_field() {
    return std::dynamic_pointer_cast<KzBattleFieldForPVP>(e2e::battleField());
}

// The reward pop-up on the current scene.
std::shared_ptr<KzPvpRewardView> reward_view() {
    auto scene = kz_current_scene();
    if (!scene) return nullptr;
    for (const auto& [raw, child] : scene->children())
        if (auto view = std::dynamic_pointer_cast<KzPvpRewardView>(child)) return view;
    return nullptr;
}

std::shared_ptr<KzMutualView> client_menu() {
    auto menus = kz_mutual_controller();
    return menus ? menus->mutul_view_ : nullptr;
}

AssertionResult tap_node(e2e::GameClient& client, const std::string& name) {
    auto node = client.find(name);
    if (!node) return AssertionFailure() << "no " << name << " on screen:\n" << client.describeScreen();
    client.tapAt(e2e::GameClient::worldCenter(*node), *node);
    return AssertionSuccess();
}

// Another player's figure on the town map, once it is drawn there.
std::shared_ptr<KzPlayer> figure_of(int64_t role) {
    auto players = KzSession::get<KzPlayerMng>("KzPlayerMng");
    auto model = players ? players->get_player_by_pid(static_cast<int>(role)) : nullptr;
    return model ? std::dynamic_pointer_cast<KzPlayer>(model->get_figure_node()) : nullptr;
}

AssertionResult duel(e2e::GameClient& client, const Side& side) {
    if (side.asks_duel) {
        if (!client.runUntil([&] { return fs::exists(side.ready); }, "the other client ready in the town", 180))
            return AssertionFailure() << "the other client never stood ready in the town";
        // The menu on the other player's figure: "PK".
        std::shared_ptr<KzPlayer> other;
        if (!client.runUntil([&] { return (other = figure_of(side.other)) != nullptr; },
                             "the other player's figure in the town", 120))
            return AssertionFailure() << "no other player";
        client.tapOn(*other);
        if (!client.runUntil([] { return static_cast<bool>(client_menu()); }, "the player menu"))
            return AssertionFailure() << "no menu";
        if (auto r = tap_node(client, "mutual_4"); !r) return r;
        client.runFor(2);
    } else {
        std::ofstream(side.ready) << "ready";
        // The box of the duel request, answered with OK.
        if (!client.runUntil([] { return kz_pvp_controller() && kz_pvp_controller()->pk_request_view_; },
                             "the duel request", 180))
            return AssertionFailure() << "no duel request";
        auto box = kz_pvp_controller()->pk_request_view_;
        if (!box->ok_button_) return AssertionFailure() << "a box without OK";
        client.tapOn(*box->ok_button_);
        if (!client.runUntil([] { return !kz_pvp_controller()->pk_request_view_; }, "the box answered"))
            return AssertionFailure() << "the box stayed";
        client.runFor(2);
        // A refusal would come as an alert with the server's text.
        auto layers = kz_layer_mng();
        auto top = layers ? layers->get_layer(SHOW_LAYER_TOP) : nullptr;
        if (top)
            for (const auto& [raw, child] : top->children())
                if (auto alert = std::dynamic_pointer_cast<KzAlert>(child); alert && alert->msg_label_)
                    return AssertionFailure() << "the server answered the acceptance with "
                                              << alert->msg_label_->get_string().value_or("");
    }
    // Accepted: the game server takes both into the duel, which is fought out in lockstep; its
    // end leads back to the town.
    if (!client.runUntil(
            [] {
                auto field = std::dynamic_pointer_cast<KzBattleFieldForPK>(e2e::battleField());
                return field && field->is_running_state() && field->owner_role_;
            },
            "the duel running", 60))
        return AssertionFailure() << "the duel did not start";
    if (auto r = e2e::fightToTheEnd(client, 180); !r) return r;
    if (!client.runUntil([] { return e2e::inTown(TOWN); }, "the town after the duel", 60))
        return AssertionFailure() << "not back in town after the duel";
    if (auto r = e2e::noWait(client, 30); !r) return r;
    return AssertionSuccess();
}

// From the town: the HUD's PK button opens the hub, its cross-server card the matching screen,
// which registers at the centre; its search button starts the search. With screenshots, the
// hub and the matching screen are saved.
AssertionResult search_from_town(e2e::GameClient& client, bool screenshots) {
    auto hud = e2e::townHud();
    auto pk = hud && hud->top_ui_button_ ? hud->top_ui_button_->button("pkmodule") : nullptr;
    if (!pk) return AssertionFailure() << "no PK button on the HUD";
    client.tapOn(*pk);
    if (!client.runUntil([] { return kz_pvp_controller() && kz_pvp_controller()->pk_view_; }, "the PK hub"))
        return AssertionFailure() << "no hub";
    if (screenshots)
        if (auto r = client.screenshot("pk-hub"); !r) return r;
    if (auto r = tap_node(client, "pk_pvp"); !r) return r;
    if (!client.runUntil(
            [] {
                auto pvp = kz_pvp_controller();
                return pvp && pvp->pvp_view_ && pvp->dpid_ && pvp->pvp_view_->find_button_ &&
                       pvp->pvp_view_->find_button_->get_enable();
            },
            "the matching screen registered at the centre", 30))
        return AssertionFailure() << "not registered";
    if (auto r = tap_node(client, "pvp_find"); !r) return r;
    client.step(10);
    if (screenshots)
        if (auto r = client.screenshot("pvp-matching"); !r) return r;
    return AssertionSuccess();
}

AssertionResult play(e2e::GameClient& client, const std::string& webRoot, const Side& side) {
    if (auto r = e2e::enterTown(client, webRoot, side.account, TOWN); !r) return r;
    if (auto r = e2e::takeLaterPackage(client); !r) return r;
    if (auto r = e2e::noWait(client); !r) return r;
    // In the town, first: a duel asked from the menu on the other's figure and accepted.
    if (auto r = duel(client, side); !r) return r;
    if (auto r = search_from_town(client, side.screenshots); !r) return r;

    // Matched: the opponent's card, the start countdown, the battle.
    if (!client.runUntil(
            [] {
                auto field = pvp_field();
                return field && field->is_running_state() && field->owner_role_ && field->pvp_virtual_;
            },
            "the lockstep PvP battle running", 120))
        return AssertionFailure() << "no battle";
    auto field = pvp_field();
    if (!field->is_online()) return AssertionFailure() << "the centre's battle is fought online";
    // The registration carried the skills the login brought (the skill window was never
    // opened): the four skill buttons are there.
    if (!client.runUntil([&] { return field->gamepad_ && field->gamepad_->buttons_.size() == 4; },
                         "the four skill buttons of the PvP battle", 20))
        return AssertionFailure() << "the PvP battle has "
                                  << (field->gamepad_ ? field->gamepad_->buttons_.size() : 0)
                                  << " skill buttons";

    // Every logic step's state, by the logic time the driver has reached.
    std::map<long long, uint64_t> hashes;
    auto* driver = field->battle_timeline_->get_driver().get();
    field->schedule([&hashes, driver, f = field.get()](double) {
        hashes[static_cast<long long>(driver->logic_elapse_)] = e2e::fightersHash(*f);
    });
    int round = 0;
    bool shot = false;
    const auto fought = client.runUntil(
        [&] {
            auto f = pvp_field();
            if (!f || f->game_state_ != KzBattleFieldState::RUNNING) return true;
            if (side.screenshots && !shot && hashes.size() > 150) {
                shot = client.screenshot("pvp-battle");
            }
            if (!e2e::attackNearest(client, round)) client.step(5);
            return false;
        },
        "the end of the PvP battle", 240);
    if (!fought) return AssertionFailure() << "the battle did not end";
    e2e::writeHashes(side.hashes, hashes);
    if (side.screenshots && !shot) return AssertionFailure() << "pvp-battle was never taken";

    // The game server's reward, shown until a tap returns to the town.
    if (!client.runUntil([] { return static_cast<bool>(reward_view()); }, "the reward pop-up", 30))
        return AssertionFailure() << "no reward";
    client.step(10);
    if (side.screenshots)
        if (auto r = client.screenshot("pvp-reward"); !r) return r;
    const auto size = client.driver().director().getVisibleSize();
    client.tapScreen(engine::Vec2(size.width / 2, size.height / 2));
    if (!client.runUntil([] { return e2e::inTown(TOWN); }, "the town after the reward", 60))
        return AssertionFailure() << "not back in town";
    if (auto r = e2e::noWait(client, 30); !r) return r;

    return AssertionSuccess();
}

class Pvp : public ::testing::Test {
protected:
    void SetUp() override {
        kztest::WorldSeed seed(servers.gameData());
        wukong_ = seed.role("wukong", "悟空", 1, TOWN, 10, 12);
        seed.level(wukong_, 45);
        seed.finished(wukong_, 23);
        bajie_ = seed.role("bajie", "八戒", 2, TOWN, 13, 12);
        seed.level(bajie_, 40);
        seed.finished(bajie_, 23);
        ASSERT_TRUE(servers.start()) << servers.error();
        dir_ = fs::temp_directory_path() / ("kz_pvp_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // 悟空's client in the town, ready for taps, with 八戒 in play on the game server.
    void enter_town_beside(e2e::GameClient& client, e2e::OtherPlayer& other) {
        ASSERT_TRUE(e2e::enterTown(client, servers.webRoot(), "wukong", TOWN));
        ASSERT_TRUE(e2e::takeLaterPackage(client));
        ASSERT_TRUE(e2e::noWait(client));
        ASSERT_TRUE(other.join());
    }

    e2e::LocalServers servers;
    int64_t wukong_ = 0, bajie_ = 0;
    fs::path dir_;
};

TEST_F(Pvp, ADuelIsAcceptedFromThePlayerMenuThenTwoClientsAreMatchedFightInLockstepAndSeeTheReward) {
    const Side second{"bajie", false, dir_ / "bajie.hashes", wukong_, false, dir_ / "bajie.ready"};
    const Side first{"wukong", true, dir_ / "wukong.hashes", bajie_, true, dir_ / "bajie.ready"};
    // The town duel's relay steps five times as fast as the wall clock (the centre's battle
    // keeps its own clock): the duel is a short one, and the test stays well inside its time.
    servers.gameControl("{\"lockstep_speed\": 5}");
    const pid_t child = e2e::startSecondClient(
        dir_ / "bajie.result", [&](e2e::GameClient& client) { return play(client, servers.webRoot(), second); });
    ASSERT_GE(child, 0);
    e2e::GameClient client;
    const auto played = play(client, servers.webRoot(), first);
    const auto second_played = e2e::secondClientResult(child, dir_ / "bajie.result");
    EXPECT_TRUE(played) << played.message();
    ASSERT_TRUE(second_played);

    const auto a = e2e::readHashes(first.hashes), b = e2e::readHashes(second.hashes);
    size_t common = 0;
    for (const auto& [t, h] : a) {
        const auto it = b.find(t);
        if (it == b.end()) continue;
        ++common;
        ASSERT_EQ(h, it->second) << "the clients differ at logic time " << t << " ms";
    }
    EXPECT_GT(common, 200u) << "the two battles shared too few steps";
}

// A fighter at the centre with no client behind it: it registers for a role, searches, and
// declares itself ready for the battle it is matched into; then it stands still. It reports
// its loss at once: the centre keeps that word until the client's own report agrees.
class StillFighter {
public:
    StillFighter(int port, int64_t role) : link_(port) {
        std::vector<tools::Field> f{
            tools::Field::str("本地测试服"), tools::Field::u32(static_cast<uint32_t>(role)),
            tools::Field::u32(static_cast<uint32_t>(role)), tools::Field::str("八戒"), tools::Field::u32(2)};
        // Ten fighting values (the level last), hit points and their maximum, power, class 2
        // and the first realm; no skills. Ten hit points: the own fighter's first blows fell it.
        for (int i = 0; i < 10; ++i) f.push_back(tools::Field::u32(10));
        for (uint32_t v : {10u, 10u, 10u, 2u, 1u, 0u}) f.push_back(tools::Field::u32(v));
        link_.send(CTW_REGISTER, f);
        if (auto answer = link_.receive()) dpid_ = korin::PacketReader(*answer).readUint();
        link_.send(CTW_PVP_MATCH_FIGHTER);
    }
    bool registered() const { return dpid_ != 0; }
    // Waits for the start of the battle it is matched into, without answering it.
    bool matched() {
        while (auto p = link_.receive(std::chrono::milliseconds(5000)))
            if (p->getType() == WTC_PVP_START) return true;
        return false;
    }
    // Reads what the centre sent; answers a battle's start with its readiness.
    void poll() {
        while (auto p = link_.receive(std::chrono::milliseconds(0))) {
            if (p->getType() != WTC_PVP_START) continue;
            korin::PacketReader in(*p);
            in.readInt();
            const uint32_t battle = in.readUint();
            link_.send(CTW_PVP_READY, {tools::Field::u32(battle), tools::Field::u32(dpid_)});
            link_.send(CTW_PVP_END, {tools::Field::u32(battle), tools::Field::i32(-1), tools::Field::u32(0)});
        }
    }

private:
    kztest::TestClient link_;
    uint32_t dpid_ = 0;
};

// The opponent's link closes after the match, before the battle began: the centre calls the
// battle off. The matching screen's texts go back to the search's, the back and find buttons
// stay gone, and a tap anywhere on the screen leads back to the town.
TEST_F(Pvp, AMatchCalledOffByTheCentreLeavesNoButtonsAndATapLeavesTheScreen) {
    e2e::GameClient client;
    // The centre takes only a role in play on the game server: the opponent's role plays.
    e2e::OtherPlayer bajie(servers.gamePort(), "bajie");
    ASSERT_NO_FATAL_FAILURE(enter_town_beside(client, bajie));
    ASSERT_TRUE(search_from_town(client, false));
    auto pvp = kz_pvp_controller();
    auto view = pvp->pvp_view_;
    ASSERT_TRUE(view);
    {
        // Matched with the searching player, then gone: the centre has sent the start to both,
        // and calls the battle off when it sees the link close.
        StillFighter opponent(servers.centerPort(), bajie_);
        ASSERT_TRUE(opponent.registered());
        ASSERT_TRUE(opponent.matched());
    }
    // Frames of no game time, so that the start countdown cannot run out before the cancel is
    // read: the order of the two messages alone decides.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!view->leave_hint_ && std::chrono::steady_clock::now() < deadline) {
        client.driver().step(0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(view->leave_hint_) << "no cancel read:\n" << client.describeScreen();
    // The card keeps the opponent's server line; its name and power read "???" again.
    EXPECT_EQ(view->enemy_server_->get_string(), "本地测试服");
    EXPECT_FALSE(pvp->pvp_count_down_) << "the start countdown is gone";
    EXPECT_FALSE(view->find_button_);
    EXPECT_FALSE(view->close_button_);
    EXPECT_EQ(view->enemy_name_->get_string(), "???");
    client.step(5);
    ASSERT_TRUE(client.findCaption(KzPvpView::LEAVE_HINT)) << client.describeScreen();
    EXPECT_FALSE(client.find("pvp_back"));
    ASSERT_TRUE(client.screenshot("pvp-called-off"));

    const auto size = client.driver().director().getVisibleSize();
    ASSERT_TRUE(client.tapScreen(engine::Vec2(size.width / 2, size.height / 2)));
    ASSERT_TRUE(client.runUntil([&] { return !pvp->pvp_view_ && !view->get_parent(); }, "the screen left"));
    EXPECT_FALSE(pvp->is_ping_running()) << "the centre link is closed";
    EXPECT_TRUE(e2e::inTown(TOWN));
}

// The game server never sees a role leave its town for the centre's battle: the town drawn
// again after the battle still shows the player who stood in view before it.
TEST_F(Pvp, TheTownReachedBackFromACentreBattleStillShowsThePlayersInView) {
    e2e::GameClient client;
    e2e::OtherPlayer bajie(servers.gamePort(), "bajie");
    ASSERT_NO_FATAL_FAILURE(enter_town_beside(client, bajie));
    ASSERT_TRUE(client.runUntil([&] { return figure_of(bajie_) != nullptr; }, "八戒 in view"));

    ASSERT_TRUE(search_from_town(client, false));
    StillFighter opponent(servers.centerPort(), bajie_);
    ASSERT_TRUE(opponent.registered());
    int round = 0;
    ASSERT_TRUE(client.runUntil(
        [&] {
            opponent.poll();
            auto field = pvp_field();
            return field && field->is_running_state() && field->owner_role_ && field->pvp_virtual_;
        },
        "the PvP battle running", 120));
    ASSERT_TRUE(client.runUntil(
        [&] {
            opponent.poll();
            auto f = pvp_field();
            if (!f || f->game_state_ != KzBattleFieldState::RUNNING) return true;
            if (!e2e::attackNearest(client, round)) client.step(5);
            return false;
        },
        "the end of the PvP battle", 240));
    ASSERT_TRUE(client.runUntil([] { return static_cast<bool>(reward_view()); }, "the reward pop-up", 30));
    client.step(10);
    const auto size = client.driver().director().getVisibleSize();
    client.tapScreen(engine::Vec2(size.width / 2, size.height / 2));
    ASSERT_TRUE(client.runUntil([] { return e2e::inTown(TOWN); }, "the town after the reward", 60));
    ASSERT_TRUE(e2e::noWait(client, 30));
    ASSERT_TRUE(client.runUntil([&] { return figure_of(bajie_) != nullptr; }, "八戒 in view again", 20));
    ASSERT_TRUE(client.screenshot("pvp-town-after"));
}

}  // namespace
