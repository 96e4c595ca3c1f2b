/*
 * Checks how KzNode keeps two trees in step: its own children_ and parent links, and the engine
 * nodes held in core_. Adding, detaching and removing nodes must leave both sides in agreement,
 * with a few deliberate exceptions that have tests of their own. Most tests build small trees with
 * node() and need no scene. The touch test shows its layers in the running scene, because taps are
 * delivered there.
 */
#include <gtest/gtest.h>

#include "platform/engine/core/Node.hpp"
#include "src/legacy/Common/KzColor.hpp"
#include "src/legacy/Core/KzUpcall.hpp"
#include "src/legacy/Layer/KzLayer.hpp"
#include "src/legacy/LegacyTouch.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "tests/legacy/ui/UiFixture.hpp"

namespace {

// A node with a plain engine node of the given content size.
std::shared_ptr<KzNode> node(double w = 0, double h = 0) {
    auto n = std::make_shared<KzNode>();
    // The engine node comes first, since a KzNode without one has no content size to hold.
    n->set_core(engine::Node::create());
    n->set_content_size(w, h);
    return n;
}

class KzNodeTest : public UiFixture {};

// Removal has to reach every level, so the chain is four deep. The local shared pointers keep the
// removed nodes alive for inspection.
TEST_F(KzNodeTest, RemoveFromParentKillsTheWholeSubtree) {
    auto root = node(), child = node(), grand = node(), great = node();
    root->add_child(child);
    child->add_child(grand);
    grand->add_child(great);
    ASSERT_EQ(child->get_parent(), root);
    EXPECT_EQ(child->core_->getParent(), root->core_.get());

    struct Forgetting : KzPositionStore {
        std::vector<KzNode*> forgotten;
        void set_editor(KzNode&, const std::string&, const std::string&, std::optional<bool>,
                        std::optional<bool>) override {}
        void set_editor_group(KzNode&, const std::string&, const std::string&, int, std::optional<bool>,
                              std::optional<bool>) override {}
        void remove_node(KzNode& n) override { forgotten.push_back(&n); }
    } store;
    std::vector<KzNode*>& forgotten = store.forgotten;
    {
        // Scoped installs the store for this block only, so it is uninstalled again before the
        // checks below.
        const KzUpcall<KzPositionStore>::Scoped installed(&store);
        child->remove_from_parent();
    }

    for (auto* n : {child.get(), grand.get(), great.get()}) {
        EXPECT_TRUE(n->is_removed());
        // A removed node also lets go of its own children, at each level and not just at the top.
        EXPECT_TRUE(n->children_.empty());
    }
    EXPECT_FALSE(root->is_removed());
    EXPECT_TRUE(root->children_.empty());
    // Both links to the old parent are cut, the engine one and the KzNode one.
    EXPECT_EQ(child->core_->getParent(), nullptr);
    EXPECT_EQ(child->get_parent(), nullptr);
    // Every descendant and the node itself left the position store.
    EXPECT_EQ(forgotten.size(), 3u);

    forgotten.clear();
    child->remove_from_parent();  // a second call does nothing
    EXPECT_TRUE(forgotten.empty());
}

// A node that takes a child in its constructor, before anything owns it.
class BuiltWithChild : public KzNode {
public:
    // std::make_shared has no owner for the object until the constructor returns. No shared
    // pointer to this node exists yet that inner could be given as its parent.
    BuiltWithChild() : inner(node()) {
        set_core(engine::Node::create());
        add_child(inner);
    }
    std::shared_ptr<KzNode> inner;
};

// Its child points at it once it is owned: from its parent's add_child of it, or from its own
// next add_child; the child then leaves it through remove_from_parent.
TEST_F(KzNodeTest, AChildTakenInTheConstructorIsLinkedOnceTheNodeIsOwned) {
    // Two ways to complete the link: the node is added to a parent, or it takes another child once
    // it is owned.
    for (const bool added_to_a_parent : {true, false}) {
        auto root = node();
        auto built = std::make_shared<BuiltWithChild>();
        if (added_to_a_parent)
            root->add_child(built);
        else
            built->add_child(node());
        EXPECT_EQ(built->inner->get_parent(), built) << added_to_a_parent;
        // remove_from_parent works through the parent link. Had the link stayed empty, this call
        // would do nothing, as for a node that was never added, and inner would remain in
        // children_.
        built->inner->remove_from_parent();
        EXPECT_TRUE(built->inner->is_removed()) << added_to_a_parent;
        EXPECT_EQ(built->children_.count(built->inner.get()), 0u) << added_to_a_parent;
        EXPECT_EQ(built->inner->core_->getParent(), nullptr) << added_to_a_parent;
    }
}

// Without a parent the call returns early: the node isn't marked removed and its child stays with
// it.
TEST_F(KzNodeTest, NodeNeverAddedIgnoresRemoveFromParent) {
    auto n = node();
    n->add_child(node());
    n->remove_from_parent();
    EXPECT_FALSE(n->is_removed());
    EXPECT_EQ(n->children_.size(), 1u);
}

TEST_F(KzNodeTest, RemoveAllChildrenKeepsTheNodeAlive) {
    auto root = node(), a = node(), b = node(), grand = node();
    root->add_child(a);
    root->add_child(b);
    a->add_child(grand);
    // children_ knows nothing of this one, yet the engine count below must be 0. The engine side
    // is therefore emptied as a whole, not child by child from children_.
    root->core_->addChild(engine::Node::create());  // an engine child without a KzNode
    // This differs from remove_from_parent, which clears the parent link of the node it removes.
    root->remove_all_children();
    EXPECT_FALSE(root->is_removed());
    EXPECT_TRUE(a->is_removed());
    EXPECT_TRUE(b->is_removed());
    EXPECT_TRUE(grand->is_removed());
    EXPECT_EQ(root->core_->getChildrenCount(), 0u);
    EXPECT_TRUE(root->children_.empty());
    EXPECT_EQ(a->get_parent(), root);  // former children keep their parent link
}

TEST_F(KzNodeTest, RemoveChildDetachesWithoutKilling) {
    auto root = node(), child = node(), grand = node();
    // The 3 is the z order and the 7 the tag, as the checks below show.
    root->add_child(child, 3, 7);
    child->add_child(grand);
    EXPECT_EQ(root->get_child_by_tag(7), child->core_);
    EXPECT_EQ(child->core_->getLocalZOrder(), 3);
    // An empty tag matches no child, not even one that was added without a tag.
    EXPECT_EQ(root->get_child_by_tag(std::nullopt), nullptr);

    child->retain();
    // With false the child only leaves the tree. It isn't marked removed and keeps grand, which is
    // what allows it to be added again below.
    root->remove_child(child, false);
    EXPECT_FALSE(child->is_removed());
    EXPECT_EQ(child->get_parent(), nullptr);
    EXPECT_EQ(child->children_.size(), 1u);
    EXPECT_EQ(root->core_->getChildrenCount(), 0u);
    root->add_child(child);  // can be attached again
    child->release();
    EXPECT_EQ(child->core_->getParent(), root->core_.get());
}

TEST_F(KzNodeTest, ChildWithoutEngineNodeIsRecordedButNotRemovable) {
    auto root = node();
    // A KzSprite gets its engine node with its first picture, so this one has none. The parent
    // lists it all the same, and remove_child then passes over it: both the entry and the parent
    // link stay.
    auto bare = std::make_shared<KzSprite>();  // frame never set
    root->add_child(bare);
    EXPECT_EQ(root->children_.size(), 1u);
    root->remove_child(bare);
    EXPECT_EQ(root->children_.size(), 1u);
    EXPECT_EQ(bare->get_parent(), root);
}

TEST_F(KzNodeTest, WithoutEngineNodeAnswersNeutralValues) {
    // Scale answers 1 and points answer the origin, so callers can calculate with them unchecked.
    KzNode n;
    EXPECT_EQ(n.get_scale(), 1);
    EXPECT_EQ(n.get_scaleY(), 1);
    EXPECT_EQ(n.get_point_positionX(), 0);
    EXPECT_EQ(n.get_point_position(), (LegacyPoint{0, 0}));
    // These getters return optionals. The checks mean that there is no answer, not that the answer
    // is false or zero.
    EXPECT_FALSE(n.get_content_size());
    EXPECT_FALSE(n.get_position());
    EXPECT_FALSE(n.get_anchor_point());
    EXPECT_FALSE(n.get_is_visible());
    EXPECT_FALSE(n.get_color());
    EXPECT_FALSE(n.is_in_pos(0, 0));
    for (const LegacyPoint& p :
         {n.get_center(), n.get_top(), n.get_right_top(), n.get_left(), n.get_right_bottom()})
        EXPECT_EQ(p, (LegacyPoint{0, 0}));
    n.set_position(5, 5);  // all guarded
    n.set_visible(false);
    n.set_color(makeColor3(1, 2, 3));
    EXPECT_EQ(n.get_name(), "KzNode");
}

TEST_F(KzNodeTest, AnchorGettersFollowTheContentSize) {
    // Points are measured from the lower-left corner with y upwards: for 100 x 50 the centre is
    // (50, 25) and the top middle is (50, 50).
    auto n = node(100, 50);
    struct Row {
        LegacyPoint got, want;
    } rows[] = {
        {n->get_center(), {50, 25}}, {n->get_bottom(), {50, 0}},      {n->get_top(), {50, 50}},
        {n->get_left(), {0, 25}},    {n->get_left_top(), {0, 50}},    {n->get_left_bottom(), {0, 0}},
        {n->get_right(), {100, 25}}, {n->get_right_top(), {100, 50}}, {n->get_right_bottom(), {100, 0}},
    };
    for (const Row& r : rows) EXPECT_EQ(r.got, r.want);
    auto child = node();
    n->add_child(child);
    child->set_point_position(n->get_center());
    // The parent moves after the child was placed, and the world point follows: 10 + 50 = 60 and
    // 20 + 25 = 45.
    n->set_position(10, 20);
    auto world = child->convert_to_world_space();
    EXPECT_EQ(*world, (LegacyPoint{60, 45}));
}

TEST_F(KzNodeTest, HitTestIsStrictAndIgnoresScale) {
    auto parent = node();
    parent->set_position(150, 50);
    auto n = node(100, 50);
    // Anchored at its middle on (200, 100), the 100 x 50 box spans x 150..250 and y 75..125.
    // Points on an edge are outside: 249.9 hits, 250 doesn't.
    n->set_anchor_point(0.5, 0.5);
    n->set_position(50, 50);  // world (200, 100)
    parent->add_child(n);
    struct Row {
        double x, y;
        bool inside;
    } rows[] = {
        {200, 100, true},  {250, 100, false}, {150, 100, false},   {249.9, 124.9, true},
        {200, 125, false}, {200, 75, false},  {150.1, 75.1, true},
    };
    // The same table must hold at every scale. At 0.5 the node is drawn only from x 175 to 225,
    // yet 249.9 still hits, because the test uses the unscaled content size.
    for (double scale : {1.0, 1.25, 0.5}) {
        n->set_scale(scale);
        for (const Row& r : rows)
            EXPECT_EQ(n->is_in_pos(r.x, r.y), r.inside) << r.x << "," << r.y << " x" << scale;
    }
}

TEST_F(KzNodeTest, VisibilitySwitchesTouchOfEveryLayerBelow) {
    auto window = node(10, 10);
    auto panel = node();
    auto layer = std::make_shared<KzLayer>();
    auto deep = std::make_shared<KzLayer>();
    // The layers hang below plain nodes, and deep hangs below another layer. The switch has to
    // pass through both kinds to reach them.
    window->add_child(panel);
    panel->add_child(layer);
    layer->add_child(deep);
    layer->set_enable_touch(false);

    window->set_visible(false);
    EXPECT_FALSE(window->core_->isVisible());
    EXPECT_FALSE(layer->core_->isVisible());
    EXPECT_EQ(getLayerTouchEnabled(layer->core_.get()), false);
    EXPECT_EQ(getLayerTouchEnabled(deep->core_.get()), false);

    window->set_visible(true);  // also for the layer a caller had switched off
    EXPECT_TRUE(deep->core_->isVisible());
    EXPECT_EQ(getLayerTouchEnabled(layer->core_.get()), true);
    EXPECT_EQ(getLayerTouchEnabled(deep->core_.get()), true);
}

TEST_F(KzNodeTest, HiddenWindowLetsTouchesThroughToTheLayerBelow) {
    auto below = std::make_shared<KzLayer>();
    int below_hits = 0, window_hits = 0;
    below->register_touch_handler([&](const std::string& phase, double, double, int) {
        if (phase == "began") ++below_hits;
        return true;
    });
    auto window = std::make_shared<KzLayer>();
    auto inner = std::make_shared<KzLayer>();
    // The handler sits on a child of the window, so hiding the window must switch off the touch of
    // inner as well.
    window->add_child(inner);
    inner->register_touch_handler([&](const std::string& phase, double, double, int) {
        if (phase == "began") ++window_hits;
        return true;
    });
    show(below);
    // Shown last, the window lies on top and is offered the touch first. Its handler returns true,
    // which keeps the touch from the layer below.
    show(window);

    driver.tap(10, 10);
    EXPECT_EQ(window_hits, 1);
    EXPECT_EQ(below_hits, 0);
    window->set_visible(false);
    driver.tap(10, 10);
    EXPECT_EQ(window_hits, 1);
    EXPECT_EQ(below_hits, 1);
}

TEST_F(KzNodeTest, BuildersAddPlacedChildren) {
    frame("pic", 40, 20);
    auto root = node();
    // The arguments are frame name, position, anchor and z order, checked in turn below.
    auto sprite = root->add_sprite("pic", {5, 6}, std::make_pair(0.0, 1.0), 4);
    EXPECT_EQ(sprite->get_point_position(), (LegacyPoint{5, 6}));
    EXPECT_EQ(*sprite->get_anchor_point(), (LegacyPoint{0, 1}));
    EXPECT_EQ(sprite->core_->getLocalZOrder(), 4);
    EXPECT_EQ(sprite->get_parent(), root);

    // The last argument picks the colour by its KzColor number.
    auto label = root->add_label_ttf("hi", 18, {1, 2}, 2);
    EXPECT_EQ(label->get_string(), "hi");
    EXPECT_EQ(*label->get_color(), KzColor::create(2));

    auto button = root->add_button("plist", "pic", nullptr, 0, std::string("ok"), 20, 6, {30, 40});
    EXPECT_EQ(button->get_point_position(), (LegacyPoint{30, 40}));
    EXPECT_EQ(button->get_string(), "ok");
    // Each builder also listed its widget as a child of root, besides returning it.
    EXPECT_EQ(root->children_.size(), 3u);
}

}  // namespace
