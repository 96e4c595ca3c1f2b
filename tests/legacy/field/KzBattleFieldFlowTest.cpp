#include <gtest/gtest.h>

#include <algorithm>

#include "platform/engine/base/Log.hpp"
#include "src/legacy/AI/KzAI.hpp"
#include "src/legacy/Battle/KzBattleAnimationMng.hpp"
#include "src/legacy/Battle/KzBattleGamepad.hpp"
#include "src/legacy/Battle/KzBattleMap.hpp"
#include "src/legacy/Battle/KzBattlePlayer.hpp"
#include "src/legacy/Battle/KzBattleRole.hpp"
#include "src/legacy/Battle/KzBattleSender.hpp"
#include "src/legacy/Battle/KzBattleTimer.hpp"
#include "src/legacy/Battle/KzCountDownLayer.hpp"
#include "src/legacy/BattleField/KzBattleFieldDrama.hpp"
#include "src/legacy/BattleField/KzBattleFieldEvent.hpp"
#include "src/legacy/BattleField/KzBattleFieldForPass.hpp"
#include "src/legacy/BattleField/KzBattleFieldState.hpp"
#include "src/legacy/BattleField/KzBattleFieldSteps.hpp"
#include "src/legacy/Core/KzAssetMng.hpp"
#include "src/legacy/Layout/UIBatch.hpp"
#include "src/legacy/Layout/UICheckBox.hpp"
#include "src/legacy/Layout/UILabel.hpp"
#include "src/legacy/Layout/UIStage.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Model/KzAttackerModel.hpp"
#include "src/legacy/Scene/KzExiter.hpp"
#include "tests/legacy/field/FieldFixture.hpp"

namespace {

using Names = std::vector<std::string>;

// Stage 10104: two rooms of two waves.
constexpr int TWO_ROOMS = 10104;

class FieldFlowTest : public FieldFixture {
protected:
    std::vector<std::shared_ptr<KzAttackerModel>> models;
    // A drama record for the stage's room and wave: one line of the own character, then the end
    // marker `seconds` later.
    void patch_drama(int scene_id, int room, int wave, const char* list, double seconds = 0.2) {
        patch("prop_dramas", [&](nlohmann::json& doc) {
            nlohmann::json& rec = doc[std::to_string(KzPropDramas::key(scene_id, room, wave))];
            rec["begins"] = nlohmann::json::array();
            rec["ends"] = nlohmann::json::array();
            rec["subtitles"] = nlohmann::json::array();
            rec[list] = {{{"type", "Say"}, {"timestamp", 0}, {"targets", {0}}, {"content", "看棒！"}},
                         {{"type", "None"}, {"timestamp", seconds}}};
        });
    }
    // Plays the battle: kills each wave's monsters once they fight and walks through every
    // room's exit as the stage-pass mode does, until the field has settled or `seconds` passed.
    bool play_to_the_end(double seconds = 120) {
        return run_until(
            [&] {
                const std::string step = running_step();
                if (step == KzBattleFieldTask::WAVE_START) kill_monsters();
                if (step == KzBattleFieldTask::ROOM_END && field->stage_exiter_)
                    field->task_flow_->running_task_->complete();
                return !field->task_flow_ && !field->end_task_flow_;
            },
            seconds);
    }
};

TEST_F(FieldFlowTest, TwoRoomsOfTwoWavesWithADramaRunTheirStepsInOrder) {
    patch_drama(TWO_ROOMS, 1, 1, "begins");
    make_field(TWO_ROOMS);
    open_log();
    field->init();
    deliver(BattleData::of_stage(TWO_ROOMS).packet());
    ASSERT_TRUE(play_to_the_end());
    EXPECT_EQ(field->game_state_, KzBattleFieldState::WIN);

    const Names wave1 = {"wave_task",    "create_monster", "drama_at_begin",   "drama_timeline",
                         "drama_say",    "count_down",     "send_ready",       "remove_count_dwon",
                         "create_guide", "start_ai",       "unshield_control", "resume_ai",
                         "wave_start",   "wave_end"};
    const Names later_wave = {"wave_task", "create_monster",   "send_ready", "create_guide",
                              "start_ai",  "unshield_control", "wave_start", "wave_end"};
    const Names first_wave_of_room = {"wave_task",    "create_monster", "send_ready",
                                      "create_guide", "start_ai",       "unshield_control",
                                      "resume_ai",    "wave_start",     "wave_end"};
    Names expected = {"request_data",   "load_asset",      "load_role_asset", "create_layout",
                      "shield_control", "create_player",   "battle_task",     "room_task",
                      "shield_control", "load_role_asset", "room_start"};
    auto add = [&](const Names& n) { expected.insert(expected.end(), n.begin(), n.end()); };
    add(wave1);
    add(later_wave);
    add({"room_end", "pause_ai", "room_task", "shield_control", "load_role_asset", "room_start"});
    add(first_wave_of_room);
    add(later_wave);
    add({"room_end", "pause_ai"});
    add({"battle_end", "play_end_effect", "end_effect", "shield_control", "drama_at_end",
         "unshield_control"});
    EXPECT_EQ(started_steps(), expected);
}

TEST_F(FieldFlowTest, ADramaOnALaterWaveShieldsAndPausesAroundIt) {
    patch_drama(TWO_ROOMS, 1, 2, "begins");
    make_field(TWO_ROOMS);
    open_log();
    field->init();
    deliver(BattleData::of_stage(TWO_ROOMS).packet());
    ASSERT_TRUE(play_to_the_end());
    const Names steps = started_steps();
    const Names around = {"wave_task",      "create_monster", "shield_control", "pause_ai",
                          "drama_at_begin", "drama_timeline", "drama_say",      "unshield_control",
                          "resume_ai",      "send_ready"};
    EXPECT_NE(std::search(steps.begin(), steps.end(), around.begin(), around.end()), steps.end());
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "count_down"), 1) << "the count-down belongs to wave 1";
}

