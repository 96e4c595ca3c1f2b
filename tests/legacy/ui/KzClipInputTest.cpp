/*
 * Covers clipping nodes and the two text inputs. Clipping nodes answer geometry and hit tests from
 * the size they were given, while the engine node does the actual clipping. The inputs are checked
 * through the engine field beneath them: whether it is attached to the keyboard, what text it
 * holds and which scene it was handed.
 */
#include <gtest/gtest.h>

#include "platform/engine/label/TextField.hpp"
#include "platform/engine/nodes/ClippingNode.hpp"
#include "src/legacy/LegacyInputField.hpp"
#include "src/legacy/Misc/KzClippingNode.hpp"
#include "src/legacy/Misc/KzCursorTextField.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/Misc/KzTextFieldTTF.hpp"
#include "tests/legacy/SceneOnScreenStandIn.hpp"
#include "tests/legacy/ui/UiFixture.hpp"

namespace {

class KzClipInputTest : public UiFixture {};

TEST_F(KzClipInputTest, ClippingNodeGeometryUsesItsOwnSize) {
    // Without a size every corner is the origin and the box is empty, so even (0, 0) is outside.
    KzClippingNode none;
    EXPECT_EQ(none.get_center(), (LegacyPoint{0, 0}));
    EXPECT_EQ(none.get_right_top(), (LegacyPoint{0, 0}));
    EXPECT_FALSE(none.is_in_pos(0, 0));

    auto clip = std::make_shared<KzClippingNode>(200, 100);
    clip->set_position(10, 20);
    // Centre and corners are in the node's own coordinates and ignore its position: 200 / 2 and
    // 100 / 2. The engine content size stays 0 x 0, so it cannot be used for this geometry.
    EXPECT_EQ(clip->get_center(), (LegacyPoint{100, 50}));
    EXPECT_EQ(clip->get_right_bottom(), (LegacyPoint{200, 0}));
    EXPECT_EQ(clip->core_->getContentSize(), engine::Size(0, 0));
    struct Row {
        // The hit test does include the position: the box runs from 10 to 210 and from 20 to 120,
        // edges excluded. So x = 11 is inside, while 10 and 210 are outside.
        double x, y;
        bool inside;
    } rows[] = {{11, 21, true}, {10, 50, false}, {209.9, 119.9, true}, {210, 50, false}, {100, 120, false}};
    for (const Row& r : rows) EXPECT_EQ(clip->is_in_pos(r.x, r.y), r.inside) << r.x << "," << r.y;

    auto& engine_clip = dynamic_cast<engine::ClippingNode&>(*clip->core_);
    // These points are relative to the node, so x = 199 is still inside the 200-wide clip and 201
    // is not.
    EXPECT_TRUE(engine_clip.isPointVisible({199, 99}));
    EXPECT_FALSE(engine_clip.isPointVisible({201, 50}));

    frame("mask", 8, 8);
    KzSprite mask;
    mask.set_sprite_from_frame_name("mask");
    KzClippingSprite sprite_clip(200, 100);
    // The second argument inverts the clip, and the mask's own engine node becomes the stencil.
    sprite_clip.set_sprite(mask, true);
    auto& sc = dynamic_cast<engine::ClippingNode&>(*sprite_clip.core_);
    EXPECT_EQ(sc.getStencil(), mask.core_);
    EXPECT_TRUE(sc.isInverted());
    EXPECT_DOUBLE_EQ(sc.getAlphaThreshold(), 0.05);
    EXPECT_EQ(sprite_clip.get_center(), (LegacyPoint{100, 50}));  // still the constructor's size
}

TEST_F(KzClipInputTest, TextFieldHitTestOpensAndClosesTheKeyboard) {
    auto field = std::make_shared<KzTextFieldTTF>(std::string("name"), makeSize(200, 40));
    field->set_anchor_point(0.5, 0.5);
    field->set_position(100, 100);
    show(field);
    // is_in_pos is more than a query: a hit attaches the field to the keyboard and a miss detaches
    // it, so each call here changes the state that the next check reads.
    EXPECT_FALSE(field->is_in_pos(500, 500));  // also when the keyboard was closed
    EXPECT_FALSE(field->field()->isAttachedWithIME());
    EXPECT_TRUE(field->is_in_pos(100, 100));
    EXPECT_TRUE(field->field()->isAttachedWithIME());
    // Typed text goes to the attached field, so this has to follow the hit above.
    driver.typeText("hero");
    EXPECT_EQ(field->get_string(), "hero");
    EXPECT_FALSE(field->is_in_pos(500, 500));
    EXPECT_FALSE(field->field()->isAttachedWithIME());
    field->set_string("");
    EXPECT_EQ(field->get_string(), "");
}

TEST_F(KzClipInputTest, CursorFieldDefaultsAndFocus) {
    auto input = std::make_shared<KzCursorTextField>(std::string("type here"), 300.0, 40.0);
    show(input);
    EXPECT_EQ(input->get_string(), "");
    EXPECT_EQ(input->text_->field().getPlaceHolder(), "type here");
    EXPECT_EQ(input->text_->field().getFontSize(), 26);
    EXPECT_EQ(*input->get_content_size(), (LegacySize{300, 40}));
    input->focus(true);
    EXPECT_TRUE(input->text_->field().isAttachedWithIME());
    // Without an argument focus closes the keyboard, just as set_string without one empties the
    // text.
    input->focus();
    EXPECT_FALSE(input->text_->field().isAttachedWithIME());
    input->set_string(std::string("abc"));
    EXPECT_EQ(input->get_string(), "abc");
    input->set_string();
    EXPECT_EQ(input->get_string(), "");

    KzCursorTextField bare;
    EXPECT_EQ(*bare.get_content_size(), (LegacySize{100, 50}));
}

TEST_F(KzClipInputTest, CursorFieldTakesTheCurrentSceneAndEachLaterOne) {
    // Each scene needs an engine node of its own, because curScene is compared by that node.
    auto make_scene = [] {
        auto scene = std::make_shared<KzNode>();
        scene->set_core(engine::Node::create());
        return scene;
    };
    auto first = make_scene(), second = make_scene();
    // Must exist before the field is built: the constructor asks for the scene on screen and hands
    // it to the text.
    SceneOnScreenStandIn on_screen([&] { return first; });
    KzCursorTextField field(std::string("name"));
    EXPECT_EQ(field.text_->curScene(), first->core_);
    field.set_cur_scene(second.get());
    EXPECT_EQ(field.text_->curScene(), second->core_);
    field.set_cur_scene(nullptr);  // no scene: the last one stays
    EXPECT_EQ(field.text_->curScene(), second->core_);

    KzUpcall<KzSceneOnScreen>::Scoped none(nullptr);  // no scene manager yet: nothing is handed over
    KzCursorTextField early;
    EXPECT_EQ(early.text_->curScene(), nullptr);
}

}  // namespace
