#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/korin/TouchEvent.hpp"
#include "src/korin/display/supports/GestureDetector.hpp"
#include "tests/korin/display/DisplayFixture.hpp"

namespace kztest {
namespace {

// Records every gesture as a line ("pan 20 0 20 0"), numbers rounded to integers.
struct Recorder : GestureHandler {
    std::vector<std::string> calls;
    double velX = 0, velY = 0, zoomFrom = 0, zoomTo = 0;
    static std::string n(double v) { return std::to_string(static_cast<long>(std::lround(v))); }
    void press(double x, double y, int id) override {
        calls.push_back("press " + n(x) + " " + n(y) + " " + n(id));
    }
    void tap(double x, double y) override { calls.push_back("tap " + n(x) + " " + n(y)); }
    void pan(double x, double y, double dx, double dy) override {
        calls.push_back("pan " + n(x) + " " + n(y) + " " + n(dx) + " " + n(dy));
    }
    void fling(double vx, double vy) override {
        velX = vx;
        velY = vy;
        calls.push_back("fling");
    }
    void pinch(const Point&, const Point&, const Point&, const Point&) override { calls.push_back("pinch"); }
    void zoom(double from, double to) override {
        zoomFrom = from;
        zoomTo = to;
        calls.push_back("zoom");
    }
};

// Drives the detector through its input's touch events with a hand-set clock (seconds).
class GestureTest : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        GestureDetector::setClock([this] { return clock; });
        input = makeWidget<UILayer>("UILayer", {{"width", 200}, {"height", 200}, {"touchEnabled", true}});
        pushScene()->addChild(input);
        detector = GestureDetector::create(input.get(), &rec);
    }
    void TearDown() override {
        GestureDetector::setClock(nullptr);
        DisplayTest::TearDown();
    }
    void began(double x, double y, int id = 0) { input->dispatchEvent(TouchEvent::TOUCH_BEGAN, x, y, id); }
    void moved(double x, double y, int id = 0) { input->dispatchEvent(TouchEvent::TOUCH_MOVED, x, y, id); }
    void ended(double x, double y, int id = 0) { input->dispatchEvent(TouchEvent::TOUCH_ENDED, x, y, id); }

    double clock = 10;
    Recorder rec;
    std::shared_ptr<UILayer> input;
    std::shared_ptr<GestureDetector> detector;
};

struct Step {
    char phase;  // b, m, e
    double x, y;
    int id = 0;
    double at = 0;  // seconds after the start
};

struct SequenceCase {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::string> calls;
};

TEST_F(GestureTest, TouchSequencesBecomeGestures) {
    const std::vector<SequenceCase> cases = {
        {"stays within the square",
         {{'b', 100, 100}, {'m', 119, 119, 0, .1}, {'e', 119, 100, 0, .2}},
         {"press 100 100 0", "tap 119 100"}},
        {"reaching 20 in x pans from that move",
         {{'b', 100, 100},
          {'m', 110, 100, 0, .1},
          {'m', 120, 100, 0, .2},
          {'m', 130, 100, 0, .3},
          {'e', 130, 100, 0, .35}},
         {"press 100 100 0", "pan 120 100 10 0", "pan 130 100 10 0", "fling"}},
        {"reaching 20 in y pans",
         {{'b', 0, 0}, {'m', 0, -20, 0, .1}, {'e', 0, -20, 0, .15}},
         {"press 0 0 0", "pan 0 -20 0 -20", "fling"}},
        {"a release outside the square without a move flings",
         {{'b', 0, 0}, {'e', 50, 0, 0, .1}},
         {"press 0 0 0", "fling"}},
        {"a third finger takes no part", {{'b', 0, 0, 2}, {'m', 80, 0, 2, .1}}, {}},
        {"finger 1 then finger 0 pinches",
         {{'b', 0, 0, 1}, {'b', 100, 0, 0}, {'m', 200, 0, 0, .1}, {'m', 0, 50, 1, .2}},
         {"press 0 0 1", "press 100 0 0", "pinch", "zoom", "pinch", "zoom"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rec.calls.clear();
        for (const auto& s : c.steps) {
            clock = 10 + s.at;
            if (s.phase == 'b') {
                // The detector asks the stage which touches are down.
                if (s.id == 1) this->stage()->_touches[1] = input;
                began(s.x, s.y, s.id);
            } else if (s.phase == 'm') {
                moved(s.x, s.y, s.id);
            } else {
                ended(s.x, s.y, s.id);
            }
        }
        this->stage()->_touches.clear();
        EXPECT_EQ(rec.calls, c.calls);
    }
}

TEST_F(GestureTest, FlingVelocityAveragesTheLastFiveMovesAndNeedsAQuickRelease) {
    // Seven moves of 30 points each 0.1 s apart, the first five slower (10 points): only
    // the last five updates count, the release among them.
    began(0, 0);
    double x = 0;
    for (int i = 1; i <= 7; ++i) {
        clock = 10 + 0.1 * i;
        x += i <= 3 ? 10 : 30;
        moved(x, 0);
    }
    clock += 0.1;
    ended(x + 30, 0);  // the release step is one more 30-point update
    ASSERT_EQ(rec.calls.back(), "fling");
    EXPECT_NEAR(rec.velX, 300, 1e-6);
    EXPECT_NEAR(rec.velY, 0, 1e-6);

    // A swipe that rests 0.2 s flings with nothing.
    rec.calls.clear();
    clock = 20;
    began(0, 0);
    clock = 20.1;
    moved(60, 0);
    clock = 20.3;
    ended(60, 0);
    EXPECT_EQ(rec.calls.back(), "fling");
    EXPECT_EQ(rec.velX, 0);
    EXPECT_EQ(rec.velY, 0);

    // One move and a quick release: the move and the release step together.
    clock = 30;
    began(0, 0);
    clock = 30.1;
    moved(0, 40);  // 40 in 0.1 s
    clock = 30.15;
    ended(0, 50);  // 10 in 0.05 s
    EXPECT_NEAR(rec.velY, 25.0 / 0.075, 1e-6);
}

TEST_F(GestureTest, LiftingOnePinchPointerPansWithTheOtherAndForgetsThePinch) {
    stage()->_touches[1] = input;
    began(0, 0, 1);
    began(100, 0, 0);
    EXPECT_TRUE(detector->pinching);
    clock = 10.1;
    moved(130, 0, 0);
    EXPECT_DOUBLE_EQ(rec.zoomFrom, 100);
    EXPECT_DOUBLE_EQ(rec.zoomTo, 130);
    ended(130, 0, 0);  // pointer 0 up: pointer 1 stays at (0, 0)
    EXPECT_FALSE(detector->pinching);
    rec.calls.clear();
    clock = 10.2;
    moved(0, 30, 1);
    EXPECT_EQ(rec.calls, std::vector<std::string>{"pan 0 30 0 30"});
    clock = 10.25;
    ended(0, 30, 1);
    // Only this swipe's two updates: 30 points in 0.1 s and 0 in 0.05 s.
    EXPECT_NEAR(rec.velY, 15 / 0.075, 1e-6);
}

TEST_F(GestureTest, GameTimeClocksTheSwipeByFrames) {
    GestureDetector::setClock(nullptr);
    began(0, 0);
    driver.step(0.05);
    moved(40, 0);
    driver.step(0.05);
    ended(80, 0);
    EXPECT_NEAR(rec.velX, 800, 1e-6);
}

}  // namespace
}  // namespace kztest
