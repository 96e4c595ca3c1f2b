/*
 * Feeds simulated pointer, key and text input through a TestDriver and checks who hears it and in
 * what order. A typical test lays out nodes with box(), attaches recording listeners with
 * listen(), plays a gesture and compares the shared log with the expected sequence. Log entries
 * join name, phase and pointer id, as in "top:began0", so one vector comparison covers both
 * routing and order. The keypad and text tests keep their own records in place of the log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/core/Layer.hpp"
#include "platform/engine/core/Scene.hpp"
#include "platform/engine/core/TestDriver.hpp"

namespace engine {
namespace {

// A layer with a one-by-one listener that claims touches inside its content box and
// writes every phase it hears into a shared log.
class TouchTest : public ::testing::Test {
protected:
    TestDriver driver;
    std::vector<std::string> log;

    // With claim false the listener still records the began but declines it, which lets a test
    // watch a touch being passed on. The returned pointer matters only to a test that removes the
    // listener later.
    std::shared_ptr<TouchListener> listen(const std::shared_ptr<Node>& node,
                                                       const std::string& name, bool claim = true) {
        auto l = TouchListener::create();
        // The callback holds the node by raw pointer, so the listener does not prolong the node's
        // life.
        Node* raw = node.get();
        l->onTouchBegan = [this, raw, name, claim](const Touch& t) {
            // Converting to node space lets the bounds check run from 0 to width and 0 to height
            // wherever the box stands. For a box at x = 200, a touch at 10 gives a negative x and
            // is declined. Points exactly on an edge count as inside.
            const Vec2 p = raw->convertToNodeSpace(t.getLocation());
            const Size& s = raw->getContentSize();
            const bool inside = p.x >= 0 && p.y >= 0 && p.x <= s.width && p.y <= s.height;
            // Logged before the decision is returned, so a listener that declines still shows up
            // as having been asked.
            log.push_back(name + ":began" + std::to_string(t.getId()));
            return claim && inside;
        };
        l->onTouchMoved = [this, name](const Touch& t) {
            log.push_back(name + ":moved" + std::to_string(t.getId()));
        };
        l->onTouchEnded = [this, name](const Touch& t) {
            log.push_back(name + ":ended" + std::to_string(t.getId()));
        };
        l->onTouchCancelled = [this, name](const Touch& t) {
            log.push_back(name + ":cancelled" + std::to_string(t.getId()));
        };
        driver.director().getEventDispatcher().addEventListenerWithSceneGraphPriority(l, node.get());
        return l;
    }

    // Boxes become siblings directly under the scene, so z, and then insertion order, settles
    // which of two overlapping boxes is on top.
    std::shared_ptr<Node> box(double x, double y, double w, double h, int z = 0) {
        auto n = Node::create();
        n->setPosition(x, y);
        n->setContentSize(w, h);
        driver.scene()->addChild(n, z);
        return n;
    }
};

TEST_F(TouchTest, TopmostNodeSeesTheTouchFirstAndClaimingSwallowsIt) {
    auto bottom = box(0, 0, 100, 100, 0);
    auto top = box(0, 0, 100, 100, 5);
    listen(bottom, "bottom");
    listen(top, "top");
    // Both boxes cover this point. The bottom listener would log as soon as it was asked, so its
    // absence shows that a claimed touch is offered no further.
    driver.tap(50, 50);
    EXPECT_EQ(log, (std::vector<std::string>{"top:began0", "top:ended0"}));
}

TEST_F(TouchTest, UnclaimedTouchGoesOnToTheNodeBelow) {
    auto bottom = box(0, 0, 100, 100, 0);
    auto top = box(0, 0, 100, 100, 5);
    listen(bottom, "bottom");
    listen(top, "top", false);
    driver.touchBegan(50, 50);
    // Later phases go to the claimant alone: top declined the began, so it hears neither the moved
    // nor the ended.
    driver.touchMoved(60, 60);
    driver.touchEnded(60, 60);
    EXPECT_EQ(log,
              (std::vector<std::string>{"top:began0", "bottom:began0", "bottom:moved0", "bottom:ended0"}));
}

TEST_F(TouchTest, DrawOrderNotInsertionOrderDecides) {
    // Same z: the later child is drawn on top; a child is drawn above its parent.
    auto first = box(0, 0, 100, 100);
    auto second = box(0, 0, 100, 100);
    auto inner = Node::create();
    inner->setContentSize(100, 100);
    // The inner node covers its parent completely, so both compete for the same point.
    first->addChild(inner);
    listen(second, "second");
    listen(inner, "inner");
    listen(first, "first");
    driver.tap(10, 10);
    EXPECT_EQ(log.front(), "second:began0");
    log.clear();
    // At z = -1 the second box falls beneath first and its child. The listeners are not registered
    // again, so the new order has to come from the tree as it stands at the tap.
    second->setLocalZOrder(-1);
    driver.tap(10, 10);
    EXPECT_EQ(log.front(), "inner:began0");
}

TEST_F(TouchTest, HiddenOrDetachedOrOutsideTheSceneHearNothing) {
    auto hiddenParent = box(0, 0, 100, 100);
    auto child = Node::create();
    child->setContentSize(100, 100);
    hiddenParent->addChild(child);
    // The child's own visibility is left alone; a hidden ancestor is enough to silence it.
    hiddenParent->setVisible(false);
    listen(child, "hidden");

    auto loose = Node::create();  // never added to the scene
    loose->setContentSize(100, 100);
    listen(loose, "loose");

    auto otherScene = Scene::create();
    auto elsewhere = Node::create();
    elsewhere->setContentSize(100, 100);
    otherScene->addChild(elsewhere);
    listen(elsewhere, "elsewhere");

    // The point lies within the size of each of the three nodes, so position cannot explain the
    // silence.
    driver.tap(10, 10);
    EXPECT_TRUE(log.empty());
    hiddenParent->setVisible(true);
    driver.tap(10, 10);
    EXPECT_EQ(log.front(), "hidden:began0");
}

TEST_F(TouchTest, ClaimedTouchKeepsItsPhasesEvenWhenHiddenButNotAfterRemoval) {
    auto a = box(0, 0, 100, 100);
    listen(a, "a");
    driver.touchBegan(10, 10);
    // Visibility decides who is offered a began, not who receives the later phases of a touch
    // already claimed.
    a->setVisible(false);
    driver.touchMoved(20, 20);
    // Shown again before the removal, so that only the removal can account for the missing ended.
    // No cancelled is logged either.
    a->setVisible(true);
    a->removeFromParent();
    driver.touchEnded(20, 20);
    EXPECT_EQ(log, (std::vector<std::string>{"a:began0", "a:moved0"}));
}

TEST_F(TouchTest, SeveralPointersAreTrackedByIdAndCancelReachesTheClaimant) {
    auto left = box(0, 0, 100, 100);
    auto right = box(200, 0, 100, 100);
    listen(left, "left");
    listen(right, "right");
    driver.touchBegan(10, 10, 1);
    driver.touchBegan(210, 10, 2);
    // The pointers' phases are interleaved on purpose: each one must find its claimant by id.
    // Pointer 2 was claimed by right at once, so left was not asked about it.
    driver.touchMoved(20, 20, 1);
    driver.touchEnded(220, 20, 2);
    driver.touchCancelled(20, 20, 1);
    // "right" is drawn on top, so it is asked first about pointer 1 and declines.
    EXPECT_EQ(log, (std::vector<std::string>{"right:began1", "left:began1", "right:began2", "left:moved1",
                                             "right:ended2", "left:cancelled1"}));
    // One touch finished by ended and the other by cancelled; a count of zero shows that both
    // phases release the pointer.
    EXPECT_EQ(driver.director().getEventDispatcher().activeTouchCount(), 0u);
}

TEST_F(TouchTest, BeganForAPointerStillDownCancelsTheOldTouchFirst) {
    auto a = box(0, 0, 100, 100);
    listen(a, "a");
    driver.touchBegan(10, 10, 3);
    driver.touchBegan(20, 20, 3);  // the window lost the release
    // This ended belongs to the second touch. The first was closed by the cancelled, so each began
    // in the log is paired with one closing phase.
    driver.touchEnded(20, 20, 3);
    EXPECT_EQ(log, (std::vector<std::string>{"a:began3", "a:cancelled3", "a:began3", "a:ended3"}));
}

TEST_F(TouchTest, FixedPriorityListenersBracketTheSceneGraph) {
    auto node = box(0, 0, 100, 100);
    // All three listeners decline; a claim by an earlier one would stop the walk and hide the
    // rest.
    listen(node, "scene", false);
    auto make = [this](const std::string& name) {
        auto l = TouchListener::create();
        l->onTouchBegan = [this, name](const Touch&) {
            log.push_back(name);
            return false;
        };
        return l;
    };
    auto& d = driver.director().getEventDispatcher();
    // The positive priority is registered first, so registration order alone could not give the
    // expected result.
    d.addEventListenerWithFixedPriority(make("after"), 5);
    d.addEventListenerWithFixedPriority(make("before"), -5);
    driver.tap(10, 10);
    EXPECT_EQ(log, (std::vector<std::string>{"before", "scene:began0", "after"}));
}

TEST_F(TouchTest, ListenerRemovedByAnEarlierOneHearsNothingAndNodeDestructionUnregisters) {
    auto top = box(0, 0, 100, 100, 1);
    auto bottom = box(0, 0, 100, 100, 0);
    auto bottomListener = listen(bottom, "bottom");
    auto l = TouchListener::create();
    l->onTouchBegan = [&](const Touch&) {
        // Runs while the began is still being handed out. The callback returns false, so the touch
        // would go on to bottom if its listener were still registered.
        driver.director().getEventDispatcher().removeEventListener(bottomListener.get());
        return false;
    };
    driver.director().getEventDispatcher().addEventListenerWithSceneGraphPriority(l, top.get());
    driver.tap(10, 10);
    EXPECT_TRUE(log.empty());

    // Counted after bottomListener has gone, so the drop by one below belongs to the top node's
    // listener.
    const size_t before = driver.director().getEventDispatcher().listenerCount();
    // Detaching gives up the scene's hold and reset() the test's own, which destroys the node. The
    // registration goes with it although l is still held here.
    top->removeFromParent();
    top.reset();
    EXPECT_EQ(driver.director().getEventDispatcher().listenerCount(), before - 1);
}

TEST_F(TouchTest, NotificationNodeIsAboveTheScene) {
    // Even z = 1000 orders the box only within the scene; the notification node is asked before
    // it.
    auto sceneBox = box(0, 0, 100, 100, 1000);
    listen(sceneBox, "scene");
    auto notify = Node::create();
    notify->setContentSize(100, 100);
    driver.director().setNotificationNode(notify);
    listen(notify, "notify");
    driver.tap(10, 10);
    EXPECT_EQ(log.front(), "notify:began0");
}

TEST_F(TouchTest, KeypadListenersHearBackAndMenu) {
    std::vector<std::string> keys;
    auto node = box(0, 0, 10, 10);
    auto l = KeypadListener::create();
    l->onKeyReleased = [&](KeyCode k) {
        keys.push_back(k == KeyCode::Back ? "back" : k == KeyCode::Menu ? "menu" : "?");
    };
    driver.director().getEventDispatcher().addEventListenerWithSceneGraphPriority(l, node.get());
    driver.pressKey(KeyCode::Back);
    driver.pressKey(KeyCode::Menu);
    // The node is still alive through the local pointer, so leaving the scene is what silences the
    // last key press.
    node->removeFromParent();
    driver.pressKey(KeyCode::Back);
    EXPECT_EQ(keys, (std::vector<std::string>{"back", "menu"}));
}

class Field : public TextInputReceiver {
public:
    std::string text;
    int attached = 0, detached = 0;
    void insertText(const std::string& t) override { text += t; }
    void deleteBackward() override {
        // pop_back() on an empty string is undefined behaviour, hence the guard. It drops one
        // byte, which is one character for the ASCII text deleted here.
        if (!text.empty()) text.pop_back();
    }
    void didAttachWithIME() override { ++attached; }
    void didDetachWithIME() override { ++detached; }
};

TEST_F(TouchTest, TypedTextGoesToTheAttachedReceiverOnly) {
    auto a = std::make_shared<Field>();
    auto b = std::make_shared<Field>();
    auto& input = driver.director().getTextInput();
    // Nothing is attached yet, so this text must not turn up in either field later.
    driver.typeText("lost");
    EXPECT_TRUE(input.attach(a));
    EXPECT_FALSE(input.attach(a));
    EXPECT_TRUE(input.isKeyboardOpen());
    driver.typeText("ab");
    driver.typeText("c");
    driver.deleteBackward();
    // Attaching b takes the input over from a and notifies a, which is why a's detached count is 1
    // without an explicit detach.
    input.attach(b);
    driver.typeText("悟空");
    EXPECT_EQ(a->text, "ab");
    EXPECT_EQ(b->text, "悟空");
    EXPECT_EQ(a->detached, 1);
    input.detach(a.get());  // not attached: nothing
    EXPECT_EQ(input.current(), b);
    b.reset();  // a receiver that goes away detaches itself in effect
    EXPECT_FALSE(input.isKeyboardOpen());
    driver.typeText("x");
}

}  // namespace
}  // namespace engine
