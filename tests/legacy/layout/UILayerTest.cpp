/*
 * Checks how layers place their children, find the control under a touch and pass state down the
 * tree. Layout needs a stage: a child's alignment, margins and percentages become a position on
 * its engine node once its layer hangs on one, so parents are mostly staged before children are
 * added. Touches run the other way, from the driver into the stage, which searches from the
 * top-most child down and remembers for each pointer which control it pressed. The remaining tests
 * follow ownership, draw order, context and destruction through adding and removing.
 */
#include <gtest/gtest.h>

#include "LayoutFixture.hpp"
#include "src/legacy/Layout/UIButton.hpp"
#include "src/legacy/Layout/UIControlEvent.hpp"
#include "src/legacy/Layout/UIImage.hpp"
#include "src/legacy/Layout/UILayerColor.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"

namespace {

using UILayerTest = LayoutFixture;

// The control of a record: an image when it names a texture, else a layer.
std::shared_ptr<UIControl> control_of(const char* json) {
    auto r = UIRecordRead::make(nlohmann::json::parse(json));
    // The choice matters to the expected positions: an image is placed by its centre, while the
    // layers in these tables are placed by their touch box.
    if (r->contains("texture")) return std::make_shared<UIImage>(r);
    return std::make_shared<UILayer>(r);
}

// A parent layer of the given size on a stage, so that added children are laid out.
std::shared_ptr<UILayer> staged_parent(const std::shared_ptr<UIStage>& stage, double w, double h) {
    // Anchor (0, 0) and no x or y put the parent's lower-left corner at the stage's origin, so the
    // expected child positions can be worked out from the parent's size alone.
    auto parent = std::make_shared<UILayer>(
        UIRecordRead::make({{"width", w}, {"height", h}, {"anchorX", 0}, {"anchorY", 0}}));
    stage->add_child(parent);
    return parent;
}

TEST_F(UILayerTest, AlignmentTable) {
    // Margins are measured from the parent's edge to the child's touch box. In the first case the
    // box is centred on the child, so x = 1136 - 26 - 80 = 1030 and y = 36 + 80 = 116. In the
    // left/top case the box starts at the child's origin, so y = 300 - 20 - 30 = 250. The strip
    // has a margin of -140, so y = 640 + 140 - 140 = 640, just above the parent, and 100 percent
    // makes it 1136 wide.
    struct Case {
        const char* what;
        double parent_w, parent_h;
        const char* child;  // a UILayer record unless it names a texture
        // The expected position of the child and its width after layout. The centre offsets are
        // added to the parent's middle: 400 / 2 + 5 = 205 and 300 / 2 - 5 = 145.
        double x, y, w;
    } cases[] = {
        {"right/bottom layer, centred touch box", 1136, 640,
         R"({"horizontalAlign":"right","right":26,"verticalAlign":"bottom","bottom":36,"width":160,
             "height":160,"touchOffsetX":-0.5,"touchOffsetY":-0.5})",
         1030, 116, 160},
        {"center/middle image", 350, 350,
         R"({"texture":"btn","horizontalAlign":"center","verticalAlign":"middle","width":178,"height":178})",
         175, 175, 178},
        {"full-width strip above the top edge", 1136, 640,
         R"({"percentWidth":100,"height":140,"verticalAlign":"top","top":-140,"anchorX":0,"anchorY":0})", 0,
         640, 1136},
        {"left/top with margins", 400, 300,
         R"({"horizontalAlign":"left","left":10,"verticalAlign":"top","top":20,"width":50,"height":30})", 10,
         250, 50},
        {"none keeps x and y", 400, 300, R"({"x":12,"y":34,"width":50,"height":30})", 12, 34, 50},
        {"center/middle with offsets", 400, 300,
         R"({"horizontalAlign":"center","center":5,"verticalAlign":"middle","middle":-5,"width":50,"height":30,
             "touchOffsetX":-0.5,"touchOffsetY":-0.5})",
         205, 145, 50},
    };
    for (const auto& k : cases) {
        auto stage = staged();
        auto parent = staged_parent(stage, k.parent_w, k.parent_h);
        auto child = control_of(k.child);
        parent->add_child(child);
        // Read from the engine node and not from the control, so the case fails if the layout is
        // computed but never applied.
        EXPECT_DOUBLE_EQ(child->core_->getPositionX(), k.x) << k.what;
        EXPECT_DOUBLE_EQ(child->core_->getPositionY(), k.y) << k.what;
        EXPECT_DOUBLE_EQ(child->width_, k.w) << k.what;
    }
}