// A mode or rule that removes the drama step removes every drama step of the wave.
TEST_F(FieldFlowTest, WithoutTheDramaStepAWaveWithADramaRecordPlaysNone) {
    patch_drama(TWO_ROOMS, 1, 2, "begins");
    make_field(TWO_ROOMS);
    field->task_classes_.erase(KzBattleFieldTask::DRAMA_AT_BEGIN);
    field->task_classes_.erase(KzBattleFieldTask::COUNT_DOWN);
    field->task_classes_.erase(KzBattleFieldTask::REMOVE_COUNT_DOWN);
    open_log();
    field->init();
    deliver(BattleData::of_stage(TWO_ROOMS).packet());
    ASSERT_TRUE(play_to_the_end());
    const Names steps = started_steps();
    for (const char* gone : {"drama_at_begin", "drama_timeline", "count_down", "remove_count_dwon"})
        EXPECT_EQ(std::count(steps.begin(), steps.end(), gone), 0) << gone;
    // pause_ai only at the two room ends: none around the dropped drama.
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "pause_ai"), 2);
}

// The time-out skips the slowed end effect but still plays the closing drama of the current room
// and wave; a win plays the effect at a fifth of the battle speed.
class EndFlowTest : public FieldFlowTest, public ::testing::WithParamInterface<bool> {};

TEST_P(EndFlowTest, ATimeOutSkipsTheEndEffectButNotTheClosingDrama) {
    const bool time_out = GetParam();
    patch_drama(10101, 1, 1, "ends", 0.3);
    make_field(10101);
    open_log();
    field->init();
    deliver(BattleData::of_stage(10101).packet());
    ASSERT_TRUE(run_until([&] { return running_step() == KzBattleFieldTask::WAVE_START; }));
    if (time_out) {
        field->over_time();
        EXPECT_EQ(field->battle_scheduler_->getTimeScale(), 1);
    } else {
        field->win_game();
        EXPECT_EQ(field->battle_scheduler_->getTimeScale(), 0.2) << "the end effect slows the battle";
        EXPECT_FALSE(field->layout_field("gamepad")->is_visible());
    }
    ASSERT_TRUE(run_until([&] { return !field->end_task_flow_; }, 10));
    EXPECT_EQ(field->battle_scheduler_->getTimeScale(), 1);
    const Names steps = started_steps();
    Names expected = {"battle_end",     "play_end_effect", "shield_control",  "drama_at_end",
                      "drama_timeline", "drama_say",       "unshield_control"};
    if (!time_out) expected.insert(expected.begin() + 2, "end_effect");
    ASSERT_GE(steps.size(), expected.size());
    EXPECT_EQ(Names(steps.end() - static_cast<long>(expected.size()), steps.end()), expected);
}

