// A long field duel in lockstep: two real clients, each in a process of its own, fight one duel through the game server's relay for 6,000 steps,
// ten minutes of battle time. The relay's step clock runs twenty times faster than the wall
// clock (the control file's lockstep_speed), and the clients run frames of their own length:
// 悟空 at a tenth of a second a frame, 八戒 at a third of a second with a seeded random wait of
// 0 to 50 ms before each, so the two reach every step at different moments and in different
// frames. Both walk and strike from the keys (strikes only facing away, so that nobody falls
// before the end); the state of both fighters after every step is the same on both clients.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "platform/engine/core/InputListener.hpp"
#include "platform/native/HttpClient.hpp"
#include "src/legacy/Battle/KzBattleDriver.hpp"
#include "src/legacy/Battle/KzBattleRole.hpp"
#include "src/legacy/Battle/KzBattleScene.hpp"
#include "src/legacy/Battle/KzBattleServerDriver.hpp"
#include "src/legacy/Battle/KzBattleTimeline.hpp"
#include "src/legacy/BattleField/KzBattleFieldForPK.hpp"
#include "src/legacy/BattleField/KzBattleFieldState.hpp"
#include "src/legacy/Model/KzAttackerModel.hpp"
#include "src/legacy/Scene/KzSceneMng.hpp"
#include "tests/e2e/harness/GameClient.hpp"
#include "tests/e2e/harness/LocalServers.hpp"
#include "tests/e2e/harness/SecondClient.hpp"
#include "tests/e2e/harness/TownRoad.hpp"
#include "tests/tools/WorldSeed.hpp"

