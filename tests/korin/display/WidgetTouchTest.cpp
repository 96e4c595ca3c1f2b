#include "platform/engine/core/TestDriver.hpp"
#include "src/korin/TouchEvent.hpp"
#include "src/korin/display/UIButton.hpp"
#include "src/korin/display/UIImage.hpp"
#include "src/korin/display/UIPopup.hpp"
#include "src/korin/display/UISlider.hpp"
#include "src/korin/display/UIWindow.hpp"
#include "tests/korin/display/DisplayFixture.hpp"

namespace kztest {
namespace {

std::shared_ptr<UILayer> box(double x, double y, double w, double h, bool touch = true) {
    return makeWidget<UILayer>("UILayer", {{"x", x}, {"y", y}, {"width", w}, {"height", h}, {"touchEnabled", touch}});
}

struct Counts {
    int clicks = 0, ended = 0;
    bool lastHit = false;
    void watch(const std::shared_ptr<UIWidget>& w) {
        w->addEventListener(TouchEvent::CLICK, Listener([this](const Event&) { ++clicks; }));
        w->addEventListener(TouchEvent::TOUCH_ENDED, Listener([this](const Event& e) {
                                ++ended;
                                auto* hit = e.tryArg<std::shared_ptr<UIWidget>>(3);
                                lastHit = hit && *hit;
                            }));
    }
};

TEST_F(DisplayTest, ClickOnlyWhenTheTouchEndsInsideAndNeverOnCancel) {
    auto scene = pushScene();
    auto w = box(100, 100, 50, 50);
    scene->addChild(w);
    Counts c;
    c.watch(w);
    driver.tap(120, 120);
    EXPECT_EQ(c.clicks, 1);
    EXPECT_TRUE(c.lastHit);
    driver.touchBegan(120, 120);
    driver.touchEnded(300, 300);
    EXPECT_EQ(c.clicks, 1);
    EXPECT_FALSE(c.lastHit);
    driver.touchBegan(120, 120);
    driver.touchCancelled(120, 120);
    EXPECT_EQ(c.clicks, 1);
    EXPECT_EQ(c.ended, 3);
    EXPECT_FALSE(w->pressed);
    driver.tap(150, 150);  // the rectangle's edge counts as inside
    EXPECT_EQ(c.clicks, 2);
}

TEST_F(DisplayTest, TopMostVisibleTouchableChildTakesTheTouch) {
    auto scene = pushScene();
    auto below = box(0, 0, 100, 100), above = box(0, 0, 100, 100), hidden = box(0, 0, 100, 100),
         untouchable = box(0, 0, 100, 100, false);
    scene->addChild(below);
    scene->addChild(above);
    scene->addChild(hidden);
    scene->addChild(untouchable);
    hidden->setVisible(false);
    Counts b, a, h, u;
    b.watch(below);
    a.watch(above);
    h.watch(hidden);
    u.watch(untouchable);
    driver.tap(50, 50);
    EXPECT_EQ(a.clicks, 1);
    EXPECT_EQ(b.clicks + h.clicks + u.clicks, 0);
    EXPECT_EQ(stage()->getFocus(), above);
    driver.tap(500, 500);  // empty space: nothing claims it and the focus goes
    EXPECT_EQ(stage()->getFocus(), nullptr);
}

TEST_F(DisplayTest, RemovedWidgetGetsNoLaterMoveOrEnd) {
    auto scene = pushScene();
    auto w = box(0, 0, 100, 100);
    scene->addChild(w);
    int moved = 0;
    Counts c;
    c.watch(w);
    w->addEventListener(TouchEvent::TOUCH_MOVED, Listener([&](const Event&) { ++moved; }));
    driver.touchBegan(10, 10);
    scene->removeChild(w);
    EXPECT_FALSE(w->hasNode());
    driver.touchMoved(20, 20);
    driver.touchEnded(20, 20);
    EXPECT_EQ(moved, 0);
    EXPECT_EQ(c.ended, 0);
    EXPECT_TRUE(stage()->_touches.empty());
}

TEST_F(DisplayTest, FinishTouchEndsTouchesWithoutClicking) {
    auto scene = pushScene();
    auto w = box(0, 0, 100, 100);
    scene->addChild(w);
    Counts c;
    c.watch(w);
    driver.touchBegan(10, 10);
    stage()->finishTouch();
    EXPECT_EQ(c.ended, 1);
    EXPECT_EQ(c.clicks, 0);
    EXPECT_FALSE(w->pressed);
    EXPECT_TRUE(stage()->_touches.empty());
}

TEST_F(DisplayTest, StageEventsReachChildrenBeforeTheirLayer) {
    auto scene = pushScene();
    auto outer = box(0, 0, 10, 10), inner = box(0, 0, 5, 5);
    outer->addChild(inner);
    std::vector<std::string> order;
    inner->addEventListener(Event::ADDED_TO_STAGE, Listener([&](const Event&) { order.push_back("inner+"); }));
    outer->addEventListener(Event::ADDED_TO_STAGE, Listener([&](const Event&) { order.push_back("outer+"); }));
    inner->addEventListener(Event::REMOVED_FORM_STAGE, Listener([&](const Event&) { order.push_back("inner-"); }));
    outer->addEventListener(Event::REMOVED_FORM_STAGE, Listener([&](const Event&) { order.push_back("outer-"); }));
    scene->addChild(outer);
    scene->removeChild(outer);
    EXPECT_EQ(order, (std::vector<std::string>{"inner+", "outer+", "inner-", "outer-"}));
    EXPECT_EQ(inner->parent, nullptr);
    EXPECT_FALSE(inner->hasNode());
}

TEST_F(DisplayTest, PopupMaskBlocksAutoCloseIsLockedAndBothMasksFade) {
    auto scene = pushScene();
    auto under = box(0, 0, 2000, 2000);
    scene->addChild(under);
    Counts u;
    u.watch(under);
    auto w1 = UIWindow::create({{"width", 100}, {"height", 100}});
    auto w2 = UIWindow::create({{"width", 100}, {"height", 100}});
    app().show(w1, {{"autoClose", true}});
    app().show(w2, {{"prevent", false}});
    auto& popup = scene->popup;
    ASSERT_EQ(popup->getChildren().size(), 4u);
    EXPECT_TRUE(w1->opening);
    driver.tap(5, 5);  // the second mask lets it through, the first one takes it
    EXPECT_EQ(u.clicks, 0);
    EXPECT_FALSE(w1->closing);  // still locked
    driver.advance(0.6);
    driver.tap(5, 5);
    EXPECT_TRUE(w1->closing);
    // Two windows leave the stage in one frame: both masks fade out and go.
    w1->remove();
    w2->remove();
    driver.advance(0.5);
    EXPECT_TRUE(popup->getChildren().empty());
    driver.tap(5, 5);
    EXPECT_EQ(u.clicks, 1);
}

TEST_F(DisplayTest, SliderDragClampsAndSurvivesDegenerateRanges) {
    auto scene = pushScene();
    auto slider = UISlider::create({{"x", 100}, {"y", 100}, {"width", 200}, {"height", 20}, {"touchEnabled", true}});
    scene->addChild(slider);
    // No thumb picture: give the thumb a size so it can be grabbed.
    slider->_slider->setWidth(10);
    slider->_slider->setHeight(10);
    std::vector<double> changes;
    slider->addEventListener(Event::CHANGE, Listener([&](const Event& e) { changes.push_back(e.arg<double>(0)); }));
    driver.touchBegan(105, 105);
    driver.touchMoved(200, 105);
    EXPECT_DOUBLE_EQ(slider->getValue(), 0.5);
    driver.touchMoved(900, 105);
    EXPECT_DOUBLE_EQ(slider->getValue(), 1);
    driver.touchBegan(105, 105, 1);  // a second finger is not taken
    EXPECT_EQ(stage()->_touches.count(1), 0u);
    driver.touchMoved(0, 105);
    EXPECT_DOUBLE_EQ(slider->getValue(), 0);
    driver.touchEnded(0, 105);
    EXPECT_EQ(changes.size(), 3u);

    auto flat = UISlider::create({{"width", 0}, {"minimum", 3}, {"maximum", 3}, {"value", 3}});
    EXPECT_DOUBLE_EQ(flat->_slider->getX(), 0);
    flat->touchMoved(5, 0, 0);
    EXPECT_DOUBLE_EQ(flat->getValue(), 3);
}

TEST_F(DisplayTest, WidgetFromMissingRecordHasDefaults) {
    auto w = makeWidget<UILayer>("UILayer", nullptr);
    EXPECT_EQ(w->getX(), 0);
    EXPECT_EQ(w->getScaleX(), 1);
    EXPECT_EQ(w->getAlpha(), 1);
    EXPECT_EQ(w->getColor(), 0xFFFFFFu);
    EXPECT_TRUE(w->getVisible());
    EXPECT_FALSE(w->touchEnabled);
    try {
        makeWidget<UIWidget>("UIWidget", {});
        FAIL();
    } catch (const AssertionError& e) {
        EXPECT_STREQ(e.what(), "'UIWidget' not implement");
    }
}

}  // namespace
}  // namespace kztest
