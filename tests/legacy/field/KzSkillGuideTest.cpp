// The skill guide of the first stages: the hand on the stage's skill button until its first
// press, only while fewer than four main quests are finished; on another stage the hand has no
// target and stays until the battle's end removes it.
#include <gtest/gtest.h>

#include "src/legacy/BattleField/KzBattleFieldSteps.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Layout/UIControlEvent.hpp"
#include "src/legacy/Layout/UILayer.hpp"
#include "src/legacy/NewGuide/KzGamePadGuide.hpp"
#include "src/legacy/NewGuide/KzNewGuideController.hpp"
#include "src/legacy/Scene/KzSceneMng.hpp"
#include "tests/legacy/field/FieldFixture.hpp"

namespace {

class SkillGuideTest : public FieldFixture {
protected:
    void SetUp() override {
        FieldFixture::SetUp();
        KzSession::clear();
        KzSession::make_members({KzSceneMng::MEMBER, "KzNewGuideController"});
        put_registry_in_session();
        KzNewGuideController::install_services();
        own_ = std::make_shared<KzPlayerModel>();
        own_->level_ = 3;
        players_->set_player_owner_model(own_);
    }
    void TearDown() override {
        FieldFixture::TearDown();
        KzSession::clear();
    }
    // The stage's battle up to its first wave's guide step, passed.
    void start(int stage, int finished) {
        own_->max_finish_main_task_id_ = finished;
        make_field(stage);
        kz_scene_mng()->current_sene_ = scene;
        field->init();
        deliver(BattleData::of_stage(stage).packet());
        ASSERT_TRUE(run_until([&] { return running_step() == KzBattleFieldTask::WAVE_START; }));
    }
    std::shared_ptr<UIControl> pad(const char* name) const {
        auto gamepad = std::dynamic_pointer_cast<UILayer>(field->layout_field("gamepad"));
        return gamepad ? gamepad->field(name) : nullptr;
    }

    std::shared_ptr<KzPlayerModel> own_;
};

TEST_F(SkillGuideTest, TheHandWaitsOnTheStagesSkillButtonUntilItsFirstPress) {
    struct Case {
        int stage, finished;
        const char* skill;  // the guided button; nullptr: no guide at all
    };
    for (const auto& c : {Case{10102, 0, "skill2"}, Case{10104, 3, "skill4"}, Case{10101, 4, nullptr}}) {
        SCOPED_TRACE(c.stage);
        start(c.stage, c.finished);
        auto guide = kz_new_guide();
        auto hand = std::dynamic_pointer_cast<KzGamePadGuide>(guide->pad_guide_);
        if (!c.skill) {
            EXPECT_FALSE(hand) << "four main quests finished";
        } else {
            ASSERT_TRUE(hand);
            EXPECT_TRUE(hand->guidesprite_);
            EXPECT_FALSE(hand->guidebg_) << "the hand alone";
            EXPECT_EQ(hand->guide_pos_.x, pad(c.skill)->core_->convertToWorldSpace(engine::Vec2(0, 0)).x);
            EXPECT_TRUE(pad("skill1")->is_touch_enabled()) << "no button is switched off";
            // Another skill does not end it; the guided one does.
            pad(c.skill == std::string("skill2") ? "skill3" : "skill1")
                ->dispatch_event(UIControlEvent::CLICK);
            EXPECT_TRUE(guide->pad_guide_);
            pad(c.skill)->dispatch_event(UIControlEvent::CLICK);
            EXPECT_FALSE(guide->pad_guide_);
        }
        field->destroy();
        field.reset();
        scene->destroy();
        scene.reset();
    }
}

TEST_F(SkillGuideTest, OnAnotherStageTheHandHasNoTargetUntilTheBattleEnds) {
    start(10105, 0);
    auto guide = kz_new_guide();
    auto hand = std::dynamic_pointer_cast<KzGamePadGuide>(guide->pad_guide_);
    ASSERT_TRUE(hand);
    for (const char* skill : {"skill1", "skill2", "skill3", "skill4"})
        pad(skill)->dispatch_event(UIControlEvent::CLICK);
    EXPECT_TRUE(guide->pad_guide_);
    guide->remove_gamepad_guide();  // what the battle's end calls
    EXPECT_FALSE(guide->pad_guide_);
}

}  // namespace
