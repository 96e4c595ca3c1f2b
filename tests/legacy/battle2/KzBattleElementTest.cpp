// Floor physics of battle elements, stepped in battle frames of fixed length on a
// private battle scheduler: jump arcs, the order of the flight events, depth moves in the
// air, floor clamping, validated placement, facing and battle-time scheduling.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/engine/core/IntervalAction.hpp"
#include "platform/engine/core/Node.hpp"
#include "tests/legacy/battle2/BattleFloorFixture.hpp"

namespace {

// Steps one recording element through floor physics. The expected values follow from frames of
// 0.02 s and a default gravity of 3000, which takes 60 off the vertical speed in each frame.
class KzBattleElementTest : public ::testing::Test {
protected:
    void SetUp() override {
        make_element();
        // The battle field's per-frame callback.
        floor.scheduler->schedule([this](double dt) { element->update(dt); }, 0);
    }
    // Builds a fresh element with empty event lists; the table test calls it again for each case.
    void make_element() {
        element = std::make_shared<RecordingElement>(&floor.frame_no);
        shadow = std::make_shared<KzNode>();
        shadow->set_core(engine::Node::create());
        element->set_shadow(shadow);
        element->set_scheduler(floor.scheduler);
        element->set_action_manager(floor.actions);
        // update() does nothing while this is false.
        element->active_ = true;
    }
    // set_position() keeps the height above the floor, so y_ is overwritten to drop any earlier
    // height. The set_y() call then brings the drawn node in line with it.
    void place_on_floor(double x, double z) {
        element->set_position(x, z);
        element->y_ = z;
        element->set_y(z);
    }
    // The body is drawn at (x, y) and its shadow at (x, z), so in the air the two differ only in
    // height.
    void expect_drawn_at_body_and_floor() const {
        EXPECT_DOUBLE_EQ(element->core_->getPositionX(), element->x_);
        EXPECT_DOUBLE_EQ(element->core_->getPositionY(), element->y_);
        EXPECT_DOUBLE_EQ(shadow->core_->getPositionX(), element->x_);
        EXPECT_DOUBLE_EQ(shadow->core_->getPositionY(), element->z_);
    }