// A layer whose touch box is centred on its origin lays its aligned children out on that box,
// so what it draws is where it takes touches.
TEST_F(UILayerTest, AlignedChildrenOfAnOffsetLayerStandOnItsTouchBox) {
    // The parent is 160 x 160 with offsets of -0.5, so its box runs from -80 to 80 both ways. The
    // right/top child then stands at 80 - 10 - 30 = 40 and 80 - 20 - 40 = 20, the left/bottom one
    // at -80, and the centred image at the origin.
    struct Case {
        const char* what;
        const char* child;
        double x, y;
    } cases[] = {
        {"center/middle image", R"({"texture":"btn","horizontalAlign":"center","verticalAlign":"middle"})", 0,
         0},
        {"right/top layer with margins",
         R"({"horizontalAlign":"right","right":10,"verticalAlign":"top","top":20,"width":30,"height":40})",
         40, 20},
        {"left/bottom layer", R"({"horizontalAlign":"left","verticalAlign":"bottom","width":30,"height":40})",
         -80, -80},
    };
    for (const auto& k : cases) {
        auto stage = staged();
        auto parent = std::make_shared<UILayer>(
            rec(R"({"x":500,"y":300,"width":160,"height":160,"touchOffsetX":-0.5,"touchOffsetY":-0.5})"));
        stage->add_child(parent);
        auto child = control_of(k.child);
        parent->add_child(child);
        EXPECT_DOUBLE_EQ(child->core_->getPositionX(), k.x) << k.what;
        EXPECT_DOUBLE_EQ(child->core_->getPositionY(), k.y) << k.what;
    }
}

TEST_F(UILayerTest, PercentWidthTakesBoundsBeforeResizing) {
    auto stage = staged();
    auto parent = staged_parent(stage, 1000, 100);
    auto child = std::make_shared<UILayer>(rec(R"({"percentWidth":50,"horizontalAlign":"right","right":0})"));
    parent->add_child(child);
    // The record has no width, so the first pass aligns a box of width 0: 1000 - 0 = 1000. Only
    // after that does the child get its 50 percent, 500.
    EXPECT_DOUBLE_EQ(child->get_x(), 1000);
    // The second pass sees the new width and arrives at 1000 - 500 = 500. One pass is therefore
    // not enough for a child that is both sized by percentage and aligned to the right.
    parent->validate_display();
    EXPECT_DOUBLE_EQ(child->get_x(), 500);
}

TEST_F(UILayerTest, LayoutAppliesScaleRotationAnchorOnlyOnAStage) {
    auto loose = std::make_shared<UILayer>();
    auto img =
        std::make_shared<UIImage>(rec(R"({"texture":"btn","scaleX":2,"rotation":30,"anchorX":0,"x":7})"));
    loose->add_child(img);
    // Without a stage the values stay in the control and the engine node keeps its own defaults.
    EXPECT_EQ(img->core_->getScaleX(), 1);
    EXPECT_EQ(img->core_->getPositionX(), 0);
    auto stage = staged();
    // Staging the layer must lay out the children it already has, not just those added afterwards.
    stage->add_child(loose);
    EXPECT_EQ(img->core_->getScaleX(), 2);
    EXPECT_EQ(img->core_->getRotation(), 30);
    EXPECT_EQ(img->core_->getAnchorPoint().x, 0);
    EXPECT_EQ(img->core_->getPositionX(), 7);
    EXPECT_EQ(img->get_stage(), stage);
}

