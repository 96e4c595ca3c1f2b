/*
 * Checks a single control without a layout pass: the defaults it takes from its record, the box in
 * which it accepts touches, and the life of a press. A press belongs to one pointer from began
 * until ended or cancelled, and the place of the release decides whether a click is sent. Further
 * tests cover binding a click handler by name, destruction, and a request for a picture that is
 * not in the frame cache.
 */
#include <gtest/gtest.h>

#include "LayoutFixture.hpp"
#include "platform/engine/core/IntervalAction.hpp"
#include "platform/engine/nodes/Sprite.hpp"
#include "src/legacy/Layout/UIButton.hpp"
#include "src/legacy/Layout/UIControlEvent.hpp"
#include "src/legacy/Layout/UIControlStyle.hpp"
#include "src/legacy/Layout/UIImage.hpp"

namespace {

class UIControlTest : public LayoutFixture {
protected:
    // Records the order of the control's events.
    void watch(UIControl& c) {
        // The listeners append to one shared list, so the order between different kinds of event
        // is tested too. The name is captured by value because the loop variable changes with each
        // pass.
        for (const char* ev :
             {UIControlEvent::TOUCH_BEGAN, UIControlEvent::TOUCH_MOVED, UIControlEvent::TOUCH_ENDED,
              UIControlEvent::TOUCH_CANCELLED, UIControlEvent::CLICK})
            c.add_listener(
                ev, KzHandler([this, ev](KzEventDispatcher*, const KzArgs&) { events.push_back(ev); }));
    }
    std::vector<std::string> events;
};

TEST_F(UIControlTest, RecordWithOnlyClassGivesTheDefaults) {
    UIImage c(rec(R"({"class":"UIImage"})"));
    EXPECT_EQ(c.get_position(), std::make_pair(0.0, 0.0));
    EXPECT_EQ(c.scaleX_, 1);
    EXPECT_EQ(c.scaleY_, 1);
    EXPECT_EQ(c.rotation_, 0);
    EXPECT_EQ(c.anchorX_, 0.5);
    EXPECT_EQ(c.anchorY_, 0.5);
    EXPECT_EQ(c.width_, 0);
    EXPECT_EQ(c.height_, 0);
    EXPECT_EQ(c.get_horizontal_align(), "none");
    EXPECT_EQ(c.get_vertical_align(), "none");
    // Only the sign is checked: a negative percentage is what a record without one yields.
    EXPECT_LT(c.get_percent_width(), 0);
    EXPECT_LT(c.get_percent_height(), 0);
    EXPECT_FALSE(c.get_relative());
    EXPECT_FALSE(c.is_touch_enabled());
    EXPECT_FALSE(c.get_name().has_value());
    // The geometry is not applied to the engine node at construction.
    EXPECT_EQ(c.core_->getAnchorPoint().x, 0.5);

    // A control made without a record still has an empty JSON object as its data, so reads of
    // data_ need no null check, but it has no engine node.
    UIControl empty;
    EXPECT_TRUE(empty.data_->is_object());
    EXPECT_EQ(empty.class_name_, "UIControl");
    EXPECT_EQ(empty.core_, nullptr);
    empty.set_position(3, 4);  // stored only, no engine node
    EXPECT_EQ(empty.get_position(), std::make_pair(3.0, 4.0));
}

TEST_F(UIControlTest, TouchBoxEdgesAreInside) {
    // The offsets are fractions of the size that place the box's lower-left corner. With -0.5 the
    // 100 x 90 box runs from -50 to 50 and from -45 to 45, so (50, 45) is in and 50.1 is out; with
    // 0 it runs from 0 to 100 and from 0 to 90.
    struct Case {
        double ox, oy, x, y;
        bool inside;
    } cases[] = {
        {-0.5, -0.5, 50, 45, true},    {-0.5, -0.5, -50, -45, true}, {-0.5, -0.5, 50.1, 0, false},
        {-0.5, -0.5, 0, -45.1, false}, {0, 0, 0, 0, true},           {0, 0, 100, 90, true},
        {0, 0, -0.1, 10, false},       {0, 0, 50, 90.1, false},
    };
    for (const auto& k : cases) {
        auto c = std::make_shared<UIControl>(rec(R"({"width":100,"height":90})"));
        c->set_touch_offsetX(k.ox);
        c->set_touch_offsetY(k.oy);
        EXPECT_EQ(c->hit(k.x, k.y, 0, 0).has_value(), k.inside) << k.ox << " " << k.x << "," << k.y;
        if (k.inside) {
            EXPECT_EQ(c->hit(k.x, k.y, 0, 0)->control, c);
        }
    }
}

TEST_F(UIControlTest, BoundsFollowAnchorAndSize) {
    UIControl c(rec(R"({"width":178,"height":178})"));
    // The order is left, right, bottom, top. The default anchor of 0.5 puts half of 178, so 89, on
    // each side of the origin.
    EXPECT_EQ(c.get_bounds(), (UIBounds{-89, 89, -89, 89}));
    UIControl d(rec(R"({"width":100,"height":40,"anchorX":0,"anchorY":1})"));
    // Anchor (0, 1) puts the origin at the upper-left corner: the box reaches 100 to the right and
    // 40 down.
    EXPECT_EQ(d.get_bounds(), (UIBounds{0, 100, -40, 0}));
}

TEST_F(UIControlTest, ReleaseInsideClicksBeforeEndedOutsideOnlyEnds) {
    auto c = std::make_shared<UIControl>(rec(R"({"width":100,"height":90})"));
    watch(*c);
    c->touch_began(10, 10, 1);
    c->touch_moved(20, 20, 1);
    c->touch_ended(30, 30, 1);
    EXPECT_EQ(events, (std::vector<std::string>{UIControlEvent::TOUCH_BEGAN, UIControlEvent::TOUCH_MOVED,
                                                UIControlEvent::CLICK, UIControlEvent::TOUCH_ENDED}));
    EXPECT_FALSE(c->is_pressed_);
    events.clear();
    c->touch_began(10, 10, 1);
    // x = 300 lies beyond the 100 wide box, so the press ends without a click although it began
    // inside.
    c->touch_ended(300, 30, 1);
    EXPECT_EQ(events, (std::vector<std::string>{UIControlEvent::TOUCH_BEGAN, UIControlEvent::TOUCH_ENDED}));
}

TEST_F(UIControlTest, SecondPointerIsIgnoredUntilTheFirstReleases) {
    auto c = std::make_shared<UIControl>(rec(R"({"width":100,"height":90})"));
    // 99 is neither the idle value -1 nor the pointer 1, so the check below also proves that the
    // listener ran.
    int pointer_seen_by_began = 99;
    c->add_listener(UIControlEvent::TOUCH_BEGAN, KzHandler([&](KzEventDispatcher*, const KzArgs&) {
                        pointer_seen_by_began = c->pointer_;
                    }));
    watch(*c);
    c->touch_began(10, 10, 1);
    EXPECT_EQ(pointer_seen_by_began, -1);  // began listeners see the state before the press
    // Pointer 2 goes through a whole press inside the box. All three calls must be dropped, or its
    // release would end the press held by pointer 1.
    c->touch_began(10, 10, 2);
    c->touch_moved(10, 10, 2);
    c->touch_ended(10, 10, 2);
    EXPECT_TRUE(c->is_pressed_);
    c->touch_ended(10, 10, 1);
    EXPECT_EQ(events, (std::vector<std::string>{UIControlEvent::TOUCH_BEGAN, UIControlEvent::CLICK,
                                                UIControlEvent::TOUCH_ENDED}));
}

TEST_F(UIControlTest, CancelNeverClicksAndAStyleMayKeepThePress) {
    auto c = std::make_shared<UIControl>(rec(R"({"width":100,"height":90})"));
    watch(*c);
    c->touch_began(10, 10, 1);
    // The point is inside the box, where a normal release would click.
    c->touch_cancelled(10, 10, 1);
    EXPECT_FALSE(c->is_pressed_);
    EXPECT_EQ(events,
              (std::vector<std::string>{UIControlEvent::TOUCH_BEGAN, UIControlEvent::TOUCH_CANCELLED}));

    auto sticky = std::make_shared<UIControlStyle>();
    // Returning true from this hook tells the control that the style has dealt with the cancel, so
    // the press is kept.
    sticky->touch_cancelled = [](UIControl&) { return true; };
    c->set_style(sticky);
    c->touch_began(10, 10, 1);
    c->touch_cancelled(10, 10, 1);
    EXPECT_TRUE(c->is_pressed_);
    // The control shares this style object, so the replaced hook applies to the next cancel
    // without another set_style().
    sticky->touch_cancelled = [](UIControl&) { return false; };
    c->touch_cancelled(10, 10, 1);
    EXPECT_FALSE(c->is_pressed_);
}

TEST_F(UIControlTest, ClickHandlerIsBoundByNameOnceAndOnlyWhenPresent) {
    engine::LogCapture log;
    auto c = std::make_shared<UIControl>(rec(R"({"width":10,"height":10,"clickHandler":"on_later"})"));
    RecordingHandlers handlers;
    // With no such method the binding logs the name and adds no listener, so a click would do
    // nothing.
    c->bind_event_handler(&handlers);
    EXPECT_TRUE(log.contains("[UIControl] No click handler for 'on_later'."));
    EXPECT_FALSE(*c->has_listener(UIControlEvent::CLICK));

    // A method stored on the instance later is found at the next binding, and looked up
    // at each click.
    int calls = 0;
    handlers.set_method("on_later", [&](KzEventDispatcher* target, const KzArgs&) {
        EXPECT_EQ(target, c.get());
        ++calls;
    });
    c->bind_event_handler(&handlers);
    // Bound twice on purpose: the single call counted below shows that a repeated binding does not
    // add a second listener.
    c->bind_event_handler(&handlers);
    c->dispatch_event(UIControlEvent::CLICK);
    EXPECT_EQ(calls, 1);
    // Replaces the method without binding again. The count goes from 1 to 11, and not to 2,
    // because the listener keeps the name and finds the method at click time.
    handlers.set_method("on_later", [&](KzEventDispatcher*, const KzArgs&) { calls += 10; });
    c->dispatch_event(UIControlEvent::CLICK);
    EXPECT_EQ(calls, 11);
}

TEST_F(UIControlTest, DestroyStopsActionsOnceAndIgnoresLaterEvents) {
    auto b = std::make_shared<UIButton>(rec(R"({"texture":"btn","width":100,"height":90})"));
    driver.scene()->addChild(b->core_);
    b->run_action(engine::ScaleTo::create(1, 2));
    EXPECT_EQ(b->core_->getNumberOfRunningActions(), 1u);
    b->destroy();
    EXPECT_EQ(b->core_->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(b->is_destroyed());
    EXPECT_EQ(b->core_->getParent(), driver.scene().get());  // stays attached
    // A second destroy() must be harmless.
    b->destroy();
    // After destruction dispatch_event returns an empty optional, which differs from a dispatch
    // that found no listener.
    EXPECT_FALSE(b->dispatch_event(UIControlEvent::CLICK).has_value());
}

TEST_F(UIControlTest, UnknownFrameTracesAndKeepsThePicture) {
    engine::LogCapture log;
    UIImage img(rec(R"({"texture":"btn"})"));
    // A UIImage's engine node is a sprite, which this unchecked cast relies on.
    auto* sprite = static_cast<engine::Sprite*>(img.core_.get());
    auto before = sprite->getSpriteFrame();
    img.set_content("nope");
    EXPECT_TRUE(log.contains("[UIControl] No sprite frame named 'nope'."));
    // Comparing the frame itself shows that a failed lookup leaves the old picture in place and
    // does not blank it.
    EXPECT_EQ(sprite->getSpriteFrame(), before);
    img.set_content("");
    EXPECT_EQ(sprite->getSpriteFrame(), before);
}

}  // namespace
