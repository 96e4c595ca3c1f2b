#include <gtest/gtest.h>

#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzProcessTimer.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "tests/legacy/ui/UiFixture.hpp"

namespace {

class KzProcessTimerTest : public UiFixture {
protected:
    KzProcessTimerTest() {
        for (const char* name :
             {"loading_bar_bg", "loading_bar_progress", "frameui_exppress_bg", "frameui_exppress_pres_center",
              "frameui_exppress_bglr", "frameui_express_jiedian", "skill_bg", "battleui_skill_bt"})
            frame(name, 40, 20);
    }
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
    bar->update_press(40);
    driver.step();
    EXPECT_DOUBLE_EQ(bar->proce_->getPercentage(), 40);
}

TEST_F(KzProcessTimerTest, ExpBarMarkersAndReset) {
    auto bar = std::make_shared<KzExpProcess>(960);
    show(bar);
    const auto shown = [&] {
        int n = 0;
        for (auto& m : bar->jiedian_array_) n += *m->get_is_visible();
        return n;
    };
    bar->update_press(30, 0);
    driver.step();
    bar->update_press(95, 0);
    driver.steps(2);
    EXPECT_DOUBLE_EQ(bar->proce_->getPercentage(), 95);
    EXPECT_EQ(shown(), 9);

    bar->update_press(10, 0.5);  // a level-up wrapped the bar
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
    KzExpProcess::main_partner_model() = [] { return KzExpModel{1200, 5000}; };
    auto bar = std::make_shared<KzExpProcess>(960);
    EXPECT_EQ(bar->exp_value_->get_string(), "1200/5000(24%)");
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
    driver.scene()->addChild(under->core_, -1);

    driver.tap(100, 100);
    EXPECT_EQ(casts, 0);
    EXPECT_EQ(below, 0);
    driver.advance(1.1);
    driver.tap(100, 100);
    EXPECT_EQ(casts, 1);

    skill->set_enable(false);
    EXPECT_FALSE(skill->proce_->isVisible());
    driver.tap(100, 100);
    EXPECT_EQ(casts, 1);
    EXPECT_EQ(below, 0);
    driver.tap(300, 300);
    EXPECT_EQ(below, 1);
}

}  // namespace
