// A team's stage battle as two players fight it on the local game server, each with a whole
// client of its own: this test plays 悟空, the leader, and starts a second client in a child
// process (this program again, running the test TeamBattleMate alone) that plays 八戒. 悟空
// invites 八戒 from the player menu on its figure, 八戒 accepts the alert, and 悟空 enters
// stage 10101 from the dungeon chooser: the server takes both into the stage and relays their
// battle in lockstep. 悟空 fights with the keys, 八戒 on auto-fight. Each client writes the state
// of every fighter after every logic step (position, hit points, state) as one hash; both
// clients reach the same hash at every step they both ran, and the battle ends at the same
// step on both.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "platform/engine/core/InputListener.hpp"
#include "src/legacy/Battle/KzBattleRole.hpp"
#include "src/legacy/Battle/KzBattleScene.hpp"
#include "src/legacy/Battle/KzBattleServerDriver.hpp"
#include "src/legacy/Battle/KzBattleTimeline.hpp"
#include "src/legacy/BattleField/KzBattleField.hpp"
#include "src/legacy/BattleField/KzBattleFieldState.hpp"
#include "src/legacy/BattleField/KzBattleRuleForTeam.hpp"
#include "src/legacy/Copy/KzBattleCopyView.hpp"
#include "src/legacy/Copy/KzCopyViewTips.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Hud/KzLayerMap.hpp"
#include "src/legacy/Interaction/KzInteractionController.hpp"
#include "src/legacy/Layout/UILabel.hpp"
#include "src/legacy/Model/KzAttackerModel.hpp"
#include "src/legacy/Mutual/KzMutualView.hpp"
#include "src/legacy/Player/KzPlayer.hpp"
#include "src/legacy/Player/KzPlayerMng.hpp"
#include "src/legacy/Scene/KzExiter.hpp"
#include "src/legacy/Scene/KzSceneController.hpp"
#include "src/legacy/Scene/KzSceneMng.hpp"
#include "src/legacy/Team/KzTeamController.hpp"
#include "tests/e2e/harness/GameClient.hpp"
#include "tests/e2e/harness/LocalServers.hpp"
#include "tests/e2e/harness/TownRoad.hpp"
#include "tests/tools/ChildProcess.hpp"
#include "tests/tools/WorldSeed.hpp"

