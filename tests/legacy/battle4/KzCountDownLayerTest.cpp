/*
 * Runs the countdown layer frame by frame with the fixture's driver and checks its pictures, the
 * pop of the node that holds them, its end and its hold on touches. A test creates the layer, adds
 * it to the shared scene and then moves it by driver time alone. How it ends depends on the
 * callback: with one, the layer stays until it is removed; without one, it removes itself.
 */
#include <gtest/gtest.h>

#include <map>

#include "src/legacy/Battle/KzCountDownLayer.hpp"
#include "tests/legacy/battle4/HudFixture.hpp"

namespace {

class KzCountDownLayerTest : public HudFixture {
protected:
    // names is declared below but is initialised before this body runs, so the loop can read it.
    KzCountDownLayerTest() {
        for (const auto& name : names) frame(name);
    }
    const std::vector<std::string> names = {"count_down_3", "count_down_2", "count_down_1", "count_down_begin"};
};

// Stepped in 0.1 s frames: the picture each new picture first shows at, and the end time.
TEST_F(KzCountDownLayerTest, ShowsEachNumberAndEndsOnceOnTime) {
    struct Row {
        int count;
        std::map<std::string, int> first_shown;  // frame -> tenth of a second
        int end_at;                               // tenth of a second
    };
    // Ticks are 0.5 s apart. A count of 5 has no picture for 5 and 4, so count_down_3 waits for
    // the third tick at 1.5 s. The begin picture comes at (count + 1) * 0.5 s and the end one tick
    // later: 2.0 and 2.5 s for 3, 0.5 and 1.0 s for 0.
    const std::vector<Row> rows = {
        {3, {{"count_down_3", 5}, {"count_down_2", 10}, {"count_down_1", 15}, {"count_down_begin", 20}}, 25},
        {5, {{"count_down_3", 15}, {"count_down_2", 20}, {"count_down_1", 25}, {"count_down_begin", 30}}, 35},
        {0, {{"count_down_begin", 5}}, 10},
    };
    for (const Row& row : rows) {
        std::vector<int> ends;
        int tenth = 0;
        // The callback reads tenth by reference, so it records the frame it fires in. A list is
        // kept so that a second firing fails the comparison.
        auto layer = KzCountDownLayer::create(row.count, [&] { ends.push_back(tenth); });
        scene_->add_child(layer);
        std::map<std::string, int> first_shown;
        EXPECT_EQ(shown_frame(layer->num_sprite_, names), "");
        for (tenth = 1; tenth <= 50; ++tenth) {
            driver.step(0.1);
            const std::string now = shown_frame(layer->num_sprite_, names);
            // emplace leaves an existing entry alone, so the first frame of each picture is the
            // one kept.
            if (!now.empty()) first_shown.emplace(now, tenth);
        }
        EXPECT_EQ(first_shown, row.first_shown) << "count " << row.count;
        EXPECT_EQ(ends, std::vector<int>{row.end_at}) << "count " << row.count;
        // Its own end callback was given: the layer stays until its user removes it.
        EXPECT_FALSE(layer->is_removed());
        layer->remove_from_parent();
        EXPECT_TRUE(layer->is_removed());
    }
}

TEST_F(KzCountDownLayerTest, EveryTickPopsTheHolder) {
    auto layer = KzCountDownLayer::create(3, [] {});
    scene_->add_child(layer);
    // The first tick falls at 0.5 s and sets the scale to 2; it shrinks from there and is back at
    // 1 within 0.3 s.
    driver.step(0.5);
    EXPECT_DOUBLE_EQ(layer->time_value_->get_scale(), 2.0);
    driver.step(0.1);
    EXPECT_GT(layer->time_value_->get_scale(), 1.0);
    EXPECT_LT(layer->time_value_->get_scale(), 2.0);
    driver.step(0.2);
    EXPECT_DOUBLE_EQ(layer->time_value_->get_scale(), 1.0);
}

TEST_F(KzCountDownLayerTest, WithoutAnEndCallbackRemovesItself) {
    auto layer = KzCountDownLayer::create();
    scene_->add_child(layer);
    driver.advance(2.4, 0.1);
    EXPECT_FALSE(layer->is_removed());
    driver.advance(0.2, 0.1);
    EXPECT_TRUE(layer->is_removed());
    EXPECT_EQ(layer->countdown_timer_, nullptr);
    EXPECT_EQ(KzTimerMng::live_timer_count(), 0u);
}

TEST_F(KzCountDownLayerTest, SwallowsTouchesWhileShown) {
    // A layer below that would take any touch.
    auto below = std::make_shared<KzLayer>();
    int reached = 0;
    below->register_touch_handler([&](const std::string&, double, double, int) {
        ++reached;
        return true;
    });
    below->set_enable_touch(true);
    scene_->add_child(below, 1);
    auto layer = KzCountDownLayer::create(3, [] {});
    scene_->add_child(layer, 2);
    driver.step();
    driver.touchBegan(100, 100);
    driver.touchMoved(120, 100);
    driver.touchEnded(120, 100);
    EXPECT_EQ(reached, 0);

    layer->remove_from_parent();
    driver.step();
    driver.touchBegan(100, 100);
    driver.touchEnded(100, 100);
    // The handler counts events, not taps: began and ended make two.
    EXPECT_EQ(reached, 2);
}

TEST_F(KzCountDownLayerTest, StoppedTimerNeverEnds) {
    int ends = 0;
    auto layer = KzCountDownLayer::create(3, [&] { ++ends; });
    scene_->add_child(layer);
    // Stops the timer at 1.0 s, ahead of the end due at 2.5 s; the next 3 s run well past it.
    driver.advance(1.0, 0.1);
    layer->delete_timer();
    driver.advance(3.0, 0.1);
    EXPECT_EQ(ends, 0);
}

}  // namespace