INSTANTIATE_TEST_SUITE_P(TimeOutOrWin, EndFlowTest, ::testing::Bool());

TEST_F(FieldFlowTest, HitsDuringADramaShowTheirNumbersButSendNothing) {
    struct Recording : KzBattleSender {
        using KzBattleSender::KzBattleSender;
        void send_command(const std::string& text) override { sent.push_back(text); }
        std::vector<std::string> sent;
    };
    make_field(10101);
    field->init();
    deliver(BattleData::of_stage(10101).packet());
    ASSERT_TRUE(run_until([&] { return running_step() == KzBattleFieldTask::WAVE_START; }));
    auto recording = std::make_unique<Recording>(field.get());
    auto* sent = &recording->sent;
    field->sender_ = std::move(recording);
    auto monster =
        std::find_if(field->roles_.begin(), field->roles_.end(), [](auto& r) { return r->is_monster(); });
    ASSERT_NE(monster, field->roles_.end());
    const auto owner = field->owner_role_;
    ASSERT_TRUE(owner);
    field->playing_drama_ = true;
    field->send_hp(*owner, **monster, 40);
    EXPECT_TRUE(sent->empty());
    field->playing_drama_ = false;
    field->send_hp(*owner, **monster, 40);
    EXPECT_EQ(sent->size(), 1u);
    // A monster's hit on the own character is reported by the client that drives it too.
    field->send_hp(**monster, *owner, 40);
    EXPECT_EQ(sent->size(), 2u);
}

// Sides are counted from the own character's team: a duelist on team -1 wins the wave when the
// other falls, and loses only when its own side has no main fighter left.
TEST_F(FieldFlowTest, TheEndIsDecidedFromTheOwnSide) {
    make_field(10101);
    auto fighter = [&](int64_t oid, int team) {
        auto m = std::make_shared<KzAttackerModel>(field.get(), field->tables_);
        m->set_oid(oid);
        m->kid_ = 1;
        m->team_id_ = team;
        m->hp_ = m->max_hp_ = 100;
        m->set_type(0);
        models.push_back(m);
        auto role = KzBattleRole::create(oid, m.get());
        field->add_role(role);
        return role;
    };
    auto me = fighter(1, -1);
    field->set_owner(me);
    int64_t next_oid = 2;
    for (const bool own_falls : {false, true}) {
        SCOPED_TRACE(own_falls ? "own falls" : "other falls");
        auto other = fighter(next_oid++, 1);
        field->task_flow_ =
            field->create_task_flow(KzBattleField::descriptors({KzBattleFieldTask::WAVE_START}));
        bool wave_done = false;
        field->task_flow_->add_listener(
            KzTaskEvent::COMPLETE, KzHandler([&](KzEventDispatcher*, const KzArgs&) { wave_done = true; }));
        field->task_flow_->start();
        auto& falling = own_falls ? me : other;
        falling->model_->set_hp(0);
        falling->did_dead();
        field->check_end(std::static_pointer_cast<KzBattleRoleRef>(falling));
        EXPECT_EQ(wave_done, !own_falls);
        EXPECT_EQ(field->game_state_ == KzBattleFieldState::LOSE, own_falls);
    }
}