TEST_F(UILayerTest, RelativeAlignsInTheScreenOnlyDirectlyBelowTheStagesChild) {
    // The height ratio is 640 / 640 = 1, so a frame 1280 wide shows more than the 1136 of the
    // design. Without that difference, aligning to the screen and to the parent would give the
    // same x and the test would prove nothing.
    driver.director().getView().setFrameSize(1280, 640);
    driver.director().getView().setDesignResolutionSize(1136, 640, engine::ResolutionPolicy::FIXED_HEIGHT);
    // The fixture refreshed the rectangle for the narrower view, so it has to be taken again after
    // the change.
    VisibleRect::refresh();
    auto stage = staged();
    const UIBounds screen = stage->get_solution_bounds();
    ASSERT_GT(screen.right - screen.left, 1136);
    // A touch offset of -1 puts the box wholly to the left of the origin, so its right edge is x
    // itself and the expected values need no width subtracted.
    const char* r = R"({"relative":true,"horizontalAlign":"right","right":0,"width":10,"touchOffsetX":-1})";
    auto parent = staged_parent(stage, 1136, 640);
    auto grandchild = std::make_shared<UILayer>(rec(r));
    parent->add_child(grandchild);
    EXPECT_DOUBLE_EQ(grandchild->get_x(), screen.right);
    auto inner = std::make_shared<UILayer>(rec(R"({"width":300,"height":100})"));
    parent->add_child(inner);
    auto deeper = std::make_shared<UILayer>(rec(r));
    inner->add_child(deeper);
    // One level further down the relative flag has no effect: the child aligns to the right edge
    // of inner, which is 300 wide.
    EXPECT_DOUBLE_EQ(deeper->get_x(), 300);
}

TEST_F(UILayerTest, HitTestPrefersTheTopMostVisibleTouchableChild) {
    auto stage = staged();
    const char* box =
        R"({"x":100,"y":100,"width":100,"height":100,"touchEnabled":true,"anchorX":0,"anchorY":0})";
    auto below = std::make_shared<UILayer>(rec(box));
    auto above = std::make_shared<UILayer>(rec(box));
    stage->add_child(below);
    stage->add_child(above);
    // Both boxes cover 100 to 200 in x and y, so only the order of adding decides, and the later
    // child wins.
    EXPECT_EQ(stage->hit(150, 150, 150, 150)->control, above);
    above->set_visible(false);
    EXPECT_EQ(stage->hit(150, 150, 150, 150)->control, below);
    EXPECT_FALSE(stage->hit(50, 50, 50, 50).has_value());

    // A group that only searches its children is never the answer itself; with
    // touchChildren off its children are hidden.
    auto group = std::make_shared<UILayer>(rec(R"({"touchChildren":true,"width":1136,"height":640})"));
    // A sprite's node space starts at its lower-left corner: offsets 0 make the box the picture.
    auto button = std::make_shared<UIButton>(rec(R"({"texture":"btn","x":500,"y":300,"width":100,"height":90,
        "touchEnabled":true})"));
    stage->add_child(group);
    group->add_child(button);
    auto h = stage->hit(510, 310, 510, 310);
    ASSERT_TRUE(h.has_value());
    EXPECT_EQ(h->control, button);
    // The button's origin is at (500, 300), its centre, and the touch is 10 to the right of it and
    // 10 above. Node space starts at the lower-left corner, which adds half the 100 x 90 size,
    // giving (60, 55).
    EXPECT_NEAR(h->x, 10 + 50, 1e-9);
    EXPECT_NEAR(h->y, 10 + 45, 1e-9);
    // The point is inside the group's 1136 x 640 area but on none of its children, so nothing is
    // found.
    EXPECT_FALSE(stage->hit(900, 600, 900, 600).has_value());
    group->set_touch_children(false);
    EXPECT_FALSE(stage->hit(510, 310, 510, 310).has_value());
}