namespace {

namespace fs = std::filesystem;
using ::testing::AssertionFailure;
using ::testing::AssertionResult;
using ::testing::AssertionSuccess;

constexpr int TOWN = 101;
constexpr int STEPS = 6000;
constexpr double STEP_MS = 100;
constexpr int SPEED = 20;

// One side of the duel.
struct Side {
    std::string account;
    double frame_seconds;  // game time of one frame
    bool paced;            // a seeded random wait of 0 to 50 ms before every frame
    uint32_t seed;
    fs::path ready;   // written once the side stands in the town
    fs::path hashes;  // step, hash per line
};

std::shared_ptr<KzBattleFieldForPK> duel_shown() {
    auto mng = kz_scene_mng();
    auto scene = mng ? std::dynamic_pointer_cast<KzBattleScene>(mng->get_current_scene()) : nullptr;
    return scene ? std::dynamic_pointer_cast<KzBattleFieldForPK>(scene->battle_field_) : nullptr;
}

// Into the town, where the side says it is ready.
AssertionResult to_town(e2e::GameClient& client, const std::string& webRoot, const Side& side) {
    if (auto r = e2e::enterTown(client, webRoot, side.account, TOWN); !r) return r;
    if (auto r = e2e::noWait(client); !r) return r;
    std::ofstream(side.ready) << "ready";
    return AssertionSuccess();
}

// The duel from its start to step STEPS; the hashes of every step go to the side's file.
AssertionResult fight(e2e::GameClient& client, const Side& side) {
    if (!client.runUntil(
            [] {
                auto duel = duel_shown();
                return duel && duel->is_running_state() && duel->owner_role_;
            },
            "the duel running", 90))
        return AssertionFailure() << "the duel did not start";
    auto duel = duel_shown();
    if (!std::dynamic_pointer_cast<KzBattleServerDriver>(duel->battle_timeline_->get_driver()))
        return AssertionFailure() << "the duel is not driven by the relay";
    auto* driver = duel->battle_timeline_->get_driver().get();
    std::map<long long, uint64_t> hashes;
    duel->schedule([&hashes, driver, field = duel.get()](double) {
        const auto ms = static_cast<long long>(driver->logic_elapse_ + 0.5);
        if (ms % static_cast<long long>(STEP_MS) == 0) hashes[ms / static_cast<long long>(STEP_MS)] = e2e::fightersHash(*field);
    });
    const auto& own = duel->owner_role_;
    std::shared_ptr<KzBattleRole> opponent;
    for (const auto& r : duel->roles_)
        if (r != own) opponent = r;
    if (!opponent) return AssertionFailure() << "no opponent";
    const double home = own->get_x(), middle = (own->get_x() + opponent->get_x()) / 2;

    std::mt19937 random(side.seed);
    std::uniform_int_distribution<int> wait_ms(0, 50), choice(0, 5);
    auto& engine_driver = client.driver();
    std::vector<engine::KeyCode> held;
    double next_choice = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(150);
    while (driver->logic_elapse_ < STEPS * STEP_MS) {
        if (duel->game_state_ != KzBattleFieldState::RUNNING)
            return AssertionFailure() << "the duel ended at " << driver->logic_elapse_ << " ms";
        if (std::chrono::steady_clock::now() > deadline)
            return AssertionFailure() << "out of time at " << driver->logic_elapse_ << " ms of battle time";
        // Every half second of battle time the keys change: a walk, mostly on the own half of
        // the field, and a strike when facing away from the opponent.
        if (driver->logic_elapse_ >= next_choice) {
            next_choice = driver->logic_elapse_ + 500;
            for (auto k : held) engine_driver.keyReleased(k);
            held.clear();
            const bool beyond = home < middle ? own->get_x() > middle - 150 : own->get_x() < middle + 150;
            const bool facing_away = (opponent->get_x() > own->get_x()) != (own->get_face() > 0);
            switch (beyond ? -1 : choice(random)) {
                case -1: held.push_back(home < middle ? engine::KeyCode::A : engine::KeyCode::D); break;
                case 0: held.push_back(engine::KeyCode::A); break;
                case 1: held.push_back(engine::KeyCode::D); break;
                case 2: held.push_back(engine::KeyCode::W); break;
                case 3: held.push_back(engine::KeyCode::S); break;
                case 4:
                    if (facing_away) held.push_back(engine::KeyCode::J);
                    break;
                default: break;
            }
            for (auto k : held) engine_driver.keyPressed(k);
        }
        if (side.paced) std::this_thread::sleep_for(std::chrono::milliseconds(wait_ms(random)));
        engine_driver.step(side.frame_seconds);
        // As every frame of the harness: the loopback replies get a moment to arrive.
        korin::HttpClient::instance().wait(1);
    }
    for (auto k : held) engine_driver.keyReleased(k);
    e2e::writeHashes(side.hashes, hashes);
    return AssertionSuccess();
}

class LongDuel : public ::testing::Test {
protected:
    void SetUp() override {
        kztest::WorldSeed seed(servers.gameData());
        wukong_ = seed.role("wukong", "悟空", 1, TOWN, 24, 10);
        bajie_ = seed.role("bajie", "八戒", 2, TOWN, 21, 10);
        seed.level(wukong_, 29);
        seed.finished(wukong_, 23);
        seed.level(bajie_, 29);
        seed.finished(bajie_, 23);
        ASSERT_TRUE(servers.start()) << servers.error();
        dir_ = fs::temp_directory_path() / ("kz_long_duel_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    e2e::LocalServers servers;
    int64_t wukong_ = 0, bajie_ = 0;
    fs::path dir_;
};

TEST_F(LongDuel, SixThousandStepsAtUnevenPaceKeepBothClientsInTheSameState) {
    const auto started = std::chrono::steady_clock::now();
    const Side first{"wukong", 0.1, false, 1, dir_ / "wukong.ready", dir_ / "wukong.hashes"};
    const Side second{"bajie", 1.0 / 3, true, 39, dir_ / "bajie.ready", dir_ / "bajie.hashes"};
    const pid_t child = e2e::startSecondClient(dir_ / "bajie.result", [&](e2e::GameClient& client) {
        auto r = to_town(client, servers.webRoot(), second);
        if (r) r = fight(client, second);
        return r;
    });
    ASSERT_GE(child, 0);
    // Both in the town: the relay's clock sped up, then the duel started as an accepted
    // challenge starts it.
    e2e::GameClient client;
    auto played = to_town(client, servers.webRoot(), first);
    if (played)
        played = client.runUntil([&] { return fs::exists(second.ready); }, "the other client in the town", 120);
    if (played) {
        servers.gameControl("{\"lockstep_speed\": " + std::to_string(SPEED) + ", \"duels\": [{\"challenger\": " +
                            std::to_string(wukong_) + ", \"challenged\": " + std::to_string(bajie_) + "}]}");
        played = fight(client, first);
    }
    const auto second_played = e2e::secondClientResult(child, dir_ / "bajie.result");
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    ASSERT_TRUE(played) << played.message();
    ASSERT_TRUE(second_played);

    const auto a = e2e::readHashes(first.hashes), b = e2e::readHashes(second.hashes);
    int agreed = 0;
    std::set<uint64_t> states;
    for (int step = 1; step <= STEPS; ++step) {
        const auto x = a.find(step), y = b.find(step);
        ASSERT_TRUE(x != a.end() && y != b.end()) << "step " << step << " missing on " << (x == a.end() ? "悟空" : "八戒");
        ASSERT_EQ(x->second, y->second) << "the clients differ after step " << step;
        ++agreed;
        states.insert(x->second);
    }
    EXPECT_GT(states.size(), 500u) << "the fighters hardly moved";
    std::printf("[ figures  ] %d steps agreed, %zu distinct states, %.1f s of wall time\n", agreed, states.size(), seconds);
}

}  // namespace