namespace {

constexpr int TOWN = 101;
constexpr int STAGE = 10101;
// What the second client is told through its environment.
constexpr const char* MATE_WEB_ROOT = "KZ_TEAM_MATE_WEB_ROOT";
constexpr const char* MATE_STEPS = "KZ_TEAM_MATE_STEPS";

std::shared_ptr<KzBattleField> field_shown() {
    auto mng = kz_scene_mng();
    auto scene = mng ? std::dynamic_pointer_cast<KzBattleScene>(mng->get_current_scene()) : nullptr;
    return scene ? scene->battle_field_ : nullptr;
}

// The state of every fighter after each logic step of the lockstep battle, by step (counted
// from the server's start), and the step at which the battle ended.
class StepRecord {
public:
    void attach(KzBattleField& field) {
        KzBattleField* f = &field;
        field.schedule([this, f](double) {
            auto* server = dynamic_cast<KzBattleServerDriver*>(f->battle_timeline_->get_driver().get());
            if (!server) return;
            const auto step = static_cast<int64_t>(server->curren_ticks_);
            hashes_[step] = hash_of(*f);
            if (f->game_state_ != KzBattleFieldState::RUNNING && end_ < 0) end_ = step;
        });
    }
    void note_end(const KzBattleField& field) {
        if (end_ >= 0 || field.game_state_ == KzBattleFieldState::RUNNING) return;
        if (auto* server = dynamic_cast<KzBattleServerDriver*>(field.battle_timeline_->get_driver().get()))
            end_ = static_cast<int64_t>(server->curren_ticks_);
    }
    void write(const std::string& path) const {
        std::ofstream out(path);
        out << "end " << end_ << "\n";
        for (const auto& [step, hash] : hashes_) out << step << " " << hash << "\n";
    }
    static StepRecord read(const std::string& path) {
        StepRecord r;
        std::ifstream in(path);
        std::string word;
        in >> word >> r.end_;
        for (int64_t step = 0; in >> step;) in >> r.hashes_[step];
        return r;
    }
    const std::map<int64_t, uint64_t>& hashes() const { return hashes_; }
    int64_t end() const { return end_; }

private:
    // Object id, position, hit points and state of every fighter, in object-id order.
    static uint64_t hash_of(const KzBattleField& f) {
        std::vector<std::shared_ptr<KzBattleRole>> roles = f.roles_;
        std::sort(roles.begin(), roles.end(),
                  [](const auto& a, const auto& b) { return a->get_oid().value_or(0) < b->get_oid().value_or(0); });
        uint64_t h = 1469598103934665603ull;
        auto mix = [&h](uint64_t v) {
            for (int i = 0; i < 8; ++i) {
                h ^= (v >> (8 * i)) & 0xff;
                h *= 1099511628211ull;
            }
        };
        for (const auto& r : roles) {
            mix(static_cast<uint64_t>(r->get_oid().value_or(0)));
            for (double v : {r->get_x(), r->get_y(), r->get_z(), r->get_model()->get_hp()})
                mix(std::bit_cast<uint64_t>(v));
            mix(static_cast<uint64_t>(r->get_state()));
        }
        return h;
    }
    std::map<int64_t, uint64_t> hashes_;
    int64_t end_ = -1;
};

// Seeds both roles in town 101 with the stamina an entry takes.
struct TeamWorld {
    int64_t wukong = 0, bajie = 0;
    void seed(const std::filesystem::path& data) {
        kztest::WorldSeed seed(data);
        wukong = seed.role("wukong", "悟空", 1, TOWN, 24, 10);
        bajie = seed.role("bajie", "八戒", 2, TOWN, 21, 10);
        // Past the first town's tutorial, which would lead the players elsewhere.
        for (int64_t r : {wukong, bajie}) {
            seed.level(r, 29);
            seed.finished(r, 23);
            seed.power(r, 50);
        }
    }
};

// Steps the client until the battle has ended (or the time ran out), recording every step;
// `fight` plays one round of the player's input.
::testing::AssertionResult fight_through(e2e::GameClient& client, StepRecord& record,
                                         const std::function<void()>& fight, double seconds) {
    return client.runUntil(
        [&] {
            auto f = field_shown();
            if (!f) return true;
            record.note_end(*f);
            if (f->game_state_ != KzBattleFieldState::RUNNING && f->is_game_started()) return true;
            if (f->is_running_state()) fight();
            return false;
        },
        "the team battle's end", seconds);
}

// The second client: 八戒 in town 101 accepts 悟空's invitation, is taken into the stage with
// the team, switches auto-fight on and fights to the end; its steps go to the file the leader
// named. Started by the leader's test only.
TEST(TeamBattleMate, FightsBesideTheLeader) {
    const char* web_root = std::getenv(MATE_WEB_ROOT);
    const char* steps = std::getenv(MATE_STEPS);
    if (!web_root || !steps) GTEST_SKIP() << "the second client of TeamBattle.*; started by that test";
    e2e::GameClient client;
    ASSERT_TRUE(e2e::enterTown(client, web_root, "bajie", TOWN));
    ASSERT_TRUE(client.runUntil([&] { return client.findCaption("接受") != nullptr; }, "悟空's invitation", 90));
    ASSERT_TRUE(client.tapCaption("接受"));
    ASSERT_TRUE(client.runUntil([] { return field_shown() && field_shown()->owner_role_; }, "the team's battle", 90));
    StepRecord record;
    record.attach(*field_shown());
    ASSERT_TRUE(client.runUntil([] { return field_shown()->is_running_state(); }, "the battle's start", 60));
    client.step(5);
    ASSERT_TRUE(client.tap("auto_fight"));
    EXPECT_TRUE(fight_through(client, record, [&] { client.step(5); }, 150));
    client.runFor(1);
    record.write(steps);
}

class TeamBattle : public ::testing::Test {
protected:
    void SetUp() override {
        world.seed(servers.gameData());
        ASSERT_TRUE(servers.start()) << servers.error();
    }

    KzBattleField& field() { return *field_shown(); }

