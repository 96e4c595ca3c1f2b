// Work spread over battle frames: the monster-creation pattern (three frames before each
// monster) lands monster k in battle frame 3k + 1, the completion in the frame of the last
// monster (or the first frame without monsters); stopping drops the rest and the
// completion; only the battle scheduler moves it.
#include <gtest/gtest.h>

#include "platform/engine/base/Log.hpp"
#include "src/legacy/Battle/KzBattleLoadDelay.hpp"
#include "tests/legacy/battle2/BattleFloorFixture.hpp"

namespace {

struct Wave {
    BattleFloor floor;
    std::vector<int> created;  // battle frame of each monster
    int completed_at = -1;

    std::unique_ptr<KzBattleLoadDelay> start(int monsters) {
        return std::make_unique<KzBattleLoadDelay>(
            &floor,
            [this, monsters](KzBattleLoadDelay& loader) -> KzBattleLoadDelay::Work {
                for (int k = 0; k < monsters; ++k) {
                    co_await loader.delay(3);
                    created.push_back(floor.frame_no);
                }
            },
            [this] { completed_at = floor.frame_no; });
    }
};

TEST(KzBattleLoadDelay, MonstersComeEveryThirdBattleFrameAndTheCompletionWithTheLast) {
    struct Case {
        int monsters;
        std::vector<int> frames;
        int completed_at;
    };
    const Case cases[] = {{3, {4, 7, 10}, 10}, {1, {4}, 4}, {0, {}, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.monsters);
        Wave wave;
        auto loader = wave.start(c.monsters);
        wave.floor.driver.steps(5);  // director frames are not battle frames
        EXPECT_TRUE(wave.created.empty());
        wave.floor.frames(15);
        EXPECT_EQ(wave.created, c.frames);
        EXPECT_EQ(wave.completed_at, c.completed_at);
        EXPECT_FALSE(loader->is_running());
    }
}

TEST(KzBattleLoadDelay, StopEndsTheWorkWithoutTheCompletion) {
    Wave wave;
    auto loader = wave.start(3);
    wave.floor.frames(5);
    loader->stop();
    wave.floor.frames(10);
    EXPECT_EQ(wave.created, std::vector<int>{4});
    EXPECT_EQ(wave.completed_at, -1);
    // Destroying a running loader removes its callback too.
    auto other = wave.start(3);
    wave.floor.frames(1);
    other.reset();
    wave.floor.frames(10);
    EXPECT_EQ(wave.created, std::vector<int>{4});
}

TEST(KzBattleLoadDelay, FailingWorkIsLoggedAndSkipsTheCompletion) {
    BattleFloor floor;
    bool completed = false;
    engine::LogCapture log;
    KzBattleLoadDelay loader(
        &floor,
        [](KzBattleLoadDelay& self) -> KzBattleLoadDelay::Work {
            co_await self.delay();
            throw std::runtime_error("no monster table");
        },
        [&] { completed = true; });
    floor.frames(3);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(loader.is_running());
    EXPECT_TRUE(log.contains("[ERR] [KzBattleLoadDelay] work failed: no monster table"));
}

}  // namespace