    BattleFloor floor;
    std::shared_ptr<RecordingElement> element;
    std::shared_ptr<KzNode> shadow;
};

TEST_F(KzBattleElementTest, JumpRisesTurnsOnceAndLandsExactlyThenWalks) {
    place_on_floor(100, 50);
    element->vel_y_ = 900;
    element->vel_x_ = 100;

    floor.frame();
    EXPECT_DOUBLE_EQ(element->vel_y_, 840);
    // The speed is reduced before the body moves: 900 - 60 = 840, and 840 * 0.02 = 16.8. Moving
    // first would give 18.
    EXPECT_NEAR(element->y_ - element->z_, 16.8, 1e-9);
    EXPECT_DOUBLE_EQ(element->x_, 102);
    EXPECT_TRUE(element->is_in_the_air());
    expect_drawn_at_body_and_floor();

    // v = 900 - 60 n first goes negative in frame 16; the height 18 n - 0.6 n (n + 1)
    // returns to 0 in frame 29.
    double peak = 0;
    while (floor.frame_no < 40) {
        floor.frame();
        peak = std::max(peak, element->y_ - element->z_);
        EXPECT_GE(element->y_, element->z_);
        expect_drawn_at_body_and_floor();
    }
    EXPECT_EQ(element->events, (std::vector<std::string>{"fly_down@16", "did_fly_down", "fall_on_ground@29",
                                                         "did_fall_on_ground"}));
    // The top is reached in frame 15, when the speed is exactly 0: 270 - 144 = 126. Zero does not
    // yet count as falling, hence the turn in frame 16.
    EXPECT_NEAR(peak, 18 * 15 - 0.6 * 15 * 16, 1e-9);
    EXPECT_EQ(element->vel_y_, 0);
    EXPECT_EQ(element->y_, element->z_);
    EXPECT_TRUE(element->is_on_ground());
    // The sideways speed is kept through the flight and after landing: 40 frames of 2 units each.
    EXPECT_DOUBLE_EQ(element->x_, 100 + 40 * 2);
    // Every update raised ENTER_FRAME then FOLLOW.
    ASSERT_EQ(element->per_frame.size(), 80u);
    EXPECT_EQ(element->per_frame[0], "enter_frame");
    EXPECT_EQ(element->per_frame[1], "follow");
}

TEST_F(KzBattleElementTest, TurningAndLandingInOneUpdateReportsTheLandingOneUpdateLater) {
    place_on_floor(0, 30);
    // The speed becomes 10 - 60 = -50, which would put the body 1 unit below the floor. It is set
    // back on the floor at once, but this update reports only the turn.
    element->vel_y_ = 10;  // turns and would land in the first 20 ms frame
    floor.frame();
    EXPECT_EQ(element->y_, element->z_);
    EXPECT_EQ(element->events, (std::vector<std::string>{"fly_down@1", "did_fly_down"}));
    floor.frame();
    EXPECT_EQ(element->events, (std::vector<std::string>{"fly_down@1", "did_fly_down", "fall_on_ground@2",
                                                         "did_fall_on_ground"}));
    EXPECT_TRUE(element->is_on_ground());
}

TEST_F(KzBattleElementTest, FlightStartsFromHeightsSetByHand) {
    struct Case {
        const char* name;
        double height;  // y - z set by set_y
        double vel_y;
        std::vector<std::string> events;
    };
    // The turn is reported only when the speed changes to negative. The second case starts at
    // -100, so it has no turn to report and lands in the first frame.
    const Case cases[] = {
        {"hovering with vel_y 0 turns downward at once", 100, 0, {"fly_down@1", "did_fly_down"}},
        {"below the floor while falling is put back and lands",
         -30,
         -100,
         {"fall_on_ground@1", "did_fall_on_ground"}},
        {"below the floor at rest turns first, lands next", -30, 0, {"fly_down@1", "did_fly_down"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        make_element();
        // Restarts the count, so the events of each case are stamped with frame 1.
        floor.frame_no = 0;
        place_on_floor(10, 40);
        element->set_y(40 + c.height);
        element->vel_y_ = c.vel_y;
        floor.frame();
        EXPECT_EQ(element->events, c.events);
        EXPECT_GE(element->y_, element->z_);
        // Both cases that start below the floor are lifted back onto it in the first frame, even
        // the one whose landing is not reported yet.
        if (c.height < 0) {
            EXPECT_EQ(element->y_, element->z_);
        }
    }
}

TEST_F(KzBattleElementTest, DepthMoveInTheAirCarriesTheHeight) {
    place_on_floor(0, 100);
    element->set_y(200);
    // Without gravity the speed stays 0 and never turns negative, so no flight event may appear.
    element->gravity_ = 0;
    element->vel_z_ = 100;
    floor.frames(5);
    EXPECT_DOUBLE_EQ(element->z_, 110);
    // Five frames at 100 per second move the depth by 10, and y moves by the same amount, so the
    // height of 100 is kept.
    EXPECT_DOUBLE_EQ(element->y_, 210);
    EXPECT_TRUE(element->events.empty());
    expect_drawn_at_body_and_floor();
}

TEST_F(KzBattleElementTest, WalkingIsGluedToTheFloor) {
    place_on_floor(0, 100);
    element->vel_x_ = -200;
    element->vel_z_ = 50;
    floor.frames(10);
    // Ten frames are 0.2 s: -200 * 0.2 = -40 across and 50 * 0.2 = 10 in depth.
    EXPECT_DOUBLE_EQ(element->x_, -40);
    EXPECT_DOUBLE_EQ(element->z_, 110);
    EXPECT_EQ(element->y_, element->z_);
    expect_drawn_at_body_and_floor();
    EXPECT_TRUE(element->events.empty());
}

TEST_F(KzBattleElementTest, InactiveElementIgnoresUpdate) {
    place_on_floor(5, 6);
    element->active_ = false;
    element->vel_x_ = 300;
    element->vel_y_ = 900;
    floor.frames(3);
    EXPECT_EQ(element->x_, 5);
    EXPECT_EQ(element->y_, 6);
    // Not even gravity is applied: the speed is still the 900 that was set.
    EXPECT_EQ(element->vel_y_, 900);
    EXPECT_TRUE(element->events.empty());
    EXPECT_TRUE(element->per_frame.empty());
}

TEST_F(KzBattleElementTest, FaceFollowsTheSignAndMirrorsTheNode) {
    element->set_scale(2);
    struct Case {
        double face;
        int expected;
    };
    // The order of the cases matters: 0 keeps the face set before it, so it gives -1 after -0.5
    // and 1 after 3.
    const Case cases[] = {{-0.5, -1}, {0, -1}, {3, 1}, {0, 1}, {-7, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        element->set_face(c.face);
        EXPECT_EQ(element->get_face(), c.expected);
        EXPECT_DOUBLE_EQ(element->core_->getScaleX(), 2.0 * c.expected);
        EXPECT_DOUBLE_EQ(element->core_->getScaleY(), 2.0);
    }
    element->set_face(1);
    // A sideways speed of up to 8 in either direction leaves the face alone; -8.5 below is enough
    // to turn it.
    for (double vel_x : {8.0, -8.0, 0.0}) {
        element->vel_x_ = vel_x;
        element->adjust_face();
        EXPECT_EQ(element->get_face(), 1) << vel_x;
    }
    element->vel_x_ = -8.5;
    element->adjust_face();
    EXPECT_EQ(element->get_face(), -1);
    element->set_scale(0.5);
    // Changing the scale keeps the mirroring: 0.5 with face -1 gives -0.5.
    EXPECT_DOUBLE_EQ(element->core_->getScaleX(), -0.5);
}

// Blocks every move across past x = 100 and every move in depth.
class WalledElement : public RecordingElement {
public:
    using RecordingElement::RecordingElement;
    // Only moves towards the wall are limited. With last_x_ at 40, a step of 210 is cut to 60,
    // while a negative step passes unchanged.
    double validate_increment_x(double dx) override { return std::min(dx, 100 - last_x_); }
    double validate_increment_z(double) override { return 0; }
};

TEST_F(KzBattleElementTest, PlacementIsValidatedFromTheLastPlacement) {
    auto walled = std::make_shared<WalledElement>(&floor.frame_no);
    walled->set_shadow(shadow);
    walled->set_position(40, 0);  // z is refused, x is within the wall
    EXPECT_EQ(walled->x_, 40);
    EXPECT_EQ(walled->z_, 0);
    walled->set_position(250, 30);
    EXPECT_EQ(walled->x_, 100);
    EXPECT_EQ(walled->z_, 0);
    // The last placement stores the validated x and not the requested 250; the next step is
    // measured from it.
    EXPECT_EQ(walled->last_x_, 100);
    EXPECT_DOUBLE_EQ(walled->core_->getPositionX(), 100);
    EXPECT_DOUBLE_EQ(shadow->core_->getPositionX(), 100);
    EXPECT_DOUBLE_EQ(shadow->core_->getPositionY(), 0);
    walled->set_x(300);
    EXPECT_EQ(walled->x_, 100);
    walled->set_x(20);
    // From 100 this is a step of -80, which the wall does not hold back.
    EXPECT_EQ(walled->x_, 20);
    walled->set_z(80);
    EXPECT_EQ(walled->z_, 0);
}

TEST_F(KzBattleElementTest, PlacementKeepsTheHeightAboveTheFloor) {
    element->set_position(0, 100);
    EXPECT_EQ(element->y_, 100);  // from 0: the body cannot stay below its floor
    element->set_y(160);
    element->set_position(30, 120);
    // The body was 60 above its floor at 100, so moving the floor to 120 puts it at 180; at 90
    // below it comes to 150.
    EXPECT_EQ(element->y_, 180);
    element->set_z(90);
    EXPECT_EQ(element->y_, 150);
    EXPECT_EQ(element->last_y_, 150);
    expect_drawn_at_body_and_floor();
    element->set_x(-10);
    expect_drawn_at_body_and_floor();
}

TEST_F(KzBattleElementTest, ShadowIsOptionalAndPlacedWhenGiven) {
    auto bare = std::make_shared<KzBattleElement>(1);
    bare->set_shadow(nullptr);
    bare->set_position(10, 20);  // no shadow: nothing to place
    EXPECT_EQ(bare->get_shadow(), nullptr);
    auto late = std::make_shared<KzNode>();
    late->set_core(engine::Node::create());
    bare->set_shadow(late);
    // A shadow given late is placed at once where the element already stands, without waiting for
    // the next move.
    EXPECT_DOUBLE_EQ(late->core_->getPositionX(), 10);
    EXPECT_DOUBLE_EQ(late->core_->getPositionY(), 20);
}

TEST_F(KzBattleElementTest, DelaysAndActionsRunInBattleTimeOnly) {
    auto element2 = std::make_shared<KzBattleElement>(2);
    int before = 0, after = 0;
    // Started before the element gets the battle scheduler; the change has to cancel it rather
    // than carry it over.
    element2->run_delay(0.01, KzDelayFn([&](const KzArgs&) { ++before; }));
    element2->set_scheduler(floor.scheduler);
    element2->set_action_manager(floor.actions);
    floor.driver.scene()->addChild(element2->core_);  // actions step on running nodes only
    EXPECT_EQ(element2->get_scheduler(), floor.scheduler);
    EXPECT_EQ(element2->get_action_manager(), floor.actions);
    floor.driver.steps(3);  // the director's frames move nothing of the battle
    element2->run_delay(0.05, KzDelayFn([&](const KzArgs&) { ++after; }));
    element2->run_action(engine::MoveBy::create(0.1, engine::Vec2(50, 0)));
    floor.driver.steps(10);
    // The director has run ten frames by now, but neither the delay nor the move may have
    // advanced.
    EXPECT_EQ(after, 0);
    EXPECT_EQ(element2->core_->getPositionX(), 0);
    floor.frames(3);
    // Three battle frames are 0.06 s, past the delay of 0.05 s.
    EXPECT_EQ(after, 1);
    EXPECT_EQ(before, 0);  // cancelled by the change of scheduler
    // 0.06 s of a 0.1 s move over 50 units gives 30, so the first frame already counts towards the
    // move.
    EXPECT_DOUBLE_EQ(element2->core_->getPositionX(), 30);

    element2->destroy();
    EXPECT_TRUE(element2->destroyed_);
    EXPECT_EQ(floor.actions->getNumberOfRunningActionsInTarget(element2->core_.get()), 0u);
    // More battle time after destroy() must not move the node, as its unfinished action was
    // removed with it.
    floor.frames(5);
    EXPECT_DOUBLE_EQ(element2->core_->getPositionX(), 30);
    element2->destroy();  // a second call does nothing
    EXPECT_TRUE(element2->is_destroyed());
}

}  // namespace