// Room 1 ends with the exit on the floor and the model in room 2; walking through moves the own
// character to room 2's entry and plays room 2 from its own data.
TEST_F(FieldFlowTest, TheRoomEndOfAnEarlierRoomOpensTheWayToTheNext) {
    frame("act_exit_0000", 120, 160);  // the portal's picture
    make_field(TWO_ROOMS);
    field->init();
    deliver(BattleData::of_stage(TWO_ROOMS).packet());
    ASSERT_TRUE(run_until([&] {
        if (running_step() == KzBattleFieldTask::WAVE_START) kill_monsters();
        return running_step() == KzBattleFieldTask::ROOM_END;
    }));
    ASSERT_TRUE(field->stage_exiter_);
    EXPECT_EQ(field->model_->current_room_, 2);
    EXPECT_EQ(field->model_->current_wave_, 1);
    auto map = field->get_map();
    EXPECT_TRUE(map->is_showing_tips_);
    EXPECT_EQ(field->stage_exiter_->core()->getParent(), map->field_as<UILayer>("bottom_layer")->core_.get());

    field->owner_role_->set_position(1500, 100);
    int room_ends = 0;
    field->add_listener(KzBattleFieldEvent::ROOM_END,
                        KzHandler([&](KzEventDispatcher*, const KzArgs&) { ++room_ends; }));
    field->task_flow_->running_task_->complete();
    EXPECT_EQ(room_ends, 1);
    EXPECT_FALSE(field->stage_exiter_);
    const auto [x, z] = field->get_born_pos();
    EXPECT_DOUBLE_EQ(field->owner_role_->get_x(), x);
    EXPECT_DOUBLE_EQ(field->owner_role_->get_z(), z);
    // Room 2's monsters are its own, and the game is not started a second time.
    ASSERT_TRUE(run_until([&] { return running_step() == KzBattleFieldTask::WAVE_START; }));
    for (const auto& role : field->roles_) {
        if (role->is_monster() && !role->is_dead()) {
            EXPECT_GE(*role->get_oid(), 104) << "room 2's fighters";
        }
    }
}

// On a stage field, the own fighter stepping onto the cleared room's exit walks out: the cover
// fades to black, touches stop, and 1.2 s later the next room begins.
TEST_F(FieldFlowTest, AFighterOnTheExitWalksOutIntoTheNextRoom) {
    frame("act_exit_0000", 120, 160);  // the portal's picture
    make_field(TWO_ROOMS);
    auto pass = std::make_shared<KzBattleFieldForPass>(scene.get(), nullptr);
    field->destroy();
    field = pass;
    field->init();
    deliver(BattleData::of_stage(TWO_ROOMS).packet());
    EXPECT_EQ(pass->walk_out(), std::nullopt) << "no exit before the room is cleared";
    ASSERT_TRUE(run_until([&] {
        if (running_step() == KzBattleFieldTask::WAVE_START) kill_monsters();
        return running_step() == KzBattleFieldTask::ROOM_END;
    }));
    ASSERT_TRUE(field->stage_exiter_);
    EXPECT_EQ(pass->walk_out(), false) << "the own fighter stands elsewhere";
    EXPECT_FALSE(field->pass_standing_);

    // The battle map asks every battle frame.
    field->owner_role_->set_position(field->stage_exiter_->x_, field->stage_exiter_->z_);
    ASSERT_TRUE(run_until([&] { return field->pass_standing_; }, 1));
    EXPECT_EQ(pass->walk_out(), std::nullopt) << "a walk-out under way";
    EXPECT_FALSE(field->layout_->get_touch_children());
    run_until([] { return false; }, KzBattleFieldForPass::WALK_OUT_FADE - 0.2);
    EXPECT_EQ(running_step(), KzBattleFieldTask::ROOM_END) << "still fading";
    EXPECT_GT(field->layout_field("cover")->core_->getOpacity(), 150);
    ASSERT_TRUE(run_until([&] { return running_step() != KzBattleFieldTask::ROOM_END; }, 1));
    EXPECT_FALSE(field->stage_exiter_);
    EXPECT_FALSE(field->pass_standing_);
    EXPECT_TRUE(field->layout_->get_touch_children());
    ASSERT_TRUE(run_until([&] { return running_step() == KzBattleFieldTask::WAVE_START; }));
    EXPECT_EQ(field->model_->current_room_, 2);
}

