// The town as a player meets it, against the real local game server: a role logged in through
// the login screens stands in town 101 among the NPCs the server placed, walks by a tap on the
// ground and by the keys of the joystick (the server keeps where it stopped), sees another
// player logged in from a second connection walk, walks into the exit to town 102 and is
// refused at the exit to a town it has not reached; the world map shows the reached cities;
// a level past the resource patch's level asks for the download; a script update waiting on
// the web service is installed while the role plays.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "platform/engine/base/UserDefault.hpp"
#include "platform/engine/core/InputListener.hpp"
#include "platform/engine/core/Node.hpp"
#include "platform/engine/core/Scene.hpp"
#include "platform/native/Packet.hpp"
#include "platform/native/protocol/Protocol.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Data/prop_scenes.hpp"
#include "src/legacy/Data/prop_stage.hpp"
#include "src/legacy/Hud/KzLayerMap.hpp"
#include "src/legacy/Hud/KzLayerUI.hpp"
#include "src/legacy/Hud/KzUISystemBar.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/Layer/KzLayerTop.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzTileUtil.hpp"
#include "src/legacy/Model/KzPlayerModel.hpp"
#include "src/legacy/Player/KzNpc.hpp"
#include "src/legacy/Player/KzPlayer.hpp"
#include "src/legacy/Player/KzPlayerMng.hpp"
#include "src/legacy/Quest/KzQuestController.hpp"
#include "src/legacy/Scene/KzExiter.hpp"
#include "src/legacy/Scene/KzSceneConst.hpp"
#include "src/legacy/Scene/KzSceneController.hpp"
#include "src/legacy/Scene/KzSceneMng.hpp"
#include "src/legacy/Update/KzUpdateController.hpp"
#include "src/legacy/WorldMap/KzWorldMapController.hpp"
#include "src/legacy/WorldMap/KzWorldMapView.hpp"
#include "tests/e2e/harness/GameClient.hpp"
#include "tests/e2e/harness/LocalServers.hpp"
#include "tests/tools/TestClient.hpp"
#include "tests/tools/WorldSeed.hpp"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr int TOWN_A = 101;
constexpr int TOWN_B = 102;

std::shared_ptr<KzScene> scene_shown() {
    auto mng = kz_scene_mng();
    return mng ? mng->get_current_scene() : nullptr;
}

std::shared_ptr<KzPlayerMng> players() {
    return KzSession::get<KzPlayerMng>("KzPlayerMng");
}

// Another player, speaking the protocol on a second connection: it logs its role in, joins
// the world and walks.
class OtherPlayer {
public:
    OtherPlayer(int port, const std::string& account) : link_(port), account_(account) {}

    bool enter() {
        korin::Packet list(PT_GET_PLAYERLIST);
        list.writeString(account_);
        list.writeString("");
        list.writeByte(0);
        link_.sendBytes(list.encode());
        auto roles = until(ST_LOGIN_QUEST_ROLE);
        if (!roles) return false;
        korin::PacketReader in(*roles);
        if (in.readInt() < 1) return false;
        const int32_t id = in.readInt();
        korin::Packet login(PT_LOGIN_ROLE);
        login.writeInt(id);
        login.writeString(account_);
        link_.sendBytes(login.encode());
        if (!until(ST_ENTER_SCENE)) return false;
        link_.sendBytes(korin::Packet(PT_JOIN_GAME).encode());
        return until(ST_JOIN_GAME_END).has_value();
    }
    // The tile of the first NPC of the town's list (ST_ALL_NPC, which follows the join).
    std::optional<std::pair<int, int>> first_npc_tile() {
        auto list = until(ST_ALL_NPC);
        if (!list) return std::nullopt;
        korin::PacketReader in(*list);
        if (in.readUbyte() < 1) return std::nullopt;
        in.readUint();  // object id
        in.readUint();  // NPC id
        in.readString();
        in.readString();
        in.readUbyte();
        in.readString();
        in.readString();
        in.readUbyte();
        in.readUbyte();
        const auto x = static_cast<int>(in.readUint()), y = static_cast<int>(in.readUint());
        if (in.isBad()) return std::nullopt;
        return std::make_pair(x, y);
    }
    void walk_to(uint32_t column, uint32_t row) {
        korin::Packet move(PT_PLAYER_MOVE);
        move.writeUint(column);
        move.writeUint(row);
        move.writeUint(1);
        link_.sendBytes(move.encode());
    }

private:
    std::optional<korin::Packet> until(uint16_t type) {
        for (int i = 0; i < 50; ++i) {
            auto p = link_.receive(2000ms);
            if (!p) return std::nullopt;
            if (p->getType() == type) return p;
        }
        return std::nullopt;
    }

