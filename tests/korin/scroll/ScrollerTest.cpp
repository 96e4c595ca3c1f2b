#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "src/korin/TouchEvent.hpp"
#include "src/korin/display/Align.hpp"
#include "src/korin/display/UIScroller.hpp"
#include "tests/korin/display/DisplayFixture.hpp"

namespace kztest {
namespace {

constexpr double DT = 1.0 / 60;

std::shared_ptr<UILayer> box(double x, double y, double w, double h, bool touch = true) {
    return makeWidget<UILayer>("UILayer",
                               {{"x", x}, {"y", y}, {"width", w}, {"height", h}, {"touchEnabled", touch}});
}

// A 200 x 200 scroller at (100, 100) of the scene over a 400 x 3000 content whose lower
// left corner holds a 50 x 50 button; the content starts at (0, 0) (left and bottom
// aligned).
class ScrollerTest : public DisplayTest {
protected:
    void build(nlohmann::json extra = nlohmann::json::object(), double contentW = 400,
               double contentH = 3000) {
        nlohmann::json rec = {
            {"x", 100}, {"y", 100}, {"width", 200}, {"height", 200}, {"touchEnabled", true}};
        rec.update(extra);
        scroller = makeWidget<UIScroller>("UIScroller", rec);
        content = box(0, 0, contentW, contentH, false);
        button = box(0, 0, 50, 50);
        content->addChild(button);
        scroller->addChild(content);
        pushScene()->addChild(scroller);
        button->addEventListener(TouchEvent::CLICK, Listener([this](const Event&) { ++clicks; }));
        button->addEventListener(TouchEvent::TOUCH_BEGAN, Listener([this](const Event&) { ++began; }));
        scroller->addEventListener(TouchEvent::SCROLL_END, Listener([this](const Event&) { ++scrollEnds; }));
        scroller->addEventListener(TouchEvent::SCROLL_BEGAN,
                                   Listener([this](const Event&) { ++scrollBegans; }));
    }
    double cx() { return scroller->canvas->getX(); }
    double cy() { return scroller->canvas->getY(); }
    // Touch moves one frame apart, in scene points.
    void drag(std::initializer_list<std::pair<double, double>> points) {
        bool first = true;
        for (auto [x, y] : points) {
            if (first)
                driver.touchBegan(x, y);
            else
                driver.touchMoved(x, y);
            first = false;
            driver.step(DT);
        }
    }
    // Frames until the glide ends (at most `limit`); answers the frames run.
    int settle(int limit = 2000) {
        int frames = 0;
        while (scroller->scrollImpl->isGliding() && frames < limit) {
            driver.step(DT);
            ++frames;
        }
        return frames;
    }

    std::shared_ptr<UIScroller> scroller;
    std::shared_ptr<UILayer> content, button;
    int clicks = 0, began = 0, scrollEnds = 0, scrollBegans = 0;
};

TEST_F(ScrollerTest, ContentLivesOnTheCanvasAndSnapsToTheAlignedEdges) {
    build();
    EXPECT_EQ(content->parent, scroller->canvas.get());
    ASSERT_EQ(scroller->getChildren().size(), 1u);
    EXPECT_EQ(scroller->canvas->parent, scroller.get());
    EXPECT_EQ(scroller->canvas->name, "canvas");
    EXPECT_DOUBLE_EQ(cx(), 0);
    EXPECT_DOUBLE_EQ(cy(), 0);
    geom::Bounds cb = scroller->canvasBounds;
    EXPECT_DOUBLE_EQ(cb.right, 400);
    EXPECT_DOUBLE_EQ(cb.top, 3000);
    EXPECT_DOUBLE_EQ(scroller->canvas->getHeight(), 3000);

    // Reordering works on the canvas's node.
    auto other = box(0, 0, 10, 10);
    scroller->addChild(other);
    scroller->reorderChild(content, 99);
    EXPECT_EQ(scroller->canvas->cobj()->getChildren().back(), content->cobj());
    scroller->removeChild(other);
    EXPECT_EQ(scroller->getChildren().size(), 1u);
}

TEST_F(ScrollerTest, NarrowContentSticksToTheAlignedEdge) {
    struct Case {
        const char* h;
        const char* v;
        double x, y;
    };
    const Case cases[] = {{Align::LEFT, Align::BOTTOM, 0, 0},
                          {Align::RIGHT, Align::TOP, 100, 100},
                          {Align::LEFT, Align::TOP, 0, 100},
                          {Align::RIGHT, Align::BOTTOM, 100, 0}};
    build(nlohmann::json::object(), 100, 100);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.h) + "/" + c.v);
        scroller->setHorizontalScrollAlign(c.h);
        scroller->setVerticalScrollAlign(c.v);
        scroller->realign();
        EXPECT_DOUBLE_EQ(cx(), c.x);
        EXPECT_DOUBLE_EQ(cy(), c.y);
        // A drag cannot keep it away: the release springs it back.
        drag({{250, 250}, {230, 230}, {200, 200}});
        driver.advance(0.2);
        driver.touchEnded(200, 200);
        settle();
        EXPECT_NEAR(cx(), c.x, 0.01);
        EXPECT_NEAR(cy(), c.y, 0.01);
    }
}

