/*
 * Checks the progress bars built around an engine ProgressTimer: plain, boss, player, VIP,
 * experience and skill. Updating a bar starts an action that needs frames to run, so a bar is
 * first shown in the scene and time is advanced before its percentage is read. The constructor
 * files frames of known sizes because the expected positions and scales are calculated from them.
 */
#include <gtest/gtest.h>

#include "platform/engine/nodes/ProgressTimer.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzProcessTimer.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "tests/legacy/ui/UiFixture.hpp"

namespace {

class KzProcessTimerTest : public UiFixture {
protected:
    KzProcessTimerTest() {
        // At 40 x 20 the centre is (20, 10), and a bar 960 long is stretched by 960 / 40 = 24.
        // Tests below rely on both.
        for (const char* name :
             {"loading_bar_bg", "loading_bar_progress", "frameui_exppress_bg", "frameui_exppress_pres_center",
              "frameui_exppress_bglr", "frameui_express_jiedian", "skill_bg", "battleui_skill_bt"})
            frame(name, 40, 20);
        // The battle and VIP bars: backgrounds larger than their progress parts.
        frame("battleui_bossstuts_bg", 400, 40);
        frame("battleui_boss_center", 350, 20);
        frame("battleui_ownerstuts_bg", 200, 60);
        frame("battleui_blood_center", 150, 10);
        frame("battleui_douqi_center", 150, 10);
        frame("frameui_press_bg", 100, 20);
        frame("frameui_press_center", 90, 14);
        frame("frameui_press_lr", 8, 20);
    }
    // The model hook is static and would otherwise carry one test's model into the next.
    ~KzProcessTimerTest() override { KzExpProcess::main_partner_model() = nullptr; }
};

TEST_F(KzProcessTimerTest, FromToUpdateEndsAtTheTarget) {
    auto bar = std::make_shared<KzProcessTimer>(KzProgressType::BAR, 100, makePoint(0, 0), makePoint(1, 0));
    show(bar);
    EXPECT_EQ(bar->proce_->getPercentage(), 100);
    EXPECT_EQ(bar->proce_->getPosition(), engine::Vec2(20, 10));
    EXPECT_FALSE(bar->button_);
    bar->update_press(40);
    driver.advance(0.05);
    EXPECT_DOUBLE_EQ(bar->proce_->getPercentage(), 40);
    // Updating to the value already shown must leave the bar at 40 and not replay the fill from
    // another start.
    bar->update_press(40);
    driver.step();
    EXPECT_DOUBLE_EQ(bar->proce_->getPercentage(), 40);
}

TEST_F(KzProcessTimerTest, BattleAndVipBarsKeepToTheirEndsAndRunFromTo) {
    auto boss = std::make_shared<KzBloodProcess>();
    auto owner = std::make_shared<KzBattleOwnerProcess>(1, 2, 3);
    auto vip = std::make_shared<KzVipProcess>(490);
    // The three bars have different types, so the vector of base pointers is spelled out for the
    // loop.
    for (const std::shared_ptr<KzNode>& bar : std::vector<std::shared_ptr<KzNode>>{boss, owner, vip})
        show(bar);
    // Positions are offsets from the centre of the background. For the boss, 400 x 40 has its
    // centre at (200, 20), so x is 200 - 176 = 24. For the player, 200 x 60 gives (100, 30), with
    // health at y 42 and energy at y 18.
    struct Row {
        const char* what;
        std::shared_ptr<engine::ProgressTimer> part;
        engine::Vec2 midpoint, anchor, position;
    } rows[] = {
        // The boss's health shrinks towards the right end of its picture ...
        {"boss health", boss->press_, {1, 0}, {0, 0.5}, {200 - 176, 20}},
        // ... the player's health and energy towards the left end.
        {"own health", owner->press_, {0, 1}, {0, 0.5}, {100 - 75, 30 + 12}},
        {"own energy", owner->douqipress_, {0, 1}, {0, 0.5}, {100 - 75, 30 - 12}},
        {"vip", vip->proce_, {0, 1}, {0, 0}, {0, 3}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_TRUE(row.part);
        EXPECT_EQ(row.part->getType(), engine::ProgressTimer::Type::BAR);
        EXPECT_EQ(row.part->getPercentage(), 100);  // they start full
        EXPECT_EQ(row.part->getMidpoint(), row.midpoint);
        // A rate of (1, 0) lets only the width follow the percentage; the height stays full.
        EXPECT_EQ(row.part->getBarChangeRate(), engine::Vec2(1, 0));
        EXPECT_EQ(row.part->getAnchorPoint(), row.anchor);
        EXPECT_EQ(row.part->getPosition(), row.position);
    }
    // The VIP bar's background carries the part and is stretched to the length asked for.
    EXPECT_EQ(vip->proce_->getParent(), vip->bg_->core_.get());
    EXPECT_DOUBLE_EQ(vip->bg_->core_->getScaleX(), 490.0 / 100);
    EXPECT_EQ(vip->top2_->get_point_position(), (LegacyPoint{490, 0}));

    boss->update_press(40);
    owner->update_press(25);
    owner->update_mp_press(60, 0.1);
    vip->update_press(10);
    // This covers the 0.1 s given for the energy and the default durations of the others.
    driver.advance(0.2);
    EXPECT_DOUBLE_EQ(boss->press_->getPercentage(), 40);
    EXPECT_DOUBLE_EQ(owner->press_->getPercentage(), 25);
    EXPECT_DOUBLE_EQ(owner->douqipress_->getPercentage(), 60);
    EXPECT_DOUBLE_EQ(vip->proce_->getPercentage(), 10);
    // An action handed to the bar runs on its progress part (the owner's: on its health).
    owner->run_action(engine::ProgressTo::create(0.05, 80));
    driver.advance(0.1);
    EXPECT_DOUBLE_EQ(owner->press_->getPercentage(), 80);
    EXPECT_DOUBLE_EQ(owner->douqipress_->getPercentage(), 60);
}

TEST_F(KzProcessTimerTest, ExpBarMarkersAndReset) {
    auto bar = std::make_shared<KzExpProcess>(960);
    show(bar);
    const auto shown = [&] {
        int n = 0;
        // The visibility is an optional bool, so it is dereferenced and added as 0 or 1.
        for (auto& m : bar->jiedian_array_) n += *m->get_is_visible();
        return n;
    };
    bar->update_press(30, 0);
    driver.step();
    bar->update_press(95, 0);
    driver.steps(2);
    EXPECT_DOUBLE_EQ(bar->proce_->getPercentage(), 95);
    // Marker i, counted from 1, shows while i < percentage / 10. At 95 that is i < 9.5, so nine
    // show; at 50 it is i < 5, so four.
    EXPECT_EQ(shown(), 9);

    bar->update_press(10, 0.5);  // a level-up wrapped the bar
    // No frame has run since the call: a target below the current value empties the bar and hides
    // the markers at once, and then the fill starts from 0.
    EXPECT_EQ(bar->proce_->getPercentage(), 0);
    EXPECT_EQ(shown(), 0);
    driver.advance(0.6);
    EXPECT_DOUBLE_EQ(bar->proce_->getPercentage(), 10);
    EXPECT_EQ(shown(), 0);  // 1 < 1.0 is false

    bar->update_press(50, 0);
    driver.steps(2);
    EXPECT_EQ(shown(), 4);
    EXPECT_TRUE(*bar->jiedian_array_[3]->get_is_visible());
    EXPECT_FALSE(*bar->jiedian_array_[4]->get_is_visible());
}

TEST_F(KzProcessTimerTest, ExpTextFollowsTheMainPartnerModel) {
    // The hook is set before the bar is built, because the text is checked without any update:
    // 1200 of 5000 is 24%.
    KzExpProcess::main_partner_model() = [] { return KzExpModel{1200, 5000}; };
    auto bar = std::make_shared<KzExpProcess>(960);
    EXPECT_EQ(bar->exp_value_->get_string(), "1200/5000(24%)");
    // A maximum of 0 gives 0% and no division by zero.
    EXPECT_EQ(KzExpProcess::exp_text({5, 0}), "5/0(0%)");
    EXPECT_DOUBLE_EQ(bar->proce_->getScaleX(), 960.0 / 40);
}

TEST_F(KzProcessTimerTest, SkillButtonIgnoresTapsDuringTheSweepButClaimsThem) {
    int casts = 0;
    auto skill = std::make_shared<KzBattleProcess>("skill_bg", [&] { ++casts; });
    skill->set_anchor_point(0.5, 0.5);
    skill->set_position(100, 100);
    show(skill);
    int below = 0;
    auto under = std::make_shared<KzLayer>();
    under->register_touch_handler([&](const std::string& phase, double, double, int) {
        below += phase == "began";
        return true;
    });
    // The z order of -1 puts this layer under the button although it is added later.
    driver.scene()->addChild(under->core_, -1);

    driver.tap(100, 100);
    EXPECT_EQ(casts, 0);
    EXPECT_EQ(below, 0);
    // Showing the button starts a sweep. After 1.1 s it is over and taps cast.
    driver.advance(1.1);
    driver.tap(100, 100);
    EXPECT_EQ(casts, 1);

    skill->set_enable(false);
    EXPECT_FALSE(skill->proce_->isVisible());
    driver.tap(100, 100);
    EXPECT_EQ(casts, 1);
    EXPECT_EQ(below, 0);
    // The button covers x 80..120 and y 90..110. This tap misses it and reaches the layer below,
    // which proves that the zero counts above came from the button claiming the touch.
    driver.tap(300, 300);
    EXPECT_EQ(below, 1);
}

}  // namespace
