// The opening battle of a new character: its data from the local tables, the gamepad guide of
// its first wave and the way into the town after a win, all without a packet to the server.
#include <gtest/gtest.h>

#include "src/legacy/Battle/KzBattleGamepadWheel.hpp"
#include "src/legacy/Battle/KzPartnerType.hpp"
#include "src/legacy/BattleField/KzBattleFieldForFirst.hpp"
#include "src/legacy/BattleField/KzBattleFieldState.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Data/prop_monster.hpp"
#include "src/legacy/Layer/KzLayerBegin.hpp"
#include "src/legacy/Layout/UIControlEvent.hpp"
#include "src/legacy/Layout/UILayer.hpp"
#include "src/legacy/Model/KzAttackerModel.hpp"
#include "src/legacy/NewGuide/KzGamePadGuide.hpp"
#include "src/legacy/NewGuide/KzNewGuideController.hpp"
#include "src/legacy/Scene/KzSceneController.hpp"
#include "src/legacy/Scene/KzSceneMng.hpp"
#include "tests/legacy/field/FieldFixture.hpp"

namespace {

// A game-server link that is never connected: every packet the battle tries to send fails
// and is counted.
class CountingSocket : public KzNetwork {
public:
    int sends = 0;

protected:
    void on_send_failure() override { ++sends; }
};

class FirstBattleTest : public FieldFixture {
protected:
    void SetUp() override {
        FieldFixture::SetUp();
        socket_ = std::make_shared<CountingSocket>();
        g_socket() = socket_;
        KzSession::clear();
        KzSession::make_members({KzSceneMng::MEMBER, "KzSceneController", "KzNewGuideController"});
        put_registry_in_session();
        KzNewGuideController::install_services();
        kz_scene_controller()->first_into_func_ = [this] { ++town_entries_; };
        auto own = std::make_shared<KzPlayerModel>();
        own->player_name_ = "玄奘";
        own->level_ = 1;
        players_->set_player_owner_model(own);
    }
    void TearDown() override {
        FieldFixture::TearDown();
        KzSession::clear();
    }
    // The opening battle of a character of job 1, started.
    void start() {
        scene = std::make_shared<KzBattleScene>(SCENE_TYPE_STAGE, FIRST_RES_ID);
        driver.director().replaceScene(std::static_pointer_cast<engine::Scene>(scene->core()));
        driver.step(0);
        kz_scene_mng()->current_sene_ = scene;
        auto bundle = std::make_shared<KzBattleBundle>();
        bundle->job = 1;
        field = std::make_shared<KzBattleFieldForFirst>(scene.get(), bundle);
        field->init();
    }
    std::shared_ptr<KzLayerBegin> slideshow() const {
        for (const auto& [raw, child] : scene->children())
            if (auto s = std::dynamic_pointer_cast<KzLayerBegin>(child)) return s;
        return nullptr;
    }
    // Turns every page of the slideshow as soon as it lets itself be turned.
    bool through_the_slideshow() {
        return run_until(
            [&] {
                if (auto s = slideshow(); s && !s->ended_) s->skip();
                return running_step() != "" && running_step() != KzBattleFieldTask::OPNEING_ANIMATION &&
                       running_step() != KzBattleFieldTask::LOAD_ASSET &&
                       running_step() != KzBattleFieldTask::LOAD_ROLE_ASSET;
            },
            60);
    }
    std::shared_ptr<UIControl> pad(const char* name) const {
        return std::dynamic_pointer_cast<UILayer>(field->layout_field("gamepad"))->field(name);
    }

