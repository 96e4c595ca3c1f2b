/*
 * Checks the scene graph: child order and drawing, ownership, coordinate conversion, colour and
 * opacity, and how callbacks and actions follow a node in and out of the running scene. Tests that
 * need time to pass hang their nodes under the driver's scene and step it, then read counters
 * their callbacks have bumped. The geometry tests just build nodes and compare the answers. A last
 * group checks polygon triangulation by area, so it does not depend on which triangles are chosen.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/engine/base/Assert.hpp"
#include "platform/engine/core/ActionManager.hpp"
#include "platform/engine/core/IntervalAction.hpp"
#include "platform/engine/core/Layer.hpp"
#include "platform/engine/core/Node.hpp"
#include "platform/engine/core/Renderer.hpp"
#include "platform/engine/core/Scene.hpp"
#include "platform/engine/core/TestDriver.hpp"

namespace engine {
namespace {

// Compared with a tolerance because the points come out of floating-point transforms: a quarter
// turn, for one, has a cosine that is not exactly zero.
void expectNear(const Vec2& a, const Vec2& b) {
    EXPECT_NEAR(a.x, b.x, 1e-9);
    EXPECT_NEAR(a.y, b.y, 1e-9);
}

class NodeTest : public ::testing::Test {
protected:
    TestDriver driver;
};

// Records the draw order of named nodes.
class DrawLog : public Renderer {
public:
    std::vector<std::string> order;
};

// Writes its name to the renderer in place of drawing, so the order of a visit can be read back.
class NamedNode : public Node {
public:
    void draw(Renderer& r, const AffineTransform&) override {
        // The cast is unchecked: a tree holding these nodes may be visited with a DrawLog only.
        static_cast<DrawLog&>(r).order.push_back(getName());
    }
};

// Built with make_shared directly, since the tests need the derived type and its draw override.
std::shared_ptr<NamedNode> named(const std::string& name) {
    auto n = std::make_shared<NamedNode>();
    n->setName(name);
    return n;
}

TEST_F(NodeTest, ChildrenAreOrderedByZThenArrivalAndDrawnInThatOrder) {
    auto root = named("root");
    auto a = named("a"), b = named("b"), c = named("c"), d = named("d");
    root->addChild(a, 1);
    root->addChild(b, -1);
    root->addChild(c, 1);
    root->addChild(d, 0);
    std::vector<std::string> names;
    for (const auto& ch : root->getChildren()) names.push_back(ch->getName());
    // a and c tie at 1 and keep the order in which they were added.
    EXPECT_EQ(names, (std::vector<std::string>{"b", "d", "a", "c"}));

    root->reorderChild(a.get(), 1);  // a reorder counts as a new arrival
    DrawLog log;
    root->visit(log, AffineTransform());
    // The parent draws itself between its children: those with a negative order come before it,
    // the others after. Hence b, then root, then d, c and a.
    EXPECT_EQ(log.order, (std::vector<std::string>{"b", "root", "d", "c", "a"}));

    c->setVisible(false);
    log.order.clear();
    root->visit(log, AffineTransform());
    EXPECT_EQ(log.order, (std::vector<std::string>{"b", "root", "d", "a"}));
}

TEST_F(NodeTest, TagsNamesParentAndRemoval) {
    auto parent = Node::create();
    auto child = Node::create();
    parent->addChild(child, 3, 42);
    EXPECT_EQ(child->getParent(), parent.get());
    EXPECT_EQ(child->getLocalZOrder(), 3);
    EXPECT_EQ(parent->getChildByTag(42), child);
    EXPECT_EQ(parent->getChildByTag(Node::INVALID_TAG), nullptr);
    // A node has at most one parent. Adding it elsewhere while it still hangs under the first is
    // refused with an exception, so it has to be removed first.
    EXPECT_THROW(Node::create()->addChild(child), korin::AssertionError);
    child->removeFromParent();
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    child->removeFromParent();  // no parent: nothing
}

TEST_F(NodeTest, ParentOwnsChildrenAndParentLinkClearsWhenParentGoes) {
    auto child = Node::create();
    std::weak_ptr<Node> weakChild = child;
    {
        auto parent = Node::create();
        parent->addChild(child);
        // From here on the parent holds the only strong reference, so the weak pointer staying
        // alive proves ownership.
        child.reset();
        EXPECT_FALSE(weakChild.expired());
        // Keeps the child past its parent's end, so that its cleared link can be read. This
        // reference goes with the block, and the child with it.
        auto keep = weakChild.lock();
        parent.reset();
        EXPECT_EQ(keep->getParent(), nullptr);
    }
    EXPECT_TRUE(weakChild.expired());
}

TEST_F(NodeTest, WorldAndNodeSpaceConversions) {
    auto parent = Node::create();
    parent->setPosition(100, 50);
    parent->setScale(2);
    auto child = Node::create();
    child->setContentSize(40, 20);
    child->setAnchorPoint(Vec2(0.5, 0.5));
    child->setPosition(10, 10);
    parent->addChild(child);

    // Child's lower-left corner sits at (10 - 20, 10 - 10) in the parent, scaled by 2.
    expectNear(child->convertToWorldSpace(Vec2(0, 0)), Vec2(100 + 2 * -10, 50 + 2 * 0));
    // The AR variants measure from the anchor point, which sits at the child's position: (100 + 2
    // * 10, 50 + 2 * 10).
    expectNear(child->convertToWorldSpaceAR(Vec2(0, 0)), Vec2(120, 70));
    // The same world point measured from the lower-left corner gives the anchor's offset, half of
    // 40 x 20.
    expectNear(child->convertToNodeSpace(Vec2(120, 70)), Vec2(20, 10));
    expectNear(child->convertToNodeSpaceAR(Vec2(120, 70)), Vec2(0, 0));

    // The box is in the parent's coordinates, so the parent's scale does not enter: the width
    // stays 40 and the origin is (10 - 20, 10 - 10).
    const Rect box = child->getBoundingBox();
    EXPECT_NEAR(box.origin.x, -10, 1e-9);
    EXPECT_NEAR(box.origin.y, 0, 1e-9);
    EXPECT_NEAR(box.size.width, 40, 1e-9);

    // Rotation is clockwise: a point to the right of the pivot goes down.
    auto r = Node::create();
    r->setRotation(90);
    expectNear(r->convertToWorldSpace(Vec2(10, 0)), Vec2(0, -10));
}

TEST_F(NodeTest, IgnoreAnchorPositionsByLowerLeftCornerButStillPivotsOnAnchor) {
    auto n = Node::create();
    n->setContentSize(100, 50);
    n->setAnchorPoint(Vec2(0.5, 0.5));
    n->setIgnoreAnchorPointForPosition(true);
    n->setPosition(10, 20);
    // With the flag on, the position names the corner itself. Without it the corner would lie half
    // a size away, at (10 - 50, 20 - 25).
    expectNear(n->convertToWorldSpace(Vec2(0, 0)), Vec2(10, 20));
    n->setScale(2);
    // Scale about the centre (60, 45): the corner moves out to (60 - 100, 45 - 50).
    expectNear(n->convertToWorldSpace(Vec2(0, 0)), Vec2(-40, -5));
}

TEST_F(NodeTest, ColourPackedAndCascadedOpacity) {
    auto n = Node::create();
    // Red takes the highest of the three bytes, green the middle one and blue the lowest.
    n->setColorPacked(44 * 65536 + 255 * 256 + 16);
    EXPECT_EQ(n->getColor(), Color3(44, 255, 16));
    n->setColor(16, 32, 48);
    EXPECT_EQ(n->getColorPacked(), 16u * 65536 + 32 * 256 + 48);

    auto parent = Node::create();
    auto child = Node::create();
    parent->addChild(child);
    parent->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 255);  // no cascade by default
    parent->setCascadeOpacityEnabled(true);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    child->setOpacity(128);
    // The two opacities multiply as fractions of 255: 128 * 128 / 255 is about 64. Only the
    // displayed value changes, and the child's own stays at 128.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(child->getOpacity(), 128);

    parent->setCascadeColorEnabled(true);
    parent->setColor(Color3(255, 0, 255));
    // Colour cascades by the same rule per channel: the child's white times the parent's colour
    // gives the parent's colour, while its own stays white.
    EXPECT_EQ(child->getDisplayedColor(), Color3(255, 0, 255));
    EXPECT_EQ(child->getColor(), Color3(255, 255, 255));
}

TEST_F(NodeTest, EnterAndExitFollowTheRunningScene) {
    auto n = Node::create();
    auto grandchild = Node::create();
    n->addChild(grandchild);
    EXPECT_FALSE(n->isRunning());
    // Joining a running scene starts the whole subtree at once, including a grandchild attached
    // earlier, when nothing was running.
    driver.scene()->addChild(n);
    EXPECT_TRUE(n->isRunning());
    EXPECT_TRUE(grandchild->isRunning());
    n->removeFromParent();
    EXPECT_FALSE(grandchild->isRunning());
}

TEST_F(NodeTest, RemovalWithCleanupStopsActionsAndCallbacksOfTheSubtree) {
    auto n = Node::create();
    auto child = Node::create();
    n->addChild(child);
    driver.scene()->addChild(n);
    int ticks = 0, updates = 0;
    child->schedule([&](double) { ++ticks; });
    child->scheduleUpdate([&](double) { ++updates; });
    child->runAction(MoveBy::create(1, 10, 0));
    driver.step(0.1);
    EXPECT_EQ(ticks, 1);
    // Plain removal cleans up by default, and the clean-up goes down the tree: the callbacks and
    // the action belong to the child, though it is n that is removed.
    n->removeFromParent();
    EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
    // Put back to tell dropped from paused: paused callbacks would resume here and take both
    // counts to 2.
    driver.scene()->addChild(n);
    driver.step(0.1);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(updates, 1);
}

TEST_F(NodeTest, RemovalWithoutCleanupPausesAndReAddingResumes) {
    auto n = Node::create();
    driver.scene()->addChild(n);
    int ticks = 0;
    n->schedule([&](double) { ++ticks; });
    n->runAction(MoveBy::create(0.2, 10, 0));
    driver.step(0.1);
    // Passing false keeps the schedule and the action but halts them. The move of 10 over 0.2
    // seconds has reached 5, stays there through the detached step, and finishes after the node
    // returns.
    n->removeFromParentAndCleanup(false);
    driver.step(0.1);
    EXPECT_EQ(ticks, 1);
    EXPECT_NEAR(n->getPositionX(), 5, 1e-9);
    driver.scene()->addChild(n);
    driver.step(0.1);
    EXPECT_EQ(ticks, 2);
    EXPECT_NEAR(n->getPositionX(), 10, 1e-9);
}

TEST_F(NodeTest, UpdatesRunByPriorityAndScheduleOnceRunsOnce) {
    std::vector<int> order;
    auto a = Node::create(), b = Node::create();
    driver.scene()->addChild(a);
    driver.scene()->addChild(b);
    // a registers first but has the higher number, so b's update runs ahead of it in every frame.
    a->scheduleUpdate([&](double) { order.push_back(1); }, 10);
    b->scheduleUpdate([&](double) { order.push_back(2); }, -10);
    int once = 0;
    // With steps of 0.1, a delay of 0.15 is passed in the second step. The three steps after it
    // show that the entry is gone.
    a->scheduleOnce([&](double) { ++once; }, 0.15);
    driver.steps(2, 0.1);
    EXPECT_EQ(order, (std::vector<int>{2, 1, 2, 1}));
    EXPECT_EQ(once, 1);
    driver.steps(3, 0.1);
    EXPECT_EQ(once, 1);
    a->unscheduleUpdate();
    order.clear();
    driver.step();
    EXPECT_EQ(order, (std::vector<int>{2}));
}

TEST_F(NodeTest, DestroyedNodeLeavesNoActionsOrCallbacksBehind) {
    int ticks = 0;
    {
        // The node is out of the scene before the block ends, so its local reference no longer has
        // the scene behind it and the node dies there.
        auto n = Node::create();
        driver.scene()->addChild(n);
        n->schedule([&](double) { ++ticks; });
        n->runAction(MoveBy::create(1, 1, 1));
        n->removeFromParentAndCleanup(false);  // no clean-up: the destructor must do it
    }
    driver.step();
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(driver.director().getActionManager()->getNumberOfRunningActions(), 0u);
}

TEST_F(NodeTest, UserDataAndSceneAndLayerSizes) {
    auto n = Node::create();
    // The value is stored as std::any, and any_cast must name exactly the stored type. A bare
    // literal would be kept as a const char* and the cast to std::string would throw.
    n->setUserData(std::string("hero"));
    EXPECT_EQ(std::any_cast<std::string>(n->getUserData()), "hero");
    // Set before the layer and the scene are created, as both are expected to take their size from
    // the view.
    driver.director().getView().setDesignResolutionSize(960, 640, ResolutionPolicy::SHOW_ALL);
    auto layer = Layer::create();
    EXPECT_EQ(layer->getContentSize(), Size(960, 640));
    EXPECT_TRUE(layer->isIgnoreAnchorPointForPosition());
    EXPECT_EQ(Scene::create()->getContentSize(), Size(960, 640));
}

TEST_F(NodeTest, RemoveAllChildrenDuringTheirOwnUpdateIsSafe) {
    auto parent = Node::create();
    driver.scene()->addChild(parent);
    int runs = 0;
    for (int i = 0; i < 5; ++i) {
        auto c = Node::create();
        parent->addChild(c);
        // The first callback to run removes its own node and all four siblings in the middle of
        // the tick. The siblings' updates must then be skipped, so runs stops at 1. The loop keeps
        // no reference to the nodes, which leaves the parent as their owner.
        c->scheduleUpdate([&](double) {
            ++runs;
            parent->removeAllChildren();
        });
    }
    driver.step();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    driver.step();
    EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// The triangles of a simple polygon cover exactly its area: no triangle pokes out of a
// concave notch (their unsigned areas add up to the polygon's) and none is missing.
TEST(TriangulatePolygon, CoversConvexAndConcaveShapesExactly) {
    // Signed area, half the cross product of two edges: positive for counter-clockwise corners,
    // negative for clockwise ones.
    auto area = [](const Vec2& a, const Vec2& b, const Vec2& c) {
        return ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2;
    };
    // The expected areas can be checked by hand. The L is a 20 x 20 square less a 10 x 10 notch,
    // 300; the arrow is a triangle of 200 less a notch of 50.
    struct Case {
        const char* what;
        std::vector<Vec2> points;
        double area;
    } cases[] = {
        {"square", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 100},
        {"L, counter-clockwise", {{20, 10}, {10, 10}, {10, 20}, {0, 20}, {0, 0}, {20, 0}}, 300},
        {"L, clockwise, notch first", {{10, 10}, {20, 10}, {20, 0}, {0, 0}, {0, 20}, {10, 20}}, 300},
        {"arrow", {{0, 0}, {10, 5}, {20, 0}, {10, 20}}, 150},
        {"star", {{0, 10}, {8, 8}, {10, 0}, {12, 8}, {20, 10}, {12, 12}, {10, 20}, {8, 12}}, 80},
        {"square with a straight run", {{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}}, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto idx = triangulatePolygon(c.points);
        // Fatal on failure, because the loop below reads three indices at a time and would run off
        // the end of an incomplete triple.
        ASSERT_EQ(idx.size() % 3, 0u);
        // A simple polygon of n points splits into n - 2 triangles: six for the eight-point star.
        // A point in the middle of a straight side counts too, so that square gives three.
        EXPECT_EQ(idx.size(), (c.points.size() - 2) * 3);
        double covered = 0;
        for (size_t i = 0; i < idx.size(); i += 3)
            covered += std::abs(
                area(c.points[size_t(idx[i])], c.points[size_t(idx[i + 1])], c.points[size_t(idx[i + 2])]));
        EXPECT_NEAR(covered, c.area, 1e-9);
    }
    // Two points enclose nothing, and the answer is an empty list, not an error.
    EXPECT_TRUE(triangulatePolygon({{0, 0}, {1, 1}}).empty());
}

}  // namespace
}  // namespace engine
