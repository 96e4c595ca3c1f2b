/*
 * Checks how the battle map scrolls after its focus on a 960-wide screen, when it reports the
 * arrival at the exit, and which map positions count as on screen. The tests call update_map by
 * hand with a chosen frame time and read back the map's x or the counter in the fake HUD context.
 */
#include <gtest/gtest.h>

#include "src/legacy/Battle/KzBattleElement.hpp"
#include "src/legacy/Battle/KzBattleMap.hpp"
#include "tests/legacy/battle4/HudFixture.hpp"

namespace {

class KzBattleMapTest : public HudFixture {
protected:
    // A 960-wide screen holding a map of `width` with the focus at x.
    void build(double width, double focus_x, double offset = 0) {
        screen = std::make_shared<UILayer>();
        screen->set_width(960);
        map = std::make_shared<KzBattleMap>();
        screen->add_child(std::static_pointer_cast<UIControl>(map));
        map->set_context(hud.as_context());
        map->set_width(width);
        map->offset_x_ = offset;
        // Starting at its offset, the map has a scroll of 0.
        map->set_x(offset);
        focus = std::make_shared<KzBattleElement>(1);
        focus->set_x(focus_x);
        map->set_focus(focus);
    }
    // The offset is taken out, so one expected value serves for each offset.
    double scroll() { return map->get_x() - map->offset_x_; }

    std::shared_ptr<UILayer> screen;
    std::shared_ptr<KzBattleMap> map;
    std::shared_ptr<KzBattleElement> focus;
};

TEST_F(KzBattleMapTest, CameraEasesTowardsTheFocusAndClampsToTheFloor) {
    struct Row {
        const char* what;
        double width, start_scroll, focus_x, delta, expected_scroll;
    };
    // The wanted scroll is 480 - focus_x, and a step covers 6 * delta of the way. From -100 with
    // focus 780 the goal is -300, and a tenth of -200 gives -120. At 0.5 s the factor is 3, so
    // -100 goes past -200 to -400. The result is then held between 960 - width and 0; a 600-wide
    // map sits at 360.
    const std::vector<Row> rows = {
        {"focus in the middle", 2000, 0, 480, 1.0 / 60, 0},
        {"a tenth per 60 Hz frame", 2000, -100, 780, 1.0 / 60, -120},
        {"half a second overshoots threefold", 2000, -100, 680, 0.5, -400},
        {"far left stays at 0", 2000, -20, 0, 1.0 / 60, 0},
        {"far right stays at the end", 2000, -1000, 2000, 0.5, -1040},
        {"narrow map, focus left", 600, 0, 0, 0.5, 360},
        {"narrow map, focus right", 600, 0, 600, 0.5, 360},
    };
    for (const Row& row : rows) {
        for (double offset : {0.0, -540.0}) {
            build(row.width, row.focus_x, offset);
            map->set_x(row.start_scroll + offset);
            const double y = map->get_y();
            map->update_map(row.delta);
            EXPECT_NEAR(scroll(), row.expected_scroll, 1e-9) << row.what << " offset " << offset;
            EXPECT_EQ(map->get_y(), y);
        }
    }
}

TEST_F(KzBattleMapTest, NoFocusOrNoParentLeavesTheMapWhereItIs) {
    build(2000, 1500);
    map->set_focus(nullptr);
    map->update_map(0.5);
    EXPECT_EQ(map->get_x(), 0);

    auto alone = std::make_shared<KzBattleMap>();
    alone->set_width(2000);
    // It has a focus but no parent, and so no screen width to centre on.
    alone->set_focus(focus);
    alone->update_map(0.5);
    EXPECT_EQ(alone->get_x(), 0);
}

TEST_F(KzBattleMapTest, ArriveAtExitRunsEveryStepWhenOffered) {
    build(2000, 480);
    map->update_map(0.02);
    EXPECT_EQ(hud.arrive_calls, 0);
    hud.offers_arrive = true;
    map->update_map(0.02);
    // Arrival is asked for on each step, even with no focus to follow.
    map->set_focus(nullptr);
    map->update_map(0.02);
    EXPECT_EQ(hud.arrive_calls, 2);
}

TEST_F(KzBattleMapTest, ScreenTestIncludesBothEdges) {
    build(2000, 480);
    hud.stage = std::make_shared<UIStage>();
    hud.stage->bounds_ = UIBounds{0, 960, 0, 640};
    // With the map at -100, map x 100 falls on screen x 0 and 1060 on 960.
    map->set_x(-100);
    const std::vector<std::pair<double, bool>> rows = {
        {99.9, false}, {100, true}, {500, true}, {1060, true}, {1060.1, false}};
    for (const auto& [x, on] : rows) EXPECT_EQ(map->in_battle_screen_x(x), on) << x;
}

}  // namespace
