/*
 * Plays touches on a scrolling list and on its paged form, and checks which items react and where
 * the content layer comes to rest. Touch down highlights items and remembers one of them, moving
 * shifts layer_, and release may run the item's action before the content springs back, glides or
 * turns a page. Touches are given in screen points, while layer_ is measured inside the mask,
 * whose corner is at (100, 100). Two times are in play: the clock hook, fed from now, sets the
 * speed of a drag, and driver steps run the animations.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "src/legacy/Layer/KzLayer.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzClippingNode.hpp"
#include "src/legacy/Misc/KzListItem.hpp"
#include "tests/legacy/ui2/Ui2Fixture.hpp"

namespace {

// A list item that records what the list asks of it; its box is 100 x 40 from its
// lower-left corner.
class ProbeItem : public KzNode, public KzListItem {
public:
    explicit ProbeItem(bool enabled = true) : enabled_(enabled) {
        // The engine node has to exist before the size is set on it.
        core_ = engine::Node::create();
        set_content_size(100, 40);
    }
    std::optional<bool> item_get_enable() override { return enabled_; }
    // Returning true tells the list that the item shows its own highlight. With false the list
    // enlarges the item instead.
    bool item_set_selected(double, double) override { return log("selected"); }
    bool item_set_unselected(double, double) override { return log("unselected"); }
    bool item_set_end_unselected() override { return log("end"); }
    bool item_do_callback() override { return log("callback"); }

    bool log(const std::string& what) {
        // Calls are kept in order, because the tests check the sequence as well as the number.
        calls.push_back(what);
        return true;
    }
    bool enabled_;
    std::vector<std::string> calls;
};

// A 400 x 300 list whose lower-left corner is at (100, 100) of the screen.
class KzLayerMaskTest : public Ui2Fixture {
protected:
    KzLayerMaskTest() {
        // The hook is static and this lambda captures the fixture, so the destructor must replace
        // it before the fixture is gone.
        KzLayerMask::clock() = [this] { return now; };
        mask = std::make_shared<KzLayerMask>(400, 300, makeColor4(0, 0, 0, 0));
        mask->set_position(100, 100);
        show(mask);
    }
    ~KzLayerMaskTest() override {
        KzLayerMask::clock() = [] { return 0.0; };
    }

    // An item placed at (x, y) of the mask's space.
    std::shared_ptr<ProbeItem> item_at(double x, double y, bool enabled = true) {
        auto item = std::make_shared<ProbeItem>(enabled);
        item->set_position(x, y);
        // add_mask_child also lists the item for touches. An item at (10, 10) covers x 110..210
        // and y 110..150 of the screen.
        mask->add_mask_child(item);
        return item;
    }
    // A drag from (x0, y0) to (x1, y1) in one move, taking `seconds` of processor time.
    void drag(double x0, double y0, double x1, double y1, double seconds = 0.5) {
        driver.touchBegan(x0, y0);
        // The clock moves between touch down and the move, so the speed of the drag is its
        // distance divided by seconds.
        now += seconds;
        driver.touchMoved(x1, y1);
        driver.touchEnded(x1, y1);
    }
    double layer_x() const { return mask->layer_->get_point_positionX(); }
    double layer_y() const { return mask->layer_->get_point_positionY(); }

    double now = 100;
    std::shared_ptr<KzLayerMask> mask;
};

TEST_F(KzLayerMaskTest, TapNeedsLessThanTenPointsOfTravelAlongTheScrollAxis) {
    frame("row", 200, 40);
    struct Case {
        int orient;
        double dx, dy;
        bool tapped;
    };
    // Only travel along the scroll axis counts, in either direction: 9 is a tap, 10 and -10 are
    // not. A sideways 30 on a vertical list is still a tap, since x 330 is on the button.
    const Case cases[] = {
        {MOVE_ORIENT_VERT, 0, 9, true},   {MOVE_ORIENT_VERT, 0, 10, false},  {MOVE_ORIENT_VERT, 30, 0, true},
        {MOVE_ORIENT_HORI, 9, 0, true},   {MOVE_ORIENT_HORI, -10, 0, false}, {MOVE_ORIENT_PAGE, 0, 15, true},
        {MOVE_ORIENT_VERT, 0, 25, false},  // the release point left the button
    };
    for (const Case& c : cases) {
        int taps = 0;
        auto list = std::make_shared<KzLayerMask>(400, 300, makeColor4(0, 0, 0, 0));
        list->set_position(100, 100);
        // For the pager the 5 is a number of pages. For the other two it is a content length far
        // below the view, so the view's own size applies and the content fits.
        list->set_move_type(true, c.orient, c.orient == MOVE_ORIENT_VERT ? BENCH_MARK_TOP : BENCH_MARK_LEFT,
                            5);
        show(list);
        // A button centred in the list, 200 x 40: x 200..400, y 230..270 of the screen.
        auto button = std::make_shared<KzSpriteButton>("plist", "row", [&taps] { ++taps; });
        button->set_anchor_point(0.5, 0.5);
        button->set_position(200, 150);
        list->add_mask_child(button);
        driver.touchBegan(300, 250);
        driver.touchMoved(300 + c.dx, 250 + c.dy);
        driver.touchEnded(300 + c.dx, 250 + c.dy);
        EXPECT_EQ(taps, c.tapped ? 1 : 0) << "orient " << c.orient << " travel " << c.dx << "," << c.dy;
        // The lists of all cases cover the same area, so each one goes before the next is shown.
        list->remove_from_parent();
    }
}

TEST_F(KzLayerMaskTest, TouchOutsideIsNotClaimedAndTouchesNoItem) {
    auto item = item_at(10, 10);
    auto below = std::make_shared<KzLayer>();
    int below_began = 0;
    below->register_touch_handler([&](const std::string& phase, double, double, int) {
        below_began += phase == "began";
        return true;
    });
    // Below the list, this layer gets a touch only when the list doesn't claim it.
    scene_->add_child(below, -1);
    driver.tap(50, 50);  // left of the list
    EXPECT_TRUE(item->calls.empty());
    EXPECT_EQ(below_began, 1);

    // Inside, on the item: highlighted, then end of press and the action.
    driver.tap(150, 130);
    EXPECT_EQ(item->calls, (std::vector<std::string>{"selected", "end", "callback"}));
    // The count is still 1: the list claimed the second tap.
    EXPECT_EQ(below_began, 1);
}

TEST_F(KzLayerMaskTest, TouchDownHighlightsEnabledItemsUnderTheFingerAndUnhighlightsTheRest) {
    auto first = item_at(10, 10);
    auto second = item_at(20, 20);  // overlaps the first at (130..210, 120..150) of the screen
    auto disabled = item_at(20, 20, false);
    auto far = item_at(250, 200);
    // In the mask's space this is (40, 35), inside the first three boxes and far from the one at
    // (250, 200).
    driver.touchBegan(140, 135);
    EXPECT_EQ(first->calls, std::vector<std::string>{"selected"});
    EXPECT_EQ(second->calls, std::vector<std::string>{"selected"});
    // A disabled item is treated like one that isn't under the finger.
    EXPECT_EQ(disabled->calls, std::vector<std::string>{"unselected"});
    EXPECT_EQ(far->calls, std::vector<std::string>{"unselected"});
    // The last enabled item in list order is the touched one.
    EXPECT_EQ(mask->touch_button_, second);
    driver.touchEnded(140, 135);
    // The first item was highlighted too, but the release goes only to the remembered one, so it
    // hears nothing more.
    EXPECT_EQ(first->calls.size(), 1u);
    EXPECT_EQ(second->calls, (std::vector<std::string>{"selected", "end", "callback"}));
    EXPECT_EQ(mask->touch_button_, nullptr);
}

TEST_F(KzLayerMaskTest, ItemWithoutSetSelectedIsEnlargedAndNeverScaledBack) {
    // An item that is a node but no list item is never touched.
    auto inert = std::make_shared<KzNode>();
    // It fills the whole list and lies under the finger, yet the list passes over it.
    inert->core_ = engine::Node::create();
    inert->set_content_size(400, 300);
    mask->add_mask_child(inert);
    // A KzSpriteButton has set_selected; a bare list item without it is enlarged instead.
    class NoHighlight : public ProbeItem {
    public:
        bool item_set_selected(double, double) override { return false; }
    };
    auto item = std::make_shared<NoHighlight>();
    item->set_position(10, 10);
    mask->add_mask_child(item);
    driver.touchBegan(150, 130);
    driver.advance(0.2);
    driver.touchEnded(150, 130);
    driver.advance(0.2);
    // Time has passed after the release as well, and the scale is still 1.25.
    EXPECT_DOUBLE_EQ(item->get_scale(), 1.25);
}

TEST_F(KzLayerMaskTest, ReleaseOutsideCallsNoItemButStillSpringsBack) {
    mask->set_move_type(true, MOVE_ORIENT_VERT, BENCH_MARK_TOP);
    auto item = item_at(10, 10);
    driver.touchBegan(150, 130);
    // The content follows the finger: 90 - 130 = -40.
    driver.touchMoved(150, 90);  // below the list: content 40 under its rest edge
    driver.touchEnded(150, 90);
    // The highlight is taken back, but the action is left out because the finger was lifted
    // outside the list.
    EXPECT_EQ(item->calls, (std::vector<std::string>{"selected", "end"}));
    EXPECT_DOUBLE_EQ(layer_y(), -40);
    driver.advance(0.3);
    EXPECT_NEAR(layer_y(), 0, 1e-9);
}

TEST_F(KzLayerMaskTest, VerticalSpringBackToTheFarEndInFourSlowingSteps) {
    mask->set_move_type(true, MOVE_ORIENT_VERT, BENCH_MARK_TOP);  // content fits: E - H = 0
    // When the content fits, both ends of its range fall on 0, so a drag in either direction
    // springs back there.
    driver.touchBegan(300, 200);
    driver.touchMoved(300, 240);
    driver.touchEnded(300, 240);
    EXPECT_DOUBLE_EQ(layer_y(), 40);
    // Each step covers a quarter of the way, 10 of the 40 points, but takes longer than the one
    // before. That slows the movement, and the whole return takes 0.25 s.
    const double steps[] = {0.025, 0.05, 0.075, 0.1};
    const double expected[] = {30, 20, 10, 0};
    for (int i = 0; i < 4; ++i) {
        driver.step(steps[i]);
        EXPECT_NEAR(layer_y(), expected[i], 1e-6) << "step " << i;
    }
}

TEST_F(KzLayerMaskTest, FlingInTheMiddleOfALongListGlidesBySixPercentOfTheSpeed) {
    mask->set_move_type(true, MOVE_ORIENT_VERT, BENCH_MARK_TOP, 2000);
    // With 2000 of content in a view of 300, y runs from 0 to 1700. Starting at 500 keeps the drag
    // and the glide clear of both ends.
    mask->layer_->set_position(0, 500);
    // A 300-point drag upwards in 0.5 s of processor time.
    driver.touchBegan(300, 100.5);
    // 300 points in 0.5 s make 600 points a second, and 6% of that is a glide of 36.
    now += 0.5;
    driver.touchMoved(300, 399.5);
    driver.touchMoved(300, 400.5);  // the last movement is upwards
    driver.touchEnded(300, 400.5);
    // The start at 500 plus the 300 points dragged.
    const double start = 800;
    EXPECT_DOUBLE_EQ(layer_y(), start);
    driver.step(0.1);
    // Half of the glide is done after 0.1 s.
    EXPECT_NEAR(layer_y(), start + 18, 1e-6);
    driver.step(0.2);
    EXPECT_NEAR(layer_y(), start + 36, 1e-6);
    // More time adds nothing: the glide has ended at 836.
    driver.advance(0.5);
    EXPECT_NEAR(layer_y(), start + 36, 1e-6);
}

TEST_F(KzLayerMaskTest, HorizontalFlingStopsAtTheFarEnd) {
    mask->set_move_type(true, MOVE_ORIENT_HORI, BENCH_MARK_LEFT, 1000);  // x runs -600..0
    mask->layer_->set_position(-550, 0);
    driver.touchBegan(400, 200);
    now += 0.1;
    driver.touchMoved(150, 200);  // 250 points left in 0.1 s: s = 150, clamped to 50
    driver.touchEnded(150, 200);
    // The drag alone goes from -550 to -800, which is 200 past the end at -600. The content then
    // returns to the end and the fling is dropped.
    EXPECT_DOUBLE_EQ(layer_x(), -800);  // beyond the far end: a spring-back
    driver.advance(0.3);
    EXPECT_NEAR(layer_x(), -600, 1e-6);

    mask->layer_->set_position(-550, 0);
    driver.touchBegan(400, 200);
    now += 0.1;
    driver.touchMoved(395, 200);
    driver.touchMoved(390, 200);  // 10 points in 0.1 s: s = 6
    driver.touchEnded(390, 200);
    driver.advance(0.3);
    // The drag ends at -560, inside the range, so the glide of 6 is added in full: 10 / 0.1 = 100
    // points a second, times 0.06.
    EXPECT_NEAR(layer_x(), -560 - 6, 1e-6);
}

TEST_F(KzLayerMaskTest, DragThatComesBackCountsAsATap) {
    auto item = item_at(10, 10);
    driver.touchBegan(150, 130);
    // The finger goes 70 points up and comes back to 1 point from where it started. The tap test
    // compares the touch down with the release, not the length of the path.
    driver.touchMoved(150, 200);
    driver.touchMoved(150, 131);
    driver.touchEnded(150, 131);
    EXPECT_EQ(item->calls.back(), "callback");
}

// A 480-wide pager of 3 pages whose left edge is at x 100.
class KzPagerTest : public KzLayerMaskTest {
protected:
    KzPagerTest() {
        // The base constructor has already shown a 400-wide list at this place, so it is removed
        // before the pager takes over mask.
        mask->remove_from_parent();
        mask = std::make_shared<KzLayerMask>(480, 300, makeColor4(0, 0, 0, 0));
        mask->set_position(100, 100);
        show(mask);
        // In page mode the last argument is the number of pages. Page n rests at x = -480 * (n -
        // 1), so page 3 is at -960.
        mask->set_move_type(true, MOVE_ORIENT_PAGE, std::nullopt, 3);
        // The first function builds a page's content, and the second is told when a drag turns the
        // page.
        mask->set_page_func([this](int page) { created.push_back(page); },
                            [this](int page) { announced.push_back(page); });
    }
    std::vector<int> created, announced;
};

TEST_F(KzPagerTest, DragLongerThanFiftyPointsTurnsThePage) {
    mask->set_current_page(2);
    EXPECT_DOUBLE_EQ(layer_x(), -480);
    drag(400, 200, 340, 200);  // 60 left
    EXPECT_EQ(*mask->page_index_, 3);
    EXPECT_EQ(announced, std::vector<int>{3});
    driver.advance(0.3);
    EXPECT_NEAR(layer_x(), -960, 1e-6);

    // A drag too short to turn still shifted the content by 40, so the page has to slide back.
    drag(400, 200, 360, 200);  // 40 left: back to page 3, nothing announced
    driver.advance(0.3);
    EXPECT_NEAR(layer_x(), -960, 1e-6);
    EXPECT_EQ(announced, std::vector<int>{3});

    drag(400, 200, 300, 200);  // past the last page: the last one again
    driver.advance(0.3);
    EXPECT_NEAR(layer_x(), -960, 1e-6);
    // The page number didn't change, but a long drag at the end is still announced, so a listener
    // can hear the same page twice.
    EXPECT_EQ(announced, (std::vector<int>{3, 3}));

    drag(200, 200, 260, 200);  // 60 right
    driver.advance(0.3);
    EXPECT_EQ(announced, (std::vector<int>{3, 3, 2}));
    EXPECT_NEAR(layer_x(), -480, 1e-6);
    // Pages are created once however often they are shown.
    EXPECT_EQ(created, (std::vector<int>{2, 3}));
}

// The limit is strict: a page turns above 50 points, not at 50.
TEST_F(KzPagerTest, DragOfExactlyFiftyPointsIsNoPageTurn) {
    mask->set_current_page(1);
    drag(400, 200, 350, 200);
    driver.advance(0.3);
    EXPECT_TRUE(announced.empty());
    EXPECT_NEAR(layer_x(), 0, 1e-6);
}

TEST_F(KzPagerTest, SetCurrentPageJumpsAndNextAndPreStopAtTheEnds) {
    // Without a current page there is nothing to step from, so both calls leave page_index_ empty.
    mask->pre_page();  // no current page yet
    mask->next_page();
    EXPECT_FALSE(mask->page_index_.has_value());
    mask->set_current_page(3);
    // The jump is in place without any frame having run, while the steps by pre_page below are
    // given time to slide.
    EXPECT_DOUBLE_EQ(layer_x(), -960);
    EXPECT_EQ(created, std::vector<int>{3});
    mask->next_page();
    EXPECT_EQ(*mask->page_index_, 3);
    mask->pre_page();
    driver.advance(0.3);
    mask->pre_page();
    driver.advance(0.3);
    EXPECT_EQ(*mask->page_index_, 1);
    EXPECT_NEAR(layer_x(), 0, 1e-6);
    // Already on page 1, so this changes nothing, just as next_page did on page 3.
    mask->pre_page();
    EXPECT_EQ(*mask->page_index_, 1);
    EXPECT_EQ(created, (std::vector<int>{3, 2, 1}));
    EXPECT_TRUE(announced.empty());  // jumps and steps announce nothing
}

TEST_F(KzPagerTest, WithoutACreateFunctionAPageIsNotMarked) {
    mask->set_page_func({}, {});
    mask->add_page(2);
    EXPECT_EQ(*mask->page_index_, 2);
    // The page becomes the current one, but page_array_ lists only pages that a function has
    // built.
    EXPECT_TRUE(mask->page_array_->empty());
}

TEST_F(KzLayerMaskTest, ExtentsOnlyGrowPastTheView) {
    mask->set_move_type(true, MOVE_ORIENT_VERT, BENCH_MARK_TOP, 900);
    EXPECT_DOUBLE_EQ(mask->length_height_, 900);
    // A length under the view's 300 leaves the earlier 900 in force, and an empty orientation
    // leaves the vertical one.
    mask->set_move_type(true, std::nullopt, std::nullopt, 0);
    EXPECT_DOUBLE_EQ(mask->length_height_, 900);
    EXPECT_EQ(mask->orient_, MOVE_ORIENT_VERT);
    mask->set_move_type(false, MOVE_ORIENT_HORI, std::nullopt, 200);
    // The 200 asked for is less than the 400 of the view, so the width stays at 400.
    EXPECT_DOUBLE_EQ(mask->length_width_, 400);
    EXPECT_FALSE(mask->move_enable_);
    // Dragging is off: the content stays, a tap still works.
    auto item = item_at(10, 10);
    // Five points are under the limit of ten, so this is still a tap.
    drag(150, 130, 155, 130);
    EXPECT_DOUBLE_EQ(layer_x(), 0);
    EXPECT_EQ(item->calls.back(), "callback");
}

TEST_F(KzLayerMaskTest, RemovingItemsAndLayerObjects) {
    auto a = item_at(10, 10), b = item_at(200, 10);
    auto label = std::make_shared<ProbeItem>();
    mask->add_layer_object(label, 5);
    // A layer object moves with the content but isn't listed for touches, even if it is a list
    // item like this one.
    EXPECT_EQ(mask->button_array_.size(), 2u);
    mask->remove_layer_object(label);
    EXPECT_TRUE(label->is_removed());
    EXPECT_EQ(mask->button_array_.size(), 2u);
    mask->remove_mask_child(a);
    EXPECT_TRUE(a->is_removed());
    // remove_mask_child removes the node and also takes it off the touch list, which would
    // otherwise keep a dead item.
    EXPECT_EQ(mask->button_array_, std::vector<std::shared_ptr<KzNode>>{b});
    mask->remove_array_object(a);  // not listed: nothing
    EXPECT_EQ(mask->button_array_.size(), 1u);
}

TEST_F(KzLayerMaskTest, HidingAnAncestorSwitchesTheListsTouchOff) {
    // The holder is a plain node without touch handling, so hiding it has to pass the switch down
    // to the list.
    auto holder = std::make_shared<KzNode>();
    holder->core_ = engine::Node::create();
    mask->remove_from_parent();
    // The new list is stored in mask so that item_at works on it.
    mask = std::make_shared<KzLayerMask>(400, 300, makeColor4(0, 0, 0, 0));
    mask->set_position(100, 100);
    holder->add_child(mask);
    show(holder);
    auto item = item_at(10, 10);
    holder->set_visible(false);
    driver.tap(150, 130);
    EXPECT_TRUE(item->calls.empty());
    holder->set_visible(true);
    driver.tap(150, 130);
    EXPECT_EQ(item->calls.back(), "callback");
}

TEST_F(KzLayerMaskTest, ReleaseWithoutTouchDownDoesNothing) {
    auto item = item_at(10, 10);
    // Called directly, because the driver's taps start with a touch down. With no item remembered
    // and no start point, the release must neither call an item nor move the content.
    mask->on_touch_end(150, 130);
    EXPECT_TRUE(item->calls.empty());
    EXPECT_DOUBLE_EQ(layer_x(), 0);
}

}  // namespace