TEST_F(UILayerTest, StageRoutesEachPointerToTheControlItPressed) {
    auto stage = staged();
    const char* r = R"({"texture":"btn","x":%d,"y":300,"width":100,"height":90,"touchEnabled":true,
        "touchOffsetX":-0.5,"touchOffsetY":-0.5})";
    char a_rec[256], b_rec[256];
    // The two records differ only in x. Centred boxes of 100 x 90 cover 150 to 250 for a and 750
    // to 850 for b, with y from 255 to 345 for both, so the controls cannot take each other's
    // touches.
    snprintf(a_rec, sizeof a_rec, r, 200);
    snprintf(b_rec, sizeof b_rec, r, 800);
    auto a = std::make_shared<UIControl>(rec(a_rec));
    // A bare UIControl has no engine node and a layer refuses a child without one, so the test
    // supplies a plain node.
    a->core_ = engine::Node::create();
    auto b = std::make_shared<UIControl>(rec(b_rec));
    b->core_ = engine::Node::create();
    stage->add_child(a);
    stage->add_child(b);
    int a_clicks = 0, b_clicks = 0, a_ended = 0;
    a->add_listener(UIControlEvent::CLICK, KzHandler([&](KzEventDispatcher*, const KzArgs&) { ++a_clicks; }));
    b->add_listener(UIControlEvent::CLICK, KzHandler([&](KzEventDispatcher*, const KzArgs&) { ++b_clicks; }));
    a->add_listener(UIControlEvent::TOUCH_ENDED,
                    KzHandler([&](KzEventDispatcher*, const KzArgs&) { ++a_ended; }));

    // Through the engine: two fingers hold two controls; a release far away ends the press
    // without a click.
    driver.touchBegan(210, 310, 1);
    driver.touchBegan(790, 290, 2);
    EXPECT_EQ(stage->get_touch_focus(1), a);
    EXPECT_EQ(stage->get_touch_focus(2), b);
    // (1000, 10) is outside both boxes. The move and the release still go to a, because the
    // pointer's focus decides and no new search is made.
    driver.touchMoved(1000, 10, 1);
    driver.touchEnded(1000, 10, 1);
    driver.touchEnded(800, 300, 2);
    EXPECT_EQ(a_ended, 1);
    EXPECT_EQ(a_clicks, 0);
    EXPECT_EQ(b_clicks, 1);
    // Each release must drop its own entry, or a later touch with the same pointer id would meet a
    // stale focus.
    EXPECT_TRUE(stage->touch_focuses_.empty());

    // A touch that hits nothing is claimed and produces no calls.
    driver.tap(10, 10, 3);
    // One ended and one click were counted before the tap, so a sum of 2 means that nothing was
    // added.
    EXPECT_EQ(a_ended + b_clicks, 2);

    // untouch ends the press at (0, 0): the origin lies in a's centred box, so it clicks.
    driver.touchBegan(200, 300, 4);
    stage->untouch();
    EXPECT_EQ(a_clicks, 1);
    EXPECT_FALSE(a->is_pressed_);
    EXPECT_TRUE(stage->touch_focuses_.empty());
}

TEST_F(UILayerTest, KzNodeChildIsHeldButNeverLaidOutAndDiesWithTheLayer) {
    auto stage = staged();
    auto layer = std::make_shared<UILayer>(rec(R"({"width":300,"height":300})"));
    auto label = std::make_shared<KzLabelTTF>("hp", "Arial", 20);
    label->set_position(40, 50);
    layer->add_child(label);
    stage->add_child(layer);
    // An explicit pass on top of the one made by staging: the label keeps the 40 it was given by
    // set_position().
    stage->validate_display();
    EXPECT_EQ(label->core_->getPositionX(), 40);
    EXPECT_EQ(label->core_->getParent(), layer->core_.get());
    // Destruction runs down the tree from the stage to the layer and on to the label, although the
    // label is not a UIControl.
    stage->destroy();
    EXPECT_TRUE(label->is_destroyed());
    EXPECT_TRUE(layer->is_destroyed());
}