    // The second client, this program again running the mate's test alone, its output in a file.
    void start_mate() {
        const auto dir = std::filesystem::path(KZ_BINARY_DIR) / "e2e-logs";
        std::filesystem::create_directories(dir);
        steps_file = (dir / "TeamBattle.mate-steps.txt").string();
        std::filesystem::remove(steps_file);
        ::setenv(MATE_WEB_ROOT, servers.webRoot().c_str(), 1);
        ::setenv(MATE_STEPS, steps_file.c_str(), 1);
        const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
        const std::string log = (dir / "TeamBattle.mate.out").string();
        mate = std::make_unique<kztest::ChildProcess>(
            "/bin/sh", std::vector<std::string>{"-c", "exec \"$0\" --gtest_filter=TeamBattleMate.* > \"$1\" 2>&1",
                                                self, log});
        ::unsetenv(MATE_WEB_ROOT);
        ::unsetenv(MATE_STEPS);
    }

    std::shared_ptr<KzPlayer> figure_of(int64_t role) const {
        auto players = KzSession::get<KzPlayerMng>("KzPlayerMng");
        auto f = players ? players->get_player_by_pid(static_cast<int>(role)) : nullptr;
        return f ? std::dynamic_pointer_cast<KzPlayer>(f->get_figure_node()) : nullptr;
    }

    // The team from the player menu on 八戒's figure: "邀请组队", which 八戒's client accepts.
    ::testing::AssertionResult form_team() {
        std::shared_ptr<KzPlayer> seen;
        auto r = client.runUntil([&] { return (seen = figure_of(world.bajie)) != nullptr; }, "八戒's figure", 90);
        if (!r) return r;
        client.step(30);
        const LegacyPoint at = seen->convert_to_world_space({0, 40}).value_or(LegacyPoint{});
        client.tapAt(engine::Vec2(static_cast<float>(at.x), static_cast<float>(at.y)), *seen);
        auto menu = kz_mutual_controller();
        r = client.runUntil([&] { return menu->mutul_view_ && client.find("mutual_3"); }, "the player menu");
        if (!r) return r;
        if (r = client.tap("mutual_3"); !r) return r;
        auto teams = kz_team_controller();
        r = client.runUntil([&] { return teams->get_teammate_num() == 2; }, "the team of two", 60);
        if (!r) return r;
        // The social window opens on the new team; closed, the town takes taps again.
        r = client.runUntil([&] { return kz_interaction_controller()->view_ != nullptr; }, "the social window");
        if (!r) return r;
        client.step(10);
        if (r = client.tap("social_close"); !r) return r;
        return client.runUntil([&] { return !kz_interaction_controller()->view_; }, "the social window closed");
    }

    static std::shared_ptr<KzSceneController> scenes() {
        return KzSession::get<KzSceneController>(KzSceneController::MEMBER);
    }

    // The dungeon entrance, the chooser's stage and its pop-up's "进入".
    ::testing::AssertionResult enter_stage() {
        auto entrance = KzLayerMap::current()->get_instance_enter();
        if (!entrance) return ::testing::AssertionFailure() << "town 101 has no dungeon entrance";
        if (auto r = e2e::walkInto(client, *entrance); !r) return r;
        std::shared_ptr<KzBattleCopyView> chooser;
        auto r = client.runUntil(
            [&] {
                chooser = std::dynamic_pointer_cast<KzBattleCopyView>(scenes()->normal_copy_view_);
                return chooser && chooser->get_parent() && chooser->enter_stage_button_.count(STAGE);
            },
            "the dungeon chooser", 20);
        if (!r) return r;
        client.runFor(0.3);
        if (r = client.tap("stage_" + std::to_string(STAGE)); !r) return r;
        r = client.runUntil([&] { return chooser->tips_ && chooser->tips_->get_parent(); }, "the stage's pop-up");
        if (!r) return r;
        client.runFor(0.3);
        if (r = client.tap("copy_tips_enter"); !r) return r;
        return client.runUntil([&] { return field_shown() && field().owner_role_ != nullptr; },
                               "the battle field with the own fighter", 30);
    }

    // The living monsters, nearest to the own fighter first.
    std::vector<std::shared_ptr<KzBattleRole>> enemies() {
        std::vector<std::shared_ptr<KzBattleRole>> out;
        const auto& own = field().owner_role_;
        for (const auto& role : field().roles_)
            if (role && own && role->get_team_id() != own->get_team_id() && !role->is_dead()) out.push_back(role);
        std::sort(out.begin(), out.end(), [&](const auto& a, const auto& b) {
            return std::abs(a->get_x() - own->get_x()) < std::abs(b->get_x() - own->get_x());
        });
        return out;
    }

