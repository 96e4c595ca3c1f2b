/*
 * Drives buttons with simulated touches and checks scale, sound, callbacks and disabled looks. A
 * touch that begins inside a button presses it and enlarges it; the release restores the scale
 * and, if it is inside an enabled button, calls the click handler. Scale changes are animated, so
 * tests let time pass with settle before they read the scale. The variants differ in hit box, in
 * overlay pictures, or in having no touch handling and being called by their owner.
 */
#include <gtest/gtest.h>

#include "platform/engine/audio/AudioEngine.hpp"
#include "platform/engine/core/Node.hpp"
#include "platform/engine/nodes/Sprite.hpp"
#include "platform/engine/shader/ShaderCache.hpp"
#include "src/legacy/Common/KzColor.hpp"
#include "src/legacy/Layer/KzLayer.hpp"
#include "src/legacy/LegacyTouch.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "tests/legacy/ui/UiFixture.hpp"

namespace {

// A 40 x 40 button centred at (100, 100), drawn in the running scene.
class KzButtonTest : public UiFixture {
protected:
    KzButtonTest() { frame("btn", 40, 40); }

    // Builds the button in a shared_ptr, centres it at (100, 100) and only then shows it. With the
    // 40 x 40 frame the picture covers 80 to 120 on both axes, which the touch points in the tests
    // rely on.
    template <class B, class... A>
    std::shared_ptr<B> place(A&&... args) {
        auto b = std::make_shared<B>(std::forward<A>(args)...);
        b->set_anchor_point(0.5, 0.5);
        b->set_position(100, 100);
        show(b);
        return b;
    }
    // Lets the 0.05 s press animations finish.
    void settle() { driver.advance(0.2); }