TEST_F(UILayerTest, AddRemoveAndZOrder) {
    engine::LogCapture log;
    auto layer = std::make_shared<UILayer>();
    auto first = std::make_shared<UIImage>(rec(R"({"texture":"btn"})"));
    auto second = std::make_shared<UIImage>(rec(R"({"texture":"btn"})"));
    layer->add_child(first);
    layer->add_child(second, 10, 7);
    // Without an explicit z-order a child takes the layer's running count, so later children are
    // drawn above earlier ones.
    EXPECT_EQ(first->core_->getLocalZOrder(), 1);
    EXPECT_EQ(second->core_->getLocalZOrder(), 10);
    // The count also rises for a child added with its own z-order: two adds make 2, not 10.
    EXPECT_EQ(layer->order_, 2);
    // The lookup by tag gives the engine node, not the control that owns it.
    EXPECT_EQ(layer->get_child_by_tag(7), second->core_);
    layer->remove_child_by_tag(7);
    EXPECT_EQ(second->get_parent(), nullptr);
    // Removal detaches a child without destroying it, so whoever still holds it may add it
    // elsewhere.
    EXPECT_FALSE(second->is_destroyed());
    EXPECT_EQ(layer->children_.size(), 1u);

    // Moving a child to another layer takes it out of the first.
    auto other = std::make_shared<UILayer>();
    other->add_child(first);
    EXPECT_TRUE(layer->children_.empty());
    EXPECT_EQ(first->get_parent(), other);

    auto hollow = std::make_shared<UIControl>();
    layer->add_child(hollow);
    // The refusal is logged and does not throw, and the layer's list stays as it was.
    EXPECT_TRUE(log.contains("[UILayer] The child core does not exist."));
    EXPECT_TRUE(layer->children_.empty());
}

TEST_F(UILayerTest, ContextFollowsTheSubtreeAndRemovalClearsIt) {
    auto root = std::make_shared<UILayer>();
    root->set_context(std::string("field"));
    auto mid = std::make_shared<UILayer>();
    auto leaf = std::make_shared<UIImage>(rec(R"({"texture":"btn"})"));
    // The leaf is attached before mid has a context, so the value can reach it only by being
    // passed down when mid joins root.
    mid->add_child(leaf);
    root->add_child(mid);
    EXPECT_EQ(std::any_cast<std::string>(leaf->get_context()), "field");
    root->remove_all_children();
    EXPECT_FALSE(mid->get_context().has_value());
    // Clearing has to go as deep as setting did, or the leaf would keep the context of a tree it
    // has left.
    EXPECT_FALSE(leaf->get_context().has_value());
    EXPECT_EQ(mid->get_parent(), nullptr);
}

TEST_F(UILayerTest, ColourLayerTakesItsSizeOnTheLayoutPass) {
    auto stage = staged();
    auto c =
        std::make_shared<UILayerColor>(rec(R"({"color":[10,20,30],"opacity":128,"width":200,"height":50})"));
    // Three colour components leave the fourth empty; the opacity is held separately and does not
    // fill it.
    EXPECT_EQ(c->get_color(), (LegacyColor{10, 20, 30, std::nullopt}));
    EXPECT_EQ(c->get_opacity(), 128);
    stage->add_child(c);
    // The engine node's size is checked after staging, since the layout pass is what copies width
    // and height to it.
    EXPECT_EQ(c->core_->getContentSize().width, 200);
    EXPECT_EQ(c->core_->getContentSize().height, 50);
    // A record that gives only its class is rejected at construction, unlike UIImage, which falls
    // back to defaults.
    EXPECT_THROW(UILayerColor(rec(R"({"class":"UILayerColor"})")), UILayoutError);
}

}  // namespace