    // One round of the leader's scripted input: the direction keys towards the nearest
    // monster, then the attack key.
    void fight_round() {
        auto targets = enemies();
        if (targets.empty()) {
            client.step(6);
            return;
        }
        const auto& own = field().owner_role_;
        const auto& target = targets.front();
        const double dx = target->get_x() - own->get_x(), dz = target->get_z() - own->get_z();
        std::vector<engine::KeyCode> keys;
        if (std::abs(dx) > 110) keys.push_back(dx > 0 ? engine::KeyCode::D : engine::KeyCode::A);
        if (std::abs(dz) > 18) keys.push_back(dz > 0 ? engine::KeyCode::W : engine::KeyCode::S);
        if (keys.empty() && (dx > 0) != (own->get_face() > 0))
            keys.push_back(dx > 0 ? engine::KeyCode::ArrowRight : engine::KeyCode::ArrowLeft);
        if (!keys.empty()) {
            for (auto k : keys) client.driver().keyPressed(k);
            client.step(6);
            for (auto k : keys) client.driver().keyReleased(k);
            client.step();
            return;
        }
        client.driver().keyPressed(engine::KeyCode::J);
        client.step();
        client.driver().keyReleased(engine::KeyCode::J);
        client.step(8);
    }

    e2e::LocalServers servers;
    e2e::GameClient client;
    TeamWorld world;
    std::unique_ptr<kztest::ChildProcess> mate;
    std::string steps_file;
};

TEST_F(TeamBattle, TwoClientsFightATeamStageInLockstepAndAgreeAtEveryStep) {
    start_mate();
    ASSERT_TRUE(mate->started());
    ASSERT_TRUE(e2e::enterTown(client, servers.webRoot(), "wukong", TOWN));
    ASSERT_TRUE(client.runUntil([&] { return !KzLayerMap::current()->npcs_.empty(); }, "the town's NPCs"));
    ASSERT_TRUE(form_team());
    ASSERT_TRUE(enter_stage());
    EXPECT_EQ(field().rules_, std::vector<std::string>{KzBattleBundle::RULE_FOR_TEAM});
    StepRecord record;
    record.attach(field());
    ASSERT_TRUE(client.runUntil([&] { return field().is_running_state(); }, "the server's start", 60));

    // Both players' fighters, 八戒 on the first teammate panel.
    ASSERT_EQ(field().my_team_.size(), 2u);
    auto panel = field().layout_field("friend1");
    ASSERT_TRUE(panel && panel->is_visible());
    EXPECT_EQ(panel->field_as<UILabel>("level")->get_string(), "八戒  29级");

    bool shot = false;
    EXPECT_TRUE(fight_through(
        client, record,
        [&] {
            fight_round();
            // Once hits fly, with monsters still standing.
            bool flying = false;
            for (const auto& label : field().hurt_labels_) flying = flying || label.flying;
            if (!shot && flying && !enemies().empty()) {
                shot = client.screenshot("team-battle");
                EXPECT_TRUE(shot);
            }
        },
        150));
    EXPECT_TRUE(shot) << "no hits";
    EXPECT_EQ(field().game_state_, KzBattleFieldState::WIN);
    client.runFor(1);

    // The mate's record, once its client has ended.
    const auto status = mate->waitExit(std::chrono::seconds(60));
    ASSERT_TRUE(status) << "the second client did not end";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "the second client's test failed";
    const StepRecord theirs = StepRecord::read(steps_file);
    size_t common = 0;
    for (const auto& [step, hash] : record.hashes()) {
        auto it = theirs.hashes().find(step);
        if (it == theirs.hashes().end()) continue;
        ++common;
        ASSERT_EQ(it->second, hash) << "the two clients part at logic step " << step;
    }
    EXPECT_GT(common, 100u) << "steps both clients ran";
    EXPECT_GE(record.end(), 0);
    EXPECT_EQ(theirs.end(), record.end()) << "the battle ends at the same step on both";
}

}  // namespace
