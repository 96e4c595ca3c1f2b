/*
 * Drives the editor bar, the handles lying over placed elements and the store that ties them
 * together, then checks that all three agree. A press of the start button switches the store, the
 * bar and the handles in one go. Focusing an element fills the bar's fields, and the bar's buttons
 * or a dragged handle write back to the element, with positions recorded in the store too. The
 * last test swaps the hand-made view for a layer manager, which gets its bar through the
 * registered KzEditorOverlay, so stores and session members have to be made and destroyed there in
 * the order written.
 */
#include <gtest/gtest.h>

#include "EditorFixture.hpp"
#include "platform/engine/label/TextField.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/Core/KzUpcall.hpp"
#include "src/legacy/Editor/KzLayerEditor.hpp"
#include "src/legacy/Editor/KzUIEditorView.hpp"
#include "src/legacy/Layer/KzLayerColor.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzTextFieldTTF.hpp"
#include "tests/legacy/SceneOnScreenStandIn.hpp"

namespace {

class KzUIEditorViewTest : public EditorFixture {
protected:
    KzUIEditorViewTest() {
        g_screen_width = 1136;
        store = make_store(true);
        view = KzUIEditorView::create();
        // Only the engine node joins the scene here. The view gets no KzNode parent, which matters
        // to the last test's count of bars.
        driver.scene()->addChild(view->core_);
    }
    // An element placed in a screen module, with its drag handle, in the scene.
    std::shared_ptr<KzNode> element(const std::string& name, double x, double y) {
        auto placed = under("KzNode");
        placed.node->set_position(x, y);
        placed.node->set_content_size(40, 40);
        driver.scene()->addChild(placed.parent->core_);
        placed.node->set_editor("skill", name);
        // The caller gets just the node, so the fixture holds the parent for the rest of the test.
        parents.push_back(placed.parent);
        return placed.node;
    }
    static std::shared_ptr<KzLayerEditor> handle_of(const std::shared_ptr<KzNode>& node) {
        // Gives null when the node has no editor layer or has one of another type, hence the
        // ASSERT before the first use.
        return std::dynamic_pointer_cast<KzLayerEditor>(node->get_editor_layer());
    }
    std::shared_ptr<KzUIEditor> store;
    std::shared_ptr<KzUIEditorView> view;
    std::vector<std::shared_ptr<KzNode>> parents;
};

TEST_F(KzUIEditorViewTest, StartTwiceReturnsBarAndHandlesToHidden) {
    auto node = element("icon", 100, 100);
    auto handle = handle_of(node);
    ASSERT_TRUE(handle);
    EXPECT_FALSE(*view->bg_->get_is_visible());
    EXPECT_EQ(view->start_btn_->get_string(), "Start");
    view->on_start();
    EXPECT_TRUE(store->is_running());
    EXPECT_TRUE(*view->bg_->get_is_visible());
    EXPECT_TRUE(*handle->get_is_visible());
    EXPECT_EQ(view->start_btn_->get_string(), "Stop");
    // The same call both starts and stops: which one happens depends on whether the store is
    // running.
    view->on_start();
    EXPECT_FALSE(store->is_running());
    EXPECT_FALSE(*view->bg_->get_is_visible());
    EXPECT_FALSE(*handle->get_is_visible());
    EXPECT_EQ(view->start_btn_->get_string(), "Start");
}

TEST_F(KzUIEditorViewTest, PositionButtonMovesTheCurrentElement) {
    view->x_field_->set_string("300");
    view->y_field_->set_string("200");
    view->on_pos();  // no current element: nothing happens
    EXPECT_EQ(store->get_cur_node(), nullptr);

    auto node = element("icon", 10, 10);
    store->focus_on(node);
    EXPECT_EQ(view->x_field_->get_string(), "10");
    // Focusing replaced the 300 and 200 typed earlier with the element's own position, so both
    // fields are filled again before the button is used.
    view->x_field_->set_string("300");
    view->y_field_->set_string("200");
    view->on_pos();
    EXPECT_EQ(node->get_point_position(), (LegacyPoint{300, 200}));
    // The move has to reach the store's record under module and name as well as the node itself.
    EXPECT_EQ(store->get_pos("skill", "icon"), (LegacyPoint{300, 200}));

    view->color_field_->set_string("9");
    view->on_color();
    EXPECT_EQ(node->color_id_, 9);
}

TEST_F(KzUIEditorViewTest, TouchingAHandleMovesTheFocusAndFillsTheBar) {
    auto first = element("a", 100, 100);
    auto second = element("b", 400, 300);
    // Handles are hidden until the start, so the taps below need this call first.
    view->on_start();
    // A handle covers its element's content box.
    driver.tap(110, 110);
    EXPECT_EQ(store->get_cur_node(), first);
    EXPECT_EQ(handle_of(first)->get_color()->g, 0);  // red
    driver.tap(410, 310);
    EXPECT_EQ(store->get_cur_node(), second);
    // The focus is exclusive: giving it to the second element must also restore the colour of the
    // first handle.
    EXPECT_EQ(handle_of(first)->get_color()->g, 255);  // green again
    EXPECT_EQ(handle_of(second)->get_color()->r, 255);
    EXPECT_EQ(view->moudle_ttf_->get_string(), "skill");
    EXPECT_EQ(view->name_ttf_->get_string(), "b");
    EXPECT_EQ(view->x_field_->get_string(), "400");
    EXPECT_EQ(view->color_field_->get_string(), "0");

    // Dragging the handle moves the element and records it.
    driver.touchBegan(410, 310);
    // The element moves by the finger's travel and does not jump to the finger: (440 - 410, 290 -
    // 310) is (30, -20), which takes (400, 300) to (430, 280).
    driver.touchMoved(440, 290);
    driver.touchEnded(440, 290);
    EXPECT_EQ(second->get_point_position(), (LegacyPoint{430, 280}));
    EXPECT_EQ(store->get_pos("skill", "b"), (LegacyPoint{430, 280}));
}

TEST_F(KzUIEditorViewTest, TouchInTheColourFieldOpensTheKeyboardAndDragsTheBar) {
    view->on_start();
    LegacyPoint p = *view->color_field_->convert_to_world_space();
    p = {p.x + 10, p.y + 10};  // inside the field's box (its edges are outside)
    ASSERT_TRUE(view->color_field_->is_in_pos(p.x, p.y));
    EXPECT_TRUE(view->on_touch_begin(p.x, p.y));
    EXPECT_TRUE(view->color_field_->field()->isAttachedWithIME());
    ASSERT_TRUE(view->move_.has_value());
    // Taken after the press and before the move, so the check below measures the drag alone.
    const LegacyPoint before = view->bg_->get_point_position();
    view->on_touch_move(p.x + 10, p.y + 5);
    // The bar's position is read only after the scene has run for 0.05 seconds.
    driver.advance(0.05);
    EXPECT_NEAR(view->bg_->get_point_position().x, before.x + 10, 1e-9);
    view->on_touch_end(p.x, p.y);
    // An empty move_ means that no drag is in progress; the press filled it and the release must
    // clear it.
    EXPECT_FALSE(view->move_.has_value());
    // A point outside the bar is not claimed.
    EXPECT_FALSE(view->on_touch_begin(-500, -500));
}

TEST_F(KzUIEditorViewTest, TheLayerManagerPutsTheBarOnTownScenesOnlyWhileAnEnabledStoreIsTheSessions) {
    auto scene = std::make_shared<KzNode>();
    // Wraps the driver's running scene in a KzNode, so that bars added by the manager show up in
    // scene->children().
    scene->core_ = driver.scene();
    SceneOnScreenStandIn on_screen([scene] { return scene; });
    // The manager is a session member, so it is made before kz_layer_mng() asks for it.
    KzSession::make_members({KzLayerMng::MEMBER});
    auto layers = kz_layer_mng();
    // Counts bars from the scene's side, independently of the manager's layer_editor_. The
    // fixture's own view joined through its engine node alone and is not counted, so the expected
    // number is 1 and not 2.
    auto bars = [&] {
        std::vector<std::shared_ptr<KzUIEditorView>> out;
        for (const auto& [raw, child] : scene->children())
            if (auto bar = std::dynamic_pointer_cast<KzUIEditorView>(child)) out.push_back(bar);
        return out;
    };
    auto own_bar = [&] { return std::dynamic_pointer_cast<KzUIEditorView>(layers->layer_editor_); };

    layers->add_layers_to_scene();
    ASSERT_TRUE(own_bar());
    EXPECT_EQ(own_bar()->get_parent(), scene);
    EXPECT_EQ(own_bar()->core_->getLocalZOrder(), 9999);
    EXPECT_EQ(own_bar()->core_->getTag(), 9999);
    EXPECT_EQ(bars().size(), 1u);
    layers->release();  // a scene change takes the bar off with the other layers
    EXPECT_TRUE(bars().empty());
    // Adding again after a release must give one bar, neither none nor a second beside a stale
    // one.
    layers->add_layers_to_scene();
    EXPECT_EQ(bars().size(), 1u);
    layers->destroy();
    EXPECT_TRUE(bars().empty());

    // The store's destroy (logout) takes the overlay away: the next town scene has no bar.
    store->destroy();
    EXPECT_FALSE(KzUpcall<KzEditorOverlay>::get());
    layers->add_layers_to_scene();
    EXPECT_FALSE(layers->layer_editor_);
    EXPECT_TRUE(bars().empty());
    layers->destroy();

    // A store made with the editor off leaves nothing behind, whatever came before it.
    make_store(true);
    ASSERT_TRUE(KzUpcall<KzEditorOverlay>::get());
    EXPECT_TRUE(KzUpcall<KzEditorOverlay>::get()->make_editor_view());
    // Making a disabled store has to clear the overlay that the enabled one registered just above.
    make_store(false);
    EXPECT_FALSE(KzUpcall<KzEditorOverlay>::get());
    layers->add_layers_to_scene();
    EXPECT_FALSE(layers->layer_editor_);
    layers->destroy();

    // An overlay outliving its store (the session table emptied) makes nothing.
    make_store(true);
    // The overlay stays registered while the session no longer holds the store, so it must look
    // the store up when asked and return null.
    KzSession::clear();
    ASSERT_TRUE(KzUpcall<KzEditorOverlay>::get());
    EXPECT_FALSE(KzUpcall<KzEditorOverlay>::get()->make_editor_view());
}

}  // namespace