    kztest::TestClient link_;
    std::string account_;
};

class Town : public ::testing::Test {
protected:
    void SetUp() override {
        // The roles the test plays, past their opening battles: quest 23 finished opens town
        // 102 (quest 24) and leaves 103 (quest 51) shut; level 29 is one below the patch's.
        kztest::WorldSeed seed(servers.gameData());
        own_ = seed.role("wukong", "悟空", 1, TOWN_A, 10, 12);
        seed.level(own_, 29);
        seed.finished(own_, 23);
        other_ = seed.role("bajie", "八戒", 2, TOWN_A, 20, 13);
        ASSERT_TRUE(servers.start()) << servers.error();
    }

    // Through the launcher, the announcement board and the login screens into the role's town.
    void enter_town() {
        ASSERT_TRUE(client.boot(servers.webRoot()));
        ASSERT_TRUE(
            client.runUntil([&] { return client.findCaption("确定") != nullptr; }, "the announcement board"));
        ASSERT_TRUE(client.tapCaption("确定"));
        ASSERT_TRUE(
            client.runUntil([&] { return client.find("name_input") != nullptr; }, "the login screen"));
        ASSERT_TRUE(client.typeInto("name_input", "wukong"));
        ASSERT_TRUE(client.tap("select_server_btn_"));
        ASSERT_TRUE(client.runUntil([&] { return client.find("server_1") != nullptr; }, "the server list"));
        ASSERT_TRUE(client.tap("server_1"));
        ASSERT_TRUE(client.tap("select_login_btn_"));
        ASSERT_TRUE(client.runUntil([&] { return in_town(TOWN_A); }, "town 101", 20));
        // The NPC list takes the network wait away; until then the overlay holds every touch.
        ASSERT_TRUE(
            client.runUntil([&] { return !kz_layer_mng()->layer_top_->wait_layer_; }, "the town's NPC list"));
    }

    bool in_town(int id) const {
        auto s = scene_shown();
        return s && s->scene_index_ == SCENE_GAME_CITY && s->get_scene_id() == id && !s->aoi_lock_ &&
               KzLayerMap::current() && KzLayerMap::current()->player_owner_;
    }
    KzPlayer& own() const { return *KzLayerMap::current()->player_owner_; }

    // The screen point of a tile of the town on screen (its centre).
    static engine::Vec2 tile_on_screen(int column, int row) {
        auto map = KzLayerMap::current();
        const LegacyPoint at = map->get_point_position();
        return engine::Vec2(at.x + column * 40 - 20, at.y + map->height_ - row * 40 + 20);
    }