TEST_F(ScrollerTest, DragMovesTheContentWithResistancePastAnEdgeAndReleaseSpringsBack) {
    build();
    drag({{150, 150}, {150, 130}, {150, 110}});
    EXPECT_DOUBLE_EQ(cy(), -40);  // the first move leaves the tap square and pans
    EXPECT_EQ(scrollBegans, 1);
    driver.touchMoved(150, 170);  // back up by 60: inside the edges all the way to +20
    EXPECT_DOUBLE_EQ(cy(), 20);
    driver.touchMoved(150, 180);  // past the bottom edge: 0.3 of 10
    EXPECT_DOUBLE_EQ(cy(), 23);
    driver.advance(0.5);  // rest, then release: fling (0, 0)
    driver.touchEnded(150, 180);
    EXPECT_TRUE(scroller->scrollImpl->isGliding());
    settle();
    EXPECT_NEAR(cy(), 0, 0.001);
    EXPECT_EQ(scrollEnds, 1);
    EXPECT_EQ(clicks, 0);
}

TEST_F(ScrollerTest, TapClicksTheContentButADragDoesNot) {
    build();
    driver.tap(110, 110);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(scrollEnds, 1);
    EXPECT_FALSE(button->pressed);
    drag({{110, 110}, {110, 80}, {110, 60}});
    EXPECT_EQ(began, 2);            // pressed through the scroller ...
    EXPECT_FALSE(button->pressed);  // ... and released without a click by the pan
    driver.touchEnded(110, 60);
    settle();
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollerTest, SwipeGlidesAndDecelerates) {
    build();
    drag({{150, 250}, {150, 225}, {150, 200}});
    driver.touchEnded(150, 175);  // 25 points a frame: 1500 points per second downwards
    double start = cy();
    std::vector<double> speeds;
    double last = start;
    for (int i = 0; i < 30; ++i) {
        driver.step(DT);
        speeds.push_back((last - cy()) / DT);
        last = cy();
    }
    EXPECT_NEAR(speeds.front(), 1500 * (1 - std::sin(DT / 1.2 * std::numbers::pi / 2)), 1e-6);
    for (size_t i = 1; i < speeds.size(); ++i) EXPECT_LT(speeds[i], speeds[i - 1]);
    settle();
    EXPECT_FALSE(scroller->scrollImpl->isGliding());
    // Over the glide time the speed falls from 1500 to 0: 1500 * 1.2 * (1 - 2 / pi) in all.
    EXPECT_NEAR(start - cy(), 1500 * 1.2 * (1 - 2 / std::numbers::pi), 15);
    EXPECT_EQ(scrollEnds, 1);
}

TEST_F(ScrollerTest, FlingSpeedsAreThresholdedAndClamped) {
    build();
    auto glideFrom = [this](double y, double speed) {
        scroller->canvas->setPosition(0, y);
        scroller->scrollImpl->fling(0, speed);
        settle();
        return cy() - y;
    };
    EXPECT_DOUBLE_EQ(glideFrom(-1000, -50), 0);  // below 100: no glide, ends at once
    EXPECT_EQ(scrollEnds, 1);
    EXPECT_DOUBLE_EQ(glideFrom(-1000, -10000), glideFrom(-1000, -2500));
    EXPECT_DOUBLE_EQ(glideFrom(-1000, -150), glideFrom(-1000, -400));
}

TEST_F(ScrollerTest, FlingPastAnEdgeGlidesAtHalfSpeedForHalfASecond) {
    build();
    scroller->canvas->setPosition(0, 50);  // the content's bottom edge 50 above the window's
    scroller->scrollImpl->fling(0, -1000);
    driver.step(DT);
    double v = -500 * (1 - std::sin(DT / 0.5 * std::numbers::pi / 2));
    EXPECT_NEAR(cy(), 50 + v * DT, 1e-9);
    settle();
    EXPECT_NEAR(cy(), 0, 0.5);  // it ran back inside and was pulled to the edge
}

TEST_F(ScrollerTest, UnboundContentNeverPassesItsEdges) {
    build();
    scroller->scrollImpl->bound = false;
    drag({{150, 150}, {150, 175}, {150, 220}});  // upwards: would lift the bottom edge
    EXPECT_DOUBLE_EQ(cy(), 0);
    driver.touchEnded(150, 260);  // a quick upward fling
    double highest = cy();
    for (int i = 0; i < 120; ++i) {
        driver.step(DT);
        highest = std::max(highest, cy());
    }
    EXPECT_LE(highest, 1e-9);
}

TEST_F(ScrollerTest, WithoutTouchEnabledTouchesReachTheContentAndNothingScrolls) {
    build({{"touchEnabled", false}});
    driver.tap(110, 110);
    EXPECT_EQ(clicks, 1);
    drag({{110, 110}, {110, 60}, {110, 20}});
    driver.touchEnded(110, 20);
    driver.steps(10);
    EXPECT_DOUBLE_EQ(cy(), 0);
    EXPECT_EQ(scrollBegans, 0);
}

}  // namespace
}  // namespace kztest
