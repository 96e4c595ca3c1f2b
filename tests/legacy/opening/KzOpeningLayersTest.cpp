// The opening slideshow and the opening story: their timed pages and steps, which taps they
// honour, and the single end callback; taps go through the engine's touch dispatch, with a
// layer beneath that counts the touches that pass.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "platform/engine/cache/SpriteFrameCache.hpp"
#include "platform/engine/core/Node.hpp"
#include "platform/engine/core/Scene.hpp"
#include "platform/engine/core/TestDriver.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Layer/KzLayer.hpp"
#include "src/legacy/Layer/KzLayerBegin.hpp"
#include "src/legacy/Layer/KzLayerStart.hpp"
#include "src/legacy/LegacyTouch.hpp"
#include "src/legacy/Misc/KzClippingNode.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzSprite.hpp"

namespace {

constexpr double DT = 0.05;

class OpeningLayersTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_winSize = {960, 640};
        g_screen_width = 960;
        g_screen_height = 640;
        g_pos_leftBottom = {0, 0};
        g_pos_center = {480, 320};
        engine::SpriteFrameCache::instance().reset();
        host = std::make_shared<KzLayer>();
        driver.scene()->addChild(host->core());
        // Beneath the layer under test: counts the touches that reach it.
        beneath = std::make_shared<KzLayer>();
        beneath->set_enable_touch(true);
        beneath->register_touch_handler(
            [this](const std::string& phase, double, double, int) {
                if (phase == PHASE_BEGAN) ++passed;
                return true;
            },
            TOUCH_LAYER_MAP);
        host->add_child(beneath, 0);
    }
    void TearDown() override {
        host->remove_from_parent();
        engine::SpriteFrameCache::instance().reset();
    }
    // Frames of DT until `seconds` have passed since the start (the clock of the test).
    void run_to(double seconds) {
        while (now + DT / 2 < seconds) {
            driver.step(DT);
            now += DT;
            on_frame();
        }
    }
    void tap() {
        driver.touchBegan(480, 320);
        driver.touchEnded(480, 320);
    }
    virtual void on_frame() {}

    engine::TestDriver driver;
    std::shared_ptr<KzLayer> host;
    std::shared_ptr<KzLayer> beneath;
    int passed = 0;
    int ends = 0;
    double now = 0;
};

class SlideshowTest : public OpeningLayersTest {
protected:
    void start() {
        show = KzLayerBegin::create([this] {
            ++ends;
            ended_at = now;
        });
        host->add_child(show, 1);
    }
    // The moment each step began, by the clock of the test.
    void on_frame() override {
        if (!started.count(show->cur_step_)) started[show->cur_step_] = now;
    }
    std::shared_ptr<KzLayerBegin> show;
    std::map<int, double> started;
    double ended_at = -1;
};

TEST_F(SlideshowTest, WithoutTapsEveryPageTurnsByItselfAndTheEndComesOnceAfter56Seconds) {
    start();
    started[1] = 0;
    run_to(60);
    // The logo page 3 s, the picture pages 12, 12, 12, 8 and 9 s.
    const std::map<int, double> expected = {{1, 0}, {2, 3}, {3, 15}, {4, 27}, {5, 39}, {6, 47}, {7, 56}};
    for (const auto& [step, at] : expected) EXPECT_NEAR(started[step], at, 0.06) << "step " << step;
    EXPECT_EQ(ends, 1);
    EXPECT_NEAR(ended_at, 56, 0.06);
    EXPECT_TRUE(show->is_removed()) << "2 s after its end the slideshow has removed itself";
}

TEST_F(SlideshowTest, APageTurnsOnATapOnlyOnceItsFirstCaptionIsUp) {
    start();
    tap();
    EXPECT_EQ(show->cur_step_, 2) << "the logo page turns at once";
    EXPECT_EQ(passed, 0) << "the turning tap is claimed";
    // Each picture page: taps before 2.6 s pass on, the first at 2.6 s turns the page.
    for (int step = 2; step <= 6; ++step) {
        const double page_start = now;
        run_to(page_start + 2.5);
        tap();
        EXPECT_EQ(show->cur_step_, step) << "too early on page " << step - 1;
        run_to(page_start + 2.6);
        const int before = passed;
        tap();
        EXPECT_EQ(passed, before) << "the turn on page " << step - 1 << " claims its tap";
        EXPECT_EQ(show->cur_step_, step + 1);
    }
    EXPECT_EQ(passed, 5) << "one early tap per picture page went through";
    EXPECT_EQ(ends, 1);
    EXPECT_NEAR(now, 13, 0.06) << "5 x 2.6 s";
    // After the end taps reach the layers beneath until the slideshow is gone.
    tap();
    EXPECT_EQ(passed, 6);
    run_to(now + 2.1);
    EXPECT_TRUE(show->is_removed());
    EXPECT_EQ(ends, 1);
}

TEST_F(SlideshowTest, ATapTurnsAwayTheCaptionAndTheBandAtOnce) {
    start();
    tap();
    run_to(3);
    ASSERT_TRUE(show->cur_text_sprite_);
    ASSERT_TRUE(show->clipnode_);
    auto caption = show->cur_text_sprite_;
    auto band = show->clipnode_;
    tap();
    EXPECT_EQ(show->cur_step_, 3);
    EXPECT_TRUE(caption->is_removed());
    EXPECT_TRUE(band->is_removed());
    EXPECT_FALSE(show->cur_text_sprite_);
    // Page 2 starts with its own wait: its caption is not up 2.2 s later.
    run_to(3 + 2.3);
    EXPECT_FALSE(show->cur_text_sprite_);
    run_to(3 + 2.45);
    EXPECT_TRUE(show->cur_text_sprite_);
}

class StoryTest : public OpeningLayersTest {
protected:
    void start() {
        story = KzLayerStart::create([this] {
            ++ends;
            ended_at = now;
        });
        host->add_child(story, 1);
    }
    std::shared_ptr<KzLayerStart> story;
    double ended_at = -1;
};

TEST_F(StoryTest, WithoutTapsTheStoryEndsAfter25Point7Seconds) {
    start();
    run_to(30);
    EXPECT_EQ(ends, 1);
    EXPECT_NEAR(ended_at, 25.7, 0.06);
    EXPECT_TRUE(story->is_removed());
}

TEST_F(StoryTest, SixTapsAfterTheBordersEndTheStoryOnceAndEveryTapPassesOn) {
    start();
    run_to(0.75);
    EXPECT_EQ(story->cur_step_, 3);
    for (int step = 4; step <= 8; ++step) {
        tap();
        EXPECT_EQ(story->cur_step_, step);
        EXPECT_EQ(story->label_right_->get_string(), KzLayerStart::captions()[static_cast<size_t>(step - 3)]);
    }
    tap();
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(story->is_removed());
    EXPECT_EQ(passed, 6) << "the story never claims a touch";
    run_to(now + 10);
    EXPECT_EQ(ends, 1) << "no timed advance runs after the end";
}

TEST_F(StoryTest, ATapDuringAStepLeavesItsPictureTransparentAndStill) {
    start();
    run_to(0.75 + 4 + 1);  // a second into step 4
    ASSERT_EQ(story->cur_step_, 4);
    auto picture = story->cur_pic_;
    tap();
    EXPECT_EQ(story->cur_step_, 5);
    const double scale = picture->get_scale();
    run_to(now + 1);
    EXPECT_FALSE(picture->is_removed());
    EXPECT_EQ(picture->core()->getOpacity(), 0);
    EXPECT_DOUBLE_EQ(picture->get_scale(), scale) << "its zoom stopped";
}

}  // namespace