    // Walks to the portal as a player does: taps ahead along the street while the portal is
    // beyond the screen's edge or under the HUD's side bars (the map scrolls with the figure),
    // then a tap just inside the portal's tile, where the walk ends on the tile's corner, the
    // portal's own point. A portal under the HUD's bar (at the map's end the map stops
    // scrolling): a tap on the ground just in front of it, clear of the bar, walks the figure in.
    // With a name, the screen is saved once the portal is on it (and, for the tap in front of
    // it, once more as the figure sets off, as "<name>-tap").
    ::testing::AssertionResult walk_into(KzExiter& exit, const std::string& screenshot = "") {
        const double width = client.driver().director().getVisibleSize().width;
        constexpr double kSideBars = 140;
        // The town's scene is running (not still coming in behind a transition).
        if (auto r = client.runUntil(
                [&] {
                    auto map = KzLayerMap::current();
                    const engine::Node* n = map ? map->core().get() : nullptr;
                    while (n && n->getParent()) n = n->getParent();
                    return n && n == client.driver().director().getRunningScene().get();
                },
                "the town on the screen");
            !r)
            return r;
        for (int step = 0; step < 20; ++step) {
            auto map = KzLayerMap::current();
            if (!map) return ::testing::AssertionFailure() << "no town map on the screen";
            const LegacyPoint at = exit.convert_to_world_space({0, 0}).value_or(LegacyPoint{});
            if (at.x > kSideBars && at.x < width - kSideBars) {
                if (!screenshot.empty()) {
                    client.runFor(0.5);
                    if (auto saved = client.screenshot(screenshot); !saved) return saved;
                }
                return client.tapAt(engine::Vec2(at.x - 5, at.y + 5), *map);
            }
            // One picture's width before the portal, towards the middle of the screen.
            const double w = exit.get_content_size().value_or(LegacySize{}).width;
            const engine::Vec2 front(at.x > width / 2 ? at.x - w : at.x + w, at.y);
            const bool under_bar = at.x >= width - kSideBars || at.x <= kSideBars;
            if (under_bar && front.x > kSideBars && front.x < width - kSideBars && front.x > 0 &&
                front.x < width) {
                if (!screenshot.empty()) {
                    client.runFor(0.5);
                    if (auto saved = client.screenshot(screenshot); !saved) return saved;
                }
                // The network wait holds every touch while it shows.
                if (auto r = client.runUntil(
                        [] {
                            auto layers = kz_layer_mng();
                            return layers && (!layers->layer_top_ || !layers->layer_top_->wait_layer_);
                        },
                        "the end of the network wait");
                    !r)
                    return r;
                if (auto tapped = client.tapAt(front, *map); !tapped) return tapped;
                if (!screenshot.empty()) {
                    client.runFor(0.3);
                    if (auto saved = client.screenshot(screenshot + "-tap"); !saved) return saved;
                }
                // Done once the figure stands in the portal (or the town is left through it).
                return client.runUntil(
                    [&] {
                        auto map = KzLayerMap::current();
                        if (!map || !map->player_owner_) return true;
                        const auto feet = map->player_owner_->convert_to_world_space({0, 0});
                        return feet && exit.is_in_pos(feet->x, feet->y);
                    },
                    "the walk into the portal");
            }
            const double toward = at.x >= width - kSideBars ? width - kSideBars - 20 : kSideBars + 20;
            client.tapAt(engine::Vec2(toward, at.y + 5), *map);
            auto stopped =
                client.runUntil([&] { return own().get_status() == PLAYER_STATUS_STATION; }, "a walk");
            if (!stopped) return stopped;
        }
        return ::testing::AssertionFailure() << "the portal never came on screen";
    }

    // The centre of a node on the screen (its world position is that of its anchor point).
    static engine::Vec2 centre_on_screen(const KzNode& node) {
        const LegacyPoint at = node.convert_to_world_space({0, 0}).value_or(LegacyPoint{});
        const auto size = node.get_content_size().value_or(LegacySize{});
        const auto anchor = node.get_anchor_point().value_or(LegacyPoint{0.5, 0.5});
        return engine::Vec2(at.x + (0.5 - anchor.x) * size.width, at.y + (0.5 - anchor.y) * size.height);
    }

    // Where the server keeps the role now.
    std::pair<int, int> stored_tile(int64_t role) {
        return kztest::WorldSeed(servers.gameData()).position(role);
    }

    e2e::LocalServers servers;
    e2e::GameClient client;
    int64_t own_ = 0, other_ = 0;
};