// Under auto-fight nobody steers: the own fighter's AI walks it to the cleared room's exit
// and out through it into the next room.
TEST_F(FieldFlowTest, UnderAutoFightTheOwnFighterWalksOutThroughTheClearedRoomsExit) {
    frame("act_exit_0000", 120, 160);
    make_field(TWO_ROOMS);
    auto pass = std::make_shared<KzBattleFieldForPass>(scene.get(), nullptr);
    field->destroy();
    field = pass;
    field->init();
    deliver(BattleData::of_stage(TWO_ROOMS).packet());
    ASSERT_TRUE(run_until([&] { return running_step() == KzBattleFieldTask::WAVE_START; }));
    auto box = std::dynamic_pointer_cast<UICheckBox>(field->layout_field("auto_fight"));
    ASSERT_TRUE(box);
    box->on_click(nullptr, {});
    ASSERT_TRUE(run_until([&] {
        if (running_step() == KzBattleFieldTask::WAVE_START) kill_monsters();
        return running_step() == KzBattleFieldTask::ROOM_END && field->stage_exiter_;
    }));
    const auto exit = field->get_stage_exiter_pos();
    ASSERT_TRUE(exit);
    EXPECT_EQ(*exit, std::make_pair(field->stage_exiter_->x_, field->stage_exiter_->z_));
    EXPECT_FALSE(field->is_in_stage_exiter(*field->owner_role_));
    ASSERT_TRUE(run_until([&] { return field->pass_standing_; }, 30)) << "the walk to the exit";
    ASSERT_TRUE(run_until([&] { return field->model_->current_room_ == 2; }, 5));
}

TEST_F(FieldFlowTest, MonstersComeOneEveryThreeFramesProtectedUntilTheirAIStarts) {
    make_field(10101);
    field->init();
    std::vector<int> frames_at;
    int frame_no = 0;
    field->add_listener(KzBattleFieldEvent::ON_CREATE_MONSTER,
                        KzHandler([&](KzEventDispatcher*, const KzArgs& v) {
                            frames_at.push_back(frame_no);
                            auto role = kz_arg<std::shared_ptr<KzBattleRole>>(v, 0);
                            ASSERT_TRUE(role && *role);
                            EXPECT_TRUE((*role)->is_protected());
                        }));
    deliver(BattleData::of_stage(10101, 3).packet());
    ASSERT_TRUE(run_until([&] {
        ++frame_no;
        return running_step() == KzBattleFieldTask::CREATE_MONSTER || !frames_at.empty();
    }));
    ASSERT_TRUE(run_until([&] {
        ++frame_no;
        return frames_at.size() == 3;
    }));
    EXPECT_EQ(frames_at[1] - frames_at[0], 3);
    EXPECT_EQ(frames_at[2] - frames_at[1], 3);
    ASSERT_TRUE(run_until([&] { return running_step() == KzBattleFieldTask::WAVE_START; }));
    // Their born effect has faded them in (the fade runs in battle time, a second long).
    run_until([] { return false; }, 1.2);
    for (const auto& role : field->roles_) {
        if (role->is_monster()) {
            EXPECT_FALSE(role->is_protected());
            EXPECT_TRUE(role->get_ai() && role->get_ai()->is_running());
            ASSERT_TRUE(role->normal_player_);
            EXPECT_EQ(role->normal_player_->core()->getOpacity(), 255);
        }
    }
}

TEST_F(FieldFlowTest, TheScreenIsBuiltFromTheLayoutAndTheStage) {
    make_field(TWO_ROOMS);
    field->init();
    deliver(BattleData::of_stage(TWO_ROOMS).packet());
    ASSERT_TRUE(run_until([&] { return running_step() == KzBattleFieldTask::WAVE_START; }));
    for (const char* hidden : {"enemy", "drama", "auto_fight_layer", "friend1", "friend2"})
        EXPECT_FALSE(field->layout_field(hidden)->is_visible()) << hidden;
    EXPECT_FALSE(field->loading_) << "the loading view closes with the layout";
    auto map = field->get_map();
    const KzSceneRecord& rec = prop_scenes().get(TWO_ROOMS);
    EXPECT_DOUBLE_EQ(map->get_width(), (*rec.range + 1) * 40.0);
    EXPECT_EQ(field->hurt_labels_.size(), 50u);
    EXPECT_EQ(field->hurt_critical_labels_.size(), 50u);
    // The own panel: the portrait and the level of the own fighter.
    auto level = field->layout_field("my")->field_as<UILabel>("level");
    EXPECT_EQ(level->get_string(), "10级");
    ASSERT_TRUE(field->owner_role_);
    EXPECT_EQ(map->focus_, field->owner_role_);
    EXPECT_EQ(field->gamepad_->get_owner(), field->owner_role_);
    // A stage without a time limit never shows its clock.
    EXPECT_EQ(field->get_timer()->remain_, 0);
    EXPECT_FALSE(field->get_timer()->is_visible());
}