    int clicks = 0;
    int tips = 0;
    // The handler captures the fixture by pointer, so several buttons in one test add to the same
    // count.
    std::function<void()> click() {
        return [this] { ++clicks; };
    }
};

TEST_F(KzButtonTest, ClicksOnlyOnAReleaseInsideATouchThatBeganInside) {
    auto b = place<KzButton>("plist", "btn", click());
    driver.touchBegan(100, 100);
    settle();
    EXPECT_DOUBLE_EQ(b->get_scale(), 1.25);
    EXPECT_EQ(clicks, 0);
    driver.touchEnded(110, 110);
    settle();
    EXPECT_EQ(clicks, 1);
    EXPECT_DOUBLE_EQ(b->get_scale(), 1.0);

    // Press inside, release outside: scales back, no click.
    driver.touchBegan(100, 100);
    // No time passes between press and release here, so the release arrives before the press
    // animation has run, and the scale must still end at 1.0.
    driver.touchEnded(300, 300);
    settle();
    EXPECT_EQ(clicks, 1);
    EXPECT_DOUBLE_EQ(b->get_scale(), 1.0);

    // Begins outside, moves on: nothing.
    driver.touchBegan(300, 300);
    driver.touchMoved(100, 100);
    driver.touchEnded(100, 100);
    EXPECT_EQ(clicks, 1);

    // The edge is outside.
    driver.tap(120, 100);
    // 120 is the centre 100 plus half the width, 20, so the hit test excludes its upper bound.
    EXPECT_EQ(clicks, 1);
}

TEST_F(KzButtonTest, PressClicksTheSound) {
    auto b = place<KzButton>("plist", "btn", click());
    auto& audio = engine::AudioEngine::instance();
    // The audio engine is a shared instance that records its calls; clearing them keeps sounds
    // from earlier actions out of the search below.
    audio.clearCalls();
    driver.touchBegan(100, 100);
    bool played = false;
    for (const auto& call : audio.calls()) played |= call.find("button_press.mp3") != std::string::npos;
    EXPECT_TRUE(played);
    driver.touchEnded(100, 100);
}

TEST_F(KzButtonTest, DisabledButtonStillPressesButOnlyCallsTheTips) {
    auto b = place<KzButton>("plist", "btn", click());
    b->set_unable_tips([this] { ++tips; });
    b->set_enable(false);
    // set_enable(false) keeps the tips; only re-enabling drops them.
    b->set_unable_tips([this] { ++tips; });
    // The disabled look is a shader swap on the engine node, so the opacity and the scale are free
    // to behave as before.
    EXPECT_EQ(b->core_->getGLProgram(), engine::ShaderCache::instance().getGLProgram("gray"));

    driver.touchBegan(100, 100);
    settle();
    EXPECT_DOUBLE_EQ(b->get_scale(), 1.25);
    driver.touchEnded(300, 300);  // tips also for a release outside
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(tips, 1);
    driver.tap(100, 100);
    EXPECT_EQ(clicks, 0);
    // The tap is inside the button, and the disabled state still sends it to the tips and not to
    // the click handler.
    EXPECT_EQ(tips, 2);
}

TEST_F(KzButtonTest, ReEnablingDropsTheTipsCallback) {
    auto b = place<KzButton>("plist", "btn", click());
    // Runs both ways of switching a button off and on: set_enable changes the shader,
    // set_enable_normal changes the opacity to 50 and back to 255. The tips are set anew in each
    // pass, because re-enabling in the first pass has dropped them.
    for (bool normal : {false, true}) {
        b->set_unable_tips([this] { ++tips; });
        if (normal) {
            b->set_enable_normal(false);
            EXPECT_EQ(b->core_->getOpacity(), 50);
            b->set_enable_normal(true);
            EXPECT_EQ(b->core_->getOpacity(), 255);
        } else {
            b->set_enable(false);
            b->set_enable(true);
            EXPECT_EQ(b->core_->getGLProgram(), engine::ShaderCache::instance().getGLProgram("default"));
        }
        EXPECT_FALSE(b->unable_tips_callback_);
        EXPECT_TRUE(b->get_enable());
    }
}

TEST_F(KzButtonTest, PressFeedbackIsRelativeToTheBaseScale) {
    auto b = place<KzButton>("plist", "btn", click());
    // The press multiplies the base scale by 1.25: 0.8 x 1.25 = 1.0, and the release goes back to
    // 0.8, not to 1.0.
    b->set_scale(0.8);
    driver.touchBegan(100, 100);
    settle();
    EXPECT_DOUBLE_EQ(b->get_scale(), 1.0);
    driver.touchEnded(100, 100);
    settle();
    EXPECT_DOUBLE_EQ(b->get_scale(), 0.8);

    // A cancelled touch leaves it pressed until the next release.
    driver.touchBegan(100, 100);
    driver.touchCancelled(100, 100);
    settle();
    EXPECT_DOUBLE_EQ(b->get_scale(), 1.0);
}

TEST_F(KzButtonTest, HiddenButtonTakesNoTouches) {
    auto b = place<KzButton>("plist", "btn", click());
    b->set_visible(false);
    driver.tap(100, 100);
    EXPECT_EQ(clicks, 0);
    b->set_visible(true);
    driver.tap(100, 100);
    EXPECT_EQ(clicks, 1);
}

TEST_F(KzButtonTest, TopButtonSwallowsTheTouch) {
    // Both buttons cover the same spot; the one shown later lies on top and takes the tap, so the
    // lower handler is not called.
    auto lower = place<KzButton>("plist", "btn", click());
    int upper_clicks = 0;
    auto upper = place<KzButton>("plist", "btn", [&] { ++upper_clicks; });
    driver.tap(100, 100);
    EXPECT_EQ(upper_clicks, 1);
    EXPECT_EQ(clicks, 0);
}

TEST_F(KzButtonTest, LabelIsCentredAndHoldsABlankWithoutText) {
    auto b = place<KzButton>("plist", "btn", click());
    EXPECT_EQ(b->get_string(), " ");
    // The position is in the button's own coordinates: half of 40 on each axis, wherever the
    // button stands in the scene.
    EXPECT_EQ(b->label_->get_point_position(), (LegacyPoint{20, 20}));
    EXPECT_EQ(b->width_, 40);
    b->set_string(std::string("go"));
    EXPECT_EQ(b->get_string(), "go");
    // The trailing 8 is the colour id of the label, as the check on KzColor::create(8) shows.
    auto named = place<KzButton>("plist", "btn", click(), TOUCH_LAYER_TOP, std::string("ok"), 30, 8);
    EXPECT_EQ(*named->label_->get_color(), KzColor::create(8));
}

TEST_F(KzButtonTest, CloseButtonBoxIsTwoAndAHalfTimesThePicture) {
    // 40 x 2.5 = 100, so the box reaches 50 from the centre, from 50 to 150 on each axis with the
    // edges excluded: 149.9 is inside, 150 is not.
    auto b = place<KzCloseButton>("plist", "btn", click());
    struct Row {
        double x, y;
        bool inside;
    } rows[] = {
        {149.9, 100, true}, {150, 100, false}, {50.1, 50.1, true}, {100, 50, false}, {100, 149, true}};
    for (const Row& r : rows) EXPECT_EQ(b->is_in_pos(r.x, r.y), r.inside) << r.x << "," << r.y;
    // 145 lies beyond the picture, which ends at 120, but within the enlarged box.
    driver.tap(145, 100);
    EXPECT_EQ(clicks, 1);
}

TEST_F(KzButtonTest, InstanceOverrideOfSetSelectedReplacesThePress) {
    auto b = place<KzButton>("plist", "btn", click());
    int overridden = 0;
    // The override takes the place of the built-in press, so nothing scales the button and it
    // stays at 1.0. The click does not depend on it and still arrives on release.
    b->set_method("set_selected", [&](KzEventDispatcher*, const KzArgs&) { ++overridden; });
    driver.touchBegan(100, 100);
    settle();
    EXPECT_EQ(overridden, 1);
    EXPECT_DOUBLE_EQ(b->get_scale(), 1.0);
    driver.touchEnded(100, 100);
    EXPECT_EQ(clicks, 1);
}

TEST_F(KzButtonTest, SelectButtonClickLeavesItsOverlayAlone) {
    frame("sel", 40, 40);
    auto b = place<KzSelectButton>("plist", "btn", std::string("sel"), std::string("sel"), click());
    // The overlays are dereferenced below, so the test has to stop here if either is empty.
    ASSERT_TRUE(b->pic2_ && b->pic3_);
    EXPECT_FALSE(*b->pic2_->get_is_visible());
    EXPECT_FALSE(*b->pic3_->get_is_visible());
    EXPECT_EQ(b->label_->core_->getLocalZOrder(), SHOW_LAYER_TIPS);
    driver.tap(100, 100);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(*b->pic2_->get_is_visible());
    // Selection is shown by this call and not by a click, so the click handler has to call it if a
    // tap should select. It reveals pic2_ and leaves pic3_ hidden.
    b->set_select_status(true);
    EXPECT_TRUE(*b->pic2_->get_is_visible());
    EXPECT_FALSE(*b->pic3_->get_is_visible());
    b->set_enable(false);
    driver.tap(100, 100);
    EXPECT_EQ(clicks, 1);
}

TEST_F(KzButtonTest, SpriteButtonIsDrivenByItsList) {
    int calls = 0;
    auto b = place<KzSpriteButton>(
        "plist", "btn", [&] { ++calls; }, std::string("x"));
    driver.tap(100, 100);  // no touch handler of its own
    EXPECT_EQ(calls, 0);
    // The owner triggers the click through do_callback, whose result tells whether the handler
    // ran: true here, false once the button is disabled.
    EXPECT_TRUE(b->do_callback());
    EXPECT_EQ(calls, 1);

    b->set_scale(0.8);
    b->set_selected();
    settle();
    EXPECT_DOUBLE_EQ(b->get_scale(), 1.0);  // absolute scales

    b->set_enable(false);
    EXPECT_FALSE(b->do_callback());
    EXPECT_EQ(calls, 1);

    // With the type "core" the button adopts the given engine sprite itself, without a frame
    // lookup. An unknown type such as "jpg" leaves core_ empty, so it must be checked before use.
    auto core = engine::Sprite::createWithSpriteFrameName("btn");
    KzSpriteButton wrapped("core", core);
    EXPECT_EQ(wrapped.core_, core);
    KzSpriteButton unknown("jpg", "btn");
    EXPECT_FALSE(unknown.core_);
}

}  // namespace