TEST_F(Town, ARoleWalksItsTownAndSeesAnotherPlayerWalk) {
    ASSERT_NO_FATAL_FAILURE(enter_town());

    // The NPCs of ST_ALL_NPC stand on the tiles the server gave them.
    const auto& record = prop_scenes().get(TOWN_A);
    ASSERT_TRUE(client.runUntil([&] { return KzLayerMap::current()->npcs_.size() == record.npc.size(); },
                                "the town's NPCs"));
    for (const auto& entry : record.npc) {
        auto model = players()->get_npc_model_by_id(static_cast<int>(entry.id));
        ASSERT_TRUE(model) << entry.id;
        EXPECT_EQ(model->res_id_, entry.kid) << "the figure model of the record";
        auto figure = players()->get_npc_by_id(static_cast<int>(entry.id))->get_figure_node();
        EXPECT_EQ(figure->get_point_position(),
                  (LegacyPoint{40.0 * *model->x_, static_cast<double>(record.height) - 40.0 * *model->y_}));
    }
    client.runFor(1);
    ASSERT_TRUE(client.screenshot("town-101"));

    // A tap on the ground walks the figure along the found path; where it stops reaches the server.
    client.tapAt(tile_on_screen(16, 13), *KzLayerMap::current());
    EXPECT_EQ(own().get_status(), PLAYER_STATUS_MOVE);
    ASSERT_TRUE(
        client.runUntil([&] { return own().get_status() == PLAYER_STATUS_STATION; }, "the walk's end"));
    EXPECT_EQ(own().get_foot_position(), (LegacyPoint{16 * 40, 640 - 13 * 40}));
    ASSERT_TRUE(client.runUntil([&] { return stored_tile(own_) == std::make_pair(16, 13); },
                                "the stored tile after the tap walk"));

    // The joystick's keys walk it too: a second to the left.
    client.driver().keyPressed(engine::KeyCode::ArrowLeft);
    client.runFor(0.5);
    client.driver().keyReleased(engine::KeyCode::ArrowLeft);
    const double x = own().get_foot_position().x;
    EXPECT_NEAR(x, 16 * 40 - 200, 20);
    const int column = static_cast<int>(KzTileUtil::changeX_to_tile(x));
    ASSERT_TRUE(client.runUntil([&] { return stored_tile(own_) == std::make_pair(column, 13); },
                                "the stored tile after the joystick"));

    // Another player comes into view and walks.
    OtherPlayer bajie(servers.gamePort(), "bajie");
    ASSERT_TRUE(bajie.enter());
    std::shared_ptr<KzPlayer> seen;
    ASSERT_TRUE(client.runUntil(
        [&] {
            auto f = players()->get_player_by_pid(static_cast<int>(other_));
            seen = f ? std::dynamic_pointer_cast<KzPlayer>(f->get_figure_node()) : nullptr;
            return seen != nullptr;
        },
        "the other player's figure"));
    EXPECT_EQ(seen->get_point_position(), (LegacyPoint{20 * 40, 640 - 13 * 40}));
    bajie.walk_to(26, 13);
    ASSERT_TRUE(
        client.runUntil([&] { return seen->get_status() == PLAYER_STATUS_MOVE; }, "the other's walk"));
    client.runFor(0.3);
    ASSERT_TRUE(client.screenshot("town-101-other-player"));
    ASSERT_TRUE(
        client.runUntil([&] { return seen->get_point_position().x == 26 * 40; }, "the other's arrival"));

    // The other player's level-up reaches the client: the model that the nearby list reads
    // holds its new level and combat power.
    servers.gameControl("{\"levels\": [{\"role\": " + std::to_string(other_) + ", \"level\": 25}]}");
    std::shared_ptr<KzPlayerModel> model;
    for (const auto& [objid, m] : players()->get_other_player_models())
        if (m && m->player_id_ == other_) model = m;
    ASSERT_TRUE(model);
    ASSERT_TRUE(client.runUntil([&] { return model->level_ == 25; }, "the other player's new level", 20));
    EXPECT_EQ(model->gs_.value_or(-1), kztest::WorldSeed(servers.gameData()).combatPower(other_));
}