// Every fighter on the floor, the own one and the monsters, has its shadow on the map's shadow
// layer: the batch of the frame texture that the shadow pictures come from.
TEST_F(FieldFlowTest, EveryFightersShadowHangsOnTheMapsShadowLayer) {
    make_field(TWO_ROOMS);
    field->init();
    deliver(BattleData::of_stage(TWO_ROOMS).packet());
    ASSERT_TRUE(run_until([&] { return running_step() == KzBattleFieldTask::WAVE_START; }));
    auto shadows = field->get_map()->field_as<UIBatch>("shadow_layer");
    ASSERT_TRUE(shadows && shadows->core_) << "the battle map has no shadow layer";
    size_t monsters = 0;
    for (const auto& role : field->roles_) {
        ASSERT_TRUE(role->get_shadow() && role->get_shadow()->core());
        EXPECT_EQ(role->get_shadow()->core()->getParent(), shadows->core_.get());
        monsters += role->is_monster();
    }
    EXPECT_GT(monsters, 0u);
    EXPECT_TRUE(std::count(field->roles_.begin(), field->roles_.end(), field->owner_role_));
}

// The count-down of the first wave stands over the whole battle screen, where it is seen and
// takes the touches before the start.
TEST_F(FieldFlowTest, TheCountDownStandsAboveTheBattleScreen) {
    make_field(10101);
    field->init();
    deliver(BattleData::of_stage(10101).packet());
    ASSERT_TRUE(run_until([&] { return running_step() == KzBattleFieldTask::COUNT_DOWN; }));
    ASSERT_TRUE(field->count_down_ && field->stage_);
    auto* shown = field->count_down_->core().get();
    ASSERT_EQ(shown->getParent(), field->stage_->core_->getParent());
    EXPECT_GT(shown->getLocalZOrder(), field->stage_->core_->getLocalZOrder());
}

// The combo counts the own character's hits: closer than 0.09 s once, a chain ends 2 s after its
// last counted hit and only then raises the best chain.
TEST_F(FieldFlowTest, ComboCountsHitsAtLeastALockApartAndEndsTwoSecondsAfterTheLast) {
    make_field(10101);
    field->init();
    deliver(BattleData::of_stage(10101).packet());
    ASSERT_TRUE(run_until([&] { return running_step() == KzBattleFieldTask::WAVE_START; }));
    auto hit = field->owner_role_->did_attack;
    ASSERT_TRUE(hit);
    auto label = field->layout_->field_as<UILabel>("combo");
    ASSERT_TRUE(label);
    struct Case {
        std::vector<double> gaps;  // seconds before each hit
        double count;
    };
    for (const Case& c : {Case{{0, 0.05}, 1}, Case{{0, 0.1}, 2}, Case{{0, 0.1, 0.1, 0.05, 0.1}, 4}}) {
        for (double gap : c.gaps) {
            driver.advance(gap, 0.01);
            hit();
        }
        EXPECT_DOUBLE_EQ(field->combo_count_, c.count);
        EXPECT_EQ(label->get_string(), std::to_string(static_cast<int>(c.count)));
        EXPECT_TRUE(field->layout_field("combo_layer")->is_visible());
        driver.advance(1.9, 0.01);
        EXPECT_DOUBLE_EQ(field->combo_count_, c.count) << "the chain still runs";
        driver.advance(0.2, 0.01);
        EXPECT_DOUBLE_EQ(field->combo_count_, 0);
        EXPECT_EQ(label->get_string(), "0");
        EXPECT_FALSE(field->layout_field("combo_layer")->is_visible());
    }
    EXPECT_DOUBLE_EQ(field->max_combos_, 4);
}