    std::shared_ptr<CountingSocket> socket_;
    int town_entries_ = 0;
};

TEST_F(FirstBattleTest, TheBattleDataComesFromTheLocalTables) {
    start();
    // The data step completes at once, with nothing asked of the server.
    const auto& model = *field->model_;
    ASSERT_EQ(model.players_.size(), 1u);
    const auto& player = model.players_.front();
    EXPECT_EQ(player.player_id_, KzBattleFieldForFirst::MY_PLAYER_ID);
    ASSERT_EQ(player.models_.size(), 1u);
    const auto& own = *player.models_.front();
    EXPECT_EQ(own.get_oid(), KzBattleFieldForFirst::MY_MAIN_PARTNER_OID);
    EXPECT_EQ(own.partner_id_, KzBattleFieldForFirst::MY_MAIN_PARTNER_ID);
    EXPECT_EQ(own.get_player_id(), KzBattleFieldForFirst::MY_PLAYER_ID);
    EXPECT_EQ(own.partner_type_, PARTNER_TYPE_PLAYER);
    EXPECT_TRUE(own.is_player());
    EXPECT_EQ(own.get_team_id(), 1);
    EXPECT_EQ(own.get_sn(), 1) << "the fighter of the bundle's job";
    EXPECT_EQ(own.name_, "玄奘") << "the own character's name";
    EXPECT_EQ(own.get_level(), 1);

    // Stage 10000: one room of two waves; object ids run 1, 2, 3 ... over both waves, every
    // monster an enemy whatever its spawn row says.
    const auto& rooms = prop_scenes().get(FIRST_RES_ID).monster_list;
    ASSERT_EQ(model.monsters_.size(), 1u);
    ASSERT_EQ(model.monsters_[0].size(), 2u);
    EXPECT_EQ(model.max_room_, 1);
    EXPECT_EQ(model.current_room_, 1);
    EXPECT_EQ(model.current_wave_, 1);
    int64_t expected = 1;
    for (size_t w = 0; w < 2; ++w) {
        const auto& wave = model.monsters_[0][w];
        SCOPED_TRACE("wave " + std::to_string(w + 1));
        EXPECT_EQ(wave.max_wave_, 2);
        EXPECT_EQ(wave.mi_, static_cast<uint32_t>(rooms[0][w].group));
        const auto* group = propMonster().get(rooms[0][w].group);
        ASSERT_TRUE(group);
        ASSERT_EQ(wave.monsters_.size(), group->MonList.size());
        for (size_t i = 0; i < wave.monsters_.size(); ++i) {
            EXPECT_EQ(wave.monsters_[i]->get_oid(), expected++);
            EXPECT_EQ(wave.monsters_[i]->get_team_id(), -1);
            EXPECT_EQ(wave.monsters_[i]->get_sn(), group->MonList[i].combatant);
        }
    }
    EXPECT_GT(expected, 7) << "the second wave's ids follow the first wave's";
    EXPECT_EQ(socket_->sends, 0);
}

TEST_F(FirstBattleTest, TheFirstWaveWaitsOnThePadGuideAndAWinEntersTheTownWithNoPacket) {
    start();
    ASSERT_TRUE(run_until([&] { return running_step() == KzBattleFieldTask::OPNEING_ANIMATION; }));
    ASSERT_TRUE(slideshow()) << "the slideshow stands over the battle before the fighters come";
    EXPECT_TRUE(field->roles_.empty());
    ASSERT_TRUE(through_the_slideshow());
    ASSERT_TRUE(field->owner_role_);
    EXPECT_FALSE(field->layout_field("back_button")->is_visible());
    EXPECT_FALSE(field->layout_field("auto_fight")->is_visible());

    // The guide: only the wheel and the jump button answer until the wheel is touched.
    ASSERT_TRUE(run_until([&] { return running_step() == KzBattleFieldTask::CREATE_GUIDE; }));
    auto guide = kz_new_guide();
    auto hand = std::dynamic_pointer_cast<KzGamePadGuide>(guide->pad_guide_);
    ASSERT_TRUE(hand);
    EXPECT_TRUE(hand->guidebg_ && hand->guidesprite_);
    EXPECT_EQ(hand->get_parent().get(), scene.get());
    EXPECT_FALSE(pad("normal_attack")->is_touch_enabled());
    for (const char* skill : {"skill1", "skill2", "skill3", "skill4"})
        EXPECT_FALSE(pad(skill)->is_touch_enabled());
    driver.step(1.0);
    EXPECT_EQ(running_step(), KzBattleFieldTask::CREATE_GUIDE) << "the monsters stand still";
    // A press of the attack button before the wheel counts for nothing.
    pad("normal_attack")->dispatch_event(UIControlEvent::CLICK);
    EXPECT_TRUE(guide->pad_guide_);

    pad("wheel")->dispatch_event(KzBattleGamepadWheel::EVENT_BEGIN_CHANGE, {1, -1.0});
    EXPECT_TRUE(pad("normal_attack")->is_touch_enabled());
    EXPECT_FALSE(pad("skill1")->is_touch_enabled());
    EXPECT_EQ(hand->guide_pos_.x, pad("normal_attack")->core_->convertToWorldSpace(engine::Vec2(0, 0)).x);
    EXPECT_EQ(running_step(), KzBattleFieldTask::CREATE_GUIDE);

    pad("normal_attack")->dispatch_event(UIControlEvent::CLICK);
    EXPECT_FALSE(guide->pad_guide_);
    for (const char* skill : {"skill1", "skill2", "skill3", "skill4"})
        EXPECT_TRUE(pad(skill)->is_touch_enabled());
    EXPECT_NE(running_step(), KzBattleFieldTask::CREATE_GUIDE);

    // Later waves pass their guide step; the win goes into the town once.
    ASSERT_TRUE(run_until(
        [&] {
            if (running_step() == KzBattleFieldTask::WAVE_START) kill_monsters();
            return !field->task_flow_ && !field->end_task_flow_;
        },
        60));
    EXPECT_EQ(field->game_state_, KzBattleFieldState::WIN);
    EXPECT_EQ(town_entries_, 1);
    EXPECT_EQ(socket_->sends, 0) << "no data request, no teleport confirmation, no result";
    // The battle end's guide removal calls the kept end again: the finished step ignores it.
    guide->remove_gamepad_guide();
    EXPECT_EQ(town_entries_, 1);
}

TEST_F(FirstBattleTest, ALostOpeningBattleStillEntersTheTown) {
    start();
    ASSERT_TRUE(through_the_slideshow());
    ASSERT_TRUE(field->owner_role_);
    field->over_game();
    ASSERT_TRUE(run_until([&] { return !field->end_task_flow_; }, 30));
    EXPECT_EQ(defeat_screens(), 1u);
    EXPECT_EQ(town_entries_, 0) << "the town waits for the defeat screen";
    ASSERT_TRUE(run_until([&] { return defeat_screens() == 0; }, 30)) << "the defeat screen closes by itself";
    EXPECT_EQ(town_entries_, 1);
    EXPECT_EQ(socket_->sends, 0) << "no stage to leave on the server";
}

}  // namespace