// A walk up to an NPC ends on the NPC's own point, and the server keeps that tile. At the next
// login the role stands near the NPC and clear of it: no NPC is under its feet, so letting go
// of the joystick there opens no dialogue.
TEST_F(Town, ARoleThatWalkedUpToAnNpcLogsInBesideIt) {
    // Where the town's first NPC stands, as the server lists it to a player there.
    std::pair<int, int> npc;
    {
        OtherPlayer bajie(servers.gamePort(), "bajie");
        ASSERT_TRUE(bajie.enter());
        const auto tile = bajie.first_npc_tile();
        ASSERT_TRUE(tile);
        npc = *tile;
    }
    kztest::WorldSeed(servers.gameData()).stand(own_, npc.first, npc.second);
    ASSERT_NO_FATAL_FAILURE(enter_town());
    const auto& record = prop_scenes().get(TOWN_A);
    ASSERT_TRUE(client.runUntil([&] { return KzLayerMap::current()->npcs_.size() == record.npc.size(); },
                                "the town's NPCs"));

    const auto [x, y] = stored_tile(own_);
    EXPECT_EQ(std::max(std::abs(x - npc.first), std::abs(y - npc.second)), 2)
        << x << "," << y << " near the NPC";
    EXPECT_EQ(own().get_foot_position(), (LegacyPoint{40.0 * x, 640.0 - 40.0 * y}))
        << "the figure on that tile";
    const LegacyPoint feet = own().convert_to_world_space({0, 0}).value_or(LegacyPoint{});
    EXPECT_EQ(KzLayerMap::current()->get_inpos_npc(feet), nullptr) << "an NPC under the figure's feet";
    client.runFor(1);
    ASSERT_TRUE(client.screenshot("town-login-beside-npc"));
}

TEST_F(Town, TheExitLeadsToTheNextTownAndAShutTownRefuses) {
    ASSERT_NO_FATAL_FAILURE(enter_town());
    // Into the exit to town 102.
    ASSERT_TRUE(KzLayerMap::current()) << "no town map is shown";
    auto exit = KzLayerMap::current()->exiters_.at(0);
    ASSERT_EQ(exit->enter_id_, TOWN_B);
    ASSERT_TRUE(walk_into(*exit, "town-101-exit"));
    ASSERT_TRUE(client.runUntil([&] { return in_town(TOWN_B); }, "town 102", 30));
    EXPECT_EQ(stored_tile(own_).first, prop_scenes().get(TOWN_B).entercity.at(0).x + 3);
    ASSERT_TRUE(client.runUntil([&] { return !KzLayerMap::current()->npcs_.empty(); }, "town 102's NPCs"));
    client.runFor(1);
    ASSERT_TRUE(client.screenshot("town-102"));

    // Town 103 opens with quest 51, which the role has not reached.
    auto shut = KzLayerMap::current()->exiters_.back();
    ASSERT_EQ(shut->enter_id_, 103);
    ASSERT_TRUE(walk_into(*shut));
    ASSERT_TRUE(client.runUntil([&] { return client.findCaption("长安城还未开启") != nullptr; },
                                "the refusal at the exit to 103", 30));
    ASSERT_TRUE(client.screenshot("town-102-refused"));
    EXPECT_TRUE(in_town(TOWN_B));
}