TEST_F(FieldFlowTest, DamageNumbersComeFromTwoPoolsOfFiftyAndAFlyingSlotIsSkipped) {
    make_field(10101);
    field->init();
    deliver(BattleData::of_stage(10101).packet());
    ASSERT_TRUE(run_until([&] { return running_step() == KzBattleFieldTask::WAVE_START; }));
    auto victim = field->owner_role_;
    auto shown = [&](const std::vector<KzBattleField::HurtLabel>& pool) {
        return std::count_if(pool.begin(), pool.end(), [](const auto& s) { return s.flying; });
    };
    for (int i = 0; i < 51; ++i) field->show_hurt_effect(10 + i, std::nullopt, victim);
    EXPECT_EQ(shown(field->hurt_labels_), 50);
    EXPECT_EQ(field->hurt_cache_idx_, 1) << "the 51st found slot 1 still flying and did not move";
    EXPECT_EQ(field->hurt_labels_[0].label->get_string(), "-10");
    field->show_hurt_effect(99, 1.5, victim);
    EXPECT_EQ(shown(field->hurt_critical_labels_), 1) << "criticals have their own pool";
    EXPECT_EQ(field->hurt_critical_labels_[0].label->get_string(), "爆击-99");
    driver.advance(0.65, 0.01);
    EXPECT_EQ(shown(field->hurt_labels_), 0) << "a number flies 0.3 s and rests 0.3 s";
    field->show_hurt_effect(7, std::nullopt, victim);
    EXPECT_EQ(field->hurt_labels_[0].label->get_string(), "-7");
}

TEST_F(FieldFlowTest, AutoFightGivesTheOwnCharacterAnAIUntilTheGamepadIsTouched) {
    make_field(10101);
    field->init();
    deliver(BattleData::of_stage(10101).packet());
    ASSERT_TRUE(run_until([&] { return running_step() == KzBattleFieldTask::WAVE_START; }));
    auto box = std::dynamic_pointer_cast<UICheckBox>(field->layout_field("auto_fight"));
    ASSERT_TRUE(box);
    box->on_click(nullptr, {});  // the box's own click: selected, then CHANGE
    ASSERT_TRUE(field->owner_role_->get_ai());
    EXPECT_TRUE(field->layout_field("auto_fight_layer")->is_visible());
    // A pause (room end, drama) drops it; the resume makes a new one while the box is selected.
    field->dispatch_event(KzBattleFieldEvent::PAUSE_AI);
    EXPECT_FALSE(field->owner_role_->get_ai());
    field->dispatch_event(KzBattleFieldEvent::RESUME_AI);
    EXPECT_TRUE(field->owner_role_->get_ai());
    // Any press of the gamepad ends auto-fight.
    field->layout_field("gamepad")->dispatch_event(KzBattleGamepad::EVENT_CLICK);
    EXPECT_FALSE(field->owner_role_->get_ai());
    EXPECT_FALSE(box->is_selected());
    EXPECT_FALSE(field->layout_field("auto_fight_layer")->is_visible());
}

// The role-sheet exchange keeps kinds still alive, frees kinds only dead fighters used, loads new.
TEST_F(FieldFlowTest, TheRoleSheetExchangeKeepsFreesAndLoadsByKind) {
    make_field(TWO_ROOMS);
    KzAssetMng::add_action_asset(9001,
                                 {{100, {"res/images/actions/a.plist", "res/images/actions/shared.plist"}}});
    KzAssetMng::add_action_asset(9002,
                                 {{100, {"res/images/actions/b.plist", "res/images/actions/shared.plist"}}});
    KzAssetMng::add_action_asset(9003, {{100, {"res/images/actions/c.plist"}}});
    auto model = [&](int kid, bool dead) {
        auto m = std::make_shared<KzAttackerModel>(field.get(), field->tables_);
        m->kid_ = kid;
        m->set_dead(dead);
        return m;
    };
    auto& m = *field->model_;
    m.old_assets_ = {model(9001, true), model(9002, false)};
    m.new_assets_ = {model(9003, false)};
    auto flow = field->create_task_flow(KzBattleField::descriptors({KzBattleFieldTask::LOAD_ROLE_ASSET}));
    flow->start();
    auto step = std::dynamic_pointer_cast<KzBFTLoadRoleAsset>(flow->get_task_at(1));
    ASSERT_TRUE(step);
    // shared.plist is still used by the living 9002: kept; a.plist only by the dead 9001: freed.
    EXPECT_EQ(step->released_, (Names{"res/images/actions/a.plist"}));
    EXPECT_EQ(step->loaded_, (Names{"res/images/actions/c.plist"}));
    EXPECT_EQ(m.old_assets_.size(), 2u) << "the dead model leaves, the new one joins";
    EXPECT_TRUE(m.new_assets_.empty());
    flow->stop();
}

// The drama's taps: none in its first 0.5 s or within 0.5 s of the last; each tap ends the
// current step and starts the next; a tap on the last step ends the drama.
TEST_F(FieldFlowTest, ADramaSkipsOneStepPerTapAtMostEveryHalfSecond) {
    patch("prop_dramas", [&](nlohmann::json& doc) {
        nlohmann::json& rec = doc[std::to_string(KzPropDramas::key(10101, 1, 1))];
        rec["begins"] = {{{"type", "Say"}, {"timestamp", 0}, {"targets", {0}}, {"content", "一"}},
                         {{"type", "Say"},
                          {"timestamp", 10},
                          {"name", "土地"},
                          {"targets", nlohmann::json::array()},
                          {"content", "二"}},
                         {{"type", "Sing"}, {"timestamp", 20}},
                         {{"type", "Say"}, {"timestamp", 30}, {"targets", {77}}, {"content", "三"}},
                         {{"type", "None"}, {"timestamp", 40}}};
    });
    make_field(10101);
    field->init();
    engine::LogCapture log;
    deliver(BattleData::of_stage(10101).packet());
    ASSERT_TRUE(run_until([&] { return field->playing_drama_; }));
    auto drama = field->layout_field("drama");
    auto content = field->layout_field("conversation")->field_as<UILabel>("content");
    auto name = field->layout_field("conversation")->field_as<UILabel>("role_name");
    EXPECT_EQ(content->get_string(), "一");
    EXPECT_EQ(name->get_string(), "悟空");
    EXPECT_TRUE(log.contains("No drama creator for 'Sing'."));
    auto tap = [&] {
        auto p = drama->convert_to_world_space({drama->get_width() / 2, drama->get_height() / 2}).value();
        driver.tap(p.x, p.y);
    };
    tap();  // within the first 0.5 s
    EXPECT_EQ(content->get_string(), "一");
    driver.advance(0.55);
    tap();
    EXPECT_EQ(content->get_string(), "二") << "the next line shows at once";
    EXPECT_EQ(name->get_string(), "土地");
    tap();  // too soon after the last
    EXPECT_EQ(content->get_string(), "二");
    driver.advance(0.55);
    tap();  // the unknown kind was skipped: the third line comes
    EXPECT_EQ(content->get_string(), "三");
    EXPECT_EQ(name->get_string(), " ") << "a target that matches no role keeps the blank";
    EXPECT_TRUE(log.contains("Can't find role by index(index = 77)."));
    driver.advance(0.55);
    tap();  // the last step: the drama ends
    EXPECT_FALSE(field->playing_drama_);
    EXPECT_EQ(content->get_string(), " ");
    ASSERT_TRUE(run_until([&] { return running_step() == KzBattleFieldTask::COUNT_DOWN; }, 1));
}

TEST_F(FieldFlowTest, ADramaOfOnlyItsEndMarkerSlidesTheBarsInAndOut) {
    patch("prop_dramas", [&](nlohmann::json& doc) {
        doc[std::to_string(KzPropDramas::key(10101, 1, 1))]["begins"] = {
            {{"type", "None"}, {"timestamp", 0}}};
    });
    make_field(10101);
    open_log();
    field->init();
    deliver(BattleData::of_stage(10101).packet());
    ASSERT_TRUE(run_until([&] { return running_step() == KzBattleFieldTask::COUNT_DOWN; }));
    const Names steps = started_steps();
    EXPECT_NE(std::find(steps.begin(), steps.end(), "drama_timeline"), steps.end());
    EXPECT_EQ(std::find(steps.begin(), steps.end(), "drama_sentinel"), steps.end());
    EXPECT_FALSE(field->playing_drama_);
    auto top = field->layout_field("conversation")->field("layer_top");
    driver.advance(0.5);
    EXPECT_DOUBLE_EQ(top->get_y(), top->get_parent()->get_height()) << "back above the screen";
}

}  // namespace