TEST_F(Town, TheWorldMapShowsTheReachedCitiesAndAsksForACitysStages) {
    ASSERT_NO_FATAL_FAILURE(enter_town());
    // The cities follow the quest lists of the world entry.
    ASSERT_TRUE(client.runUntil([&] { return kz_quest_controller() && kz_quest_controller()->knows(24); },
                                "the quest lists"));
    // The HUD's map button.
    auto layers = kz_layer_mng();
    auto hud = layers ? std::dynamic_pointer_cast<KzLayerUI>(layers->get_layer(SHOW_LAYER_UI)) : nullptr;
    ASSERT_TRUE(hud && hud->top_ui_button_);
    auto map_button = hud->top_ui_button_->button("worldmap");
    ASSERT_TRUE(map_button);
    client.tapOn(*map_button);
    ASSERT_TRUE(
        client.runUntil([&] { return client.find("worldmap_close_button_") != nullptr; }, "the world map"));
    // Quest 23 finished: 101 and 102 are reached, 103 (quest 51) is not.
    ASSERT_TRUE(client.runUntil(
        [&] { return client.find("map_pansidong") != nullptr && client.find("map_huaguoshan") != nullptr; },
        "the buttons of towns 101 and 102"));
    EXPECT_FALSE(client.find("map_changancheng"));
    EXPECT_FALSE(kz_layer_mng()->layer_top_->wait_layer_) << "no city chosen: the wait ends with the sheet";
    client.runFor(0.3);
    ASSERT_TRUE(client.screenshot("world-map"));

    // A city's button asks the server for that city's stages.
    auto scenes = kz_scene_controller();
    scenes->stage_list_.clear();
    ASSERT_TRUE(client.tap("map_huaguoshan"));
    ASSERT_TRUE(client.runUntil([&] { return !scenes->stage_list_.empty(); }, "the stages of town 102"));
    for (const auto& stage : scenes->stage_list_)
        if (stage.open_flag_) EXPECT_EQ(propStage().get(stage.stage_id_)->SceneID, TOWN_B) << stage.stage_id_;

    // The city's dungeon chooser stands on top of the map: closed first, then the map.
    ASSERT_TRUE(
        client.runUntil([&] { return client.find("copy_view_close") != nullptr; }, "the city's chooser"));
    ASSERT_TRUE(client.tap("copy_view_close"));
    ASSERT_TRUE(client.tap("worldmap_close_button_"));
    ASSERT_TRUE(client.runUntil([&] { return client.find("worldmap_close_button_") == nullptr; },
                                "the world map to close"));
    EXPECT_FALSE(kz_worldmap_controller()->worldmap_view_);
    EXPECT_TRUE(in_town(TOWN_A));
}

TEST_F(Town, ALevelPastThePatchLevelAsksForTheDownload) {
    ASSERT_NO_FATAL_FAILURE(enter_town());
    servers.gameControl("{\"levels\": [{\"role\": " + std::to_string(own_) + ", \"level\": 30}]}");
    ASSERT_TRUE(client.runUntil([&] { return client.findCaption("需要下载后续包才能进入游戏") != nullptr; },
                                "the download question", 20));
    ASSERT_TRUE(client.screenshot("town-level-download"));
}

// The running game polls the web service for script updates 30 s after it starts: the shipped
// list's update is downloaded, checked against its digest and installed, the handlers of its
// version run, and the polls that follow ask from the new version and get nothing more.
TEST_F(Town, AScriptUpdateOnTheWebServiceIsInstalledWhileTheRolePlays) {
    ASSERT_NO_FATAL_FAILURE(enter_town());
    ASSERT_TRUE(client.waitForLog("[Main] update_activity_version!!!", 90));
    EXPECT_FALSE(client.logged("update_activity: entry"));
    EXPECT_EQ(engine::UserDefault::instance().getStringForKey("activity-version-code"), "1.0.35");
    EXPECT_TRUE(fs::exists(fs::path(client.writable().content()) / "patch_notes" / "script_1.0.35.txt"));
    // The poll goes on; the next asks from 1.0.35 and finds nothing newer.
    auto update = KzSession::get<KzUpdateController>(KzUpdateController::MEMBER);
    ASSERT_TRUE(update);
    EXPECT_TRUE(update->check_update_timer_);
    client.runFor(2 * KzUpdateController::UPDATE_CHECK_TIME + 5);
    int downloads = 0;
    for (const auto& line : client.logLines()) downloads += line.find("download root:") != std::string::npos;
    EXPECT_EQ(downloads, 1);
    EXPECT_TRUE(update->check_update_timer_);
    EXPECT_TRUE(in_town(TOWN_A));
}

}  // namespace
