// The special stage fields: the defend field's wave timer, end test, announcement and the
// guarded figure's hp bar; the actor field's skills and model; the money tree without a
// count-down and with its standing death.
#include <gtest/gtest.h>

#include "platform/native/PacketReader.hpp"
#include "src/legacy/Battle/KzBattleRole.hpp"
#include "src/legacy/Battle/KzBattleSender.hpp"
#include "src/legacy/Battle/KzBattleUtil.hpp"
#include "src/legacy/BattleField/KzBattleFieldForAct.hpp"
#include "src/legacy/BattleField/KzBattleFieldForDefend.hpp"
#include "src/legacy/BattleField/KzBattleFieldForDevil.hpp"
#include "src/legacy/BattleField/KzBattleFieldForMoneyTree.hpp"
#include "src/legacy/BattleField/KzBattleFieldState.hpp"
#include "src/legacy/Layout/UILabel.hpp"
#include "src/legacy/Layout/UIProgressTimer.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/Model/KzAttackerModel.hpp"
#include "tests/legacy/field/FieldFixture.hpp"

namespace {

// The protect-Tang-Seng stage: one room of three waves, 20 s apart.
constexpr int DEFEND_STAGE = 40101;
// The scene record of this stage has to carry an actor, because the actor test dereferences it
// without a check.
constexpr int ACT_STAGE = 50101;
// Only the scene id is special here: the money tree test borrows the battle data of stage 10101
// and puts this id on it.
constexpr int MONEY_TREE_STAGE = 10003;

// Tests choose the field class through make(), feed it battle data with deliver(), then step
// frames with the waiting helpers below. A kid that a test plants on a monster's model goes in
// between deliver() and the start of the first wave.
class SpecialFieldTest : public FieldFixture {
protected:
    // Replaces the scene and then the field, which receives a bare pointer to the scene, so the
    // fixture's `scene` member keeps it alive. The zero-length step runs a frame after the scene
    // change without advancing game time. No battle data is delivered yet.
    template <class Field>
    void make(int scene_id) {
        scene = std::make_shared<KzBattleScene>(SCENE_TYPE_STAGE, scene_id);
        driver.director().replaceScene(std::static_pointer_cast<engine::Scene>(scene->core()));
        driver.step(0);
        field = std::make_shared<Field>(scene.get(), nullptr);
        field->init();
    }
    // The stage's battle data with a second fighter on the own side (object id 2): the player
    // and the one it guards are the side's two main fighters.
    static korin::Packet with_guarded(BattleData d) {
        korin::Packet p(ST_ENTER_STAGE);
        p.writeUint(d.scene);
        // One side follows, belonging to player 1. The signed 2 after its id is the number of
        // fighter records the side holds, so it must match the two write_player calls.
        p.writeUint(1);
        p.writeUint(1);
        p.writeInt(2);
        BattleData::write_player(p, d.partner_id, d.job, 1);
        BattleData::write_player(p, 7002, d.job, 2);
        p.writeUint(static_cast<uint32_t>(d.rooms.size()));
        // Rooms, waves and monsters are nested lists with a count in front and no separators, so
        // each count must equal the number of records written after it or the reader loses its
        // place.
        for (const auto& room : d.rooms) {
            p.writeUint(static_cast<uint32_t>(room.size()));
            for (const auto& wave : room) {
                p.writeUint(wave.group);
                // Seconds until the next wave is due, the limit that the wave timer test waits
                // out.
                p.writeUint(20);
                p.writeUint(static_cast<uint32_t>(wave.monsters.size()));
                for (const auto& m : wave.monsters) BattleData::write_monster(p, m);
            }
        }
        return p;
    }
    KzBattleFieldForDefend& defend() { return static_cast<KzBattleFieldForDefend&>(*field); }
    // Both conditions are needed: a running wave stays in the WAVE_START step, so while wave 1 is
    // still up the step alone would already be true for a caller waiting for wave 2.
    bool until_wave_start(int64_t wave) {
        return run_until(
            [&] {
                return running_step() == KzBattleFieldTask::WAVE_START &&
                       field->model_->current_wave_ == wave;
            },
            60);
    }
    // The blow goes through the battle's timeline: frames until the role is dead.
    bool kill(int64_t oid) {
        // The value is the damage, not the hit points left, so a huge number fells any figure used
        // here.
        field->sender_->send(oid, "update_hp", {"999999"});
        return run_until([&] {
            auto role = field->find_role(oid);
            // A role that can no longer be found counts as dead too, since a felled figure may be
            // taken off the field before the next look.
            return !role || role->is_dead();
        });
    }
    bool kill_all() {
        kill_monsters();
        // Also true when the field holds no monsters at all, so callers first wait for the wave to
        // start. Fighters that are not monsters are ignored.
        return run_until([&] {
            for (const auto& role : field->roles_)
                if (role->is_monster() && !role->is_dead()) return false;
            return true;
        });
    }
};

TEST_F(SpecialFieldTest, TheDefendAnnouncementNamesTheWaveToCome) {
    struct Case {
        int64_t wave, waves;
        const char* text;
    };
    // The text counts one behind the wave passed in, but not below 1: wave 3 of 4 reads as 2, and
    // waves 1 and 2 both read as 1. Reaching or passing the last wave takes precedence, so 3 of 3
    // and 5 of 4 both give the final text.
    for (const Case& c : std::vector<Case>{{1, 4, "第1波"},
                                           {2, 4, "第1波"},
                                           {3, 4, "第2波"},
                                           {4, 4, "最终波"},
                                           {3, 3, "最终波"},
                                           {5, 4, "最终波"}})
        EXPECT_EQ(KzBattleFieldForDefend::level_text(c.wave, c.waves), c.text) << c.wave << " of " << c.waves;
}

TEST_F(SpecialFieldTest, AClearedMiddleWaveGivesWayAtTheNextHeartbeatAndTheFinalOneWins) {
    make<KzBattleFieldForDefend>(DEFEND_STAGE);
    deliver(with_guarded(BattleData::of_stage(DEFEND_STAGE)));
    ASSERT_TRUE(until_wave_start(1));
    ASSERT_TRUE(kill_all());
    EXPECT_EQ(running_step(), KzBattleFieldTask::WAVE_START) << "not at once";
    EXPECT_EQ(field->model_->current_wave_, 1);
    // The limit leaves room for one heartbeat of a second and a few frames, so a wave change that
    // waited for a second beat would fail.
    ASSERT_TRUE(run_until([&] { return field->model_->current_wave_ == 2; }, 1.05));
    auto label = field->layout_->field_as<UILabel>("level_label");
    EXPECT_TRUE(label->is_visible());
    EXPECT_EQ(label->get_string(), "第1波");

    // Wave 2 left standing: the next comes once more than 20 s have passed since its start.
    ASSERT_TRUE(until_wave_start(2));
    // Taken once wave 2 has reached its start step, so the 20 s are measured on the battle clock
    // and not in counted frames.
    const double start = KzBattleUtil::second();
    ASSERT_TRUE(run_until([&] { return KzBattleUtil::second() - start >= 20; }, 25));
    EXPECT_EQ(field->model_->current_wave_, 2) << "at 20 s exactly the wave goes on";
    // The limit is strict: the beat at 20 s passes without a change and the following one, about a
    // second later, brings wave 3. That is the last of three, hence the final text.
    ASSERT_TRUE(run_until([&] { return field->model_->current_wave_ == 3; }, 1.1));
    EXPECT_EQ(label->get_string(), "最终波");

    // The final wave: its last enemy down wins at once.
    ASSERT_TRUE(until_wave_start(3));
    // No frames run between the last death and the state check, so the win must be settled by
    // then, without the heartbeat a middle wave waits for.
    ASSERT_TRUE(kill_all());
    EXPECT_NE(field->game_state_, KzBattleFieldState::RUNNING);
    EXPECT_EQ(field->game_state_, KzBattleFieldState::WIN);
}

TEST_F(SpecialFieldTest, TheDefendBattleIsLostWhenEitherMainFighterOfTheOwnSideFalls) {
    // Object 1 is the player and object 2 the guarded fighter that with_guarded() adds.
    for (int64_t falls : {1, 2}) {
        SCOPED_TRACE("object " + std::to_string(falls) + " falls");
        make<KzBattleFieldForDefend>(DEFEND_STAGE);
        deliver(with_guarded(BattleData::of_stage(DEFEND_STAGE)));
        ASSERT_TRUE(until_wave_start(1));
        ASSERT_TRUE(kill(falls));
        EXPECT_EQ(field->game_state_, KzBattleFieldState::LOSE);
        // The field goes before the scene it was built on, and the next pass makes both anew.
        field->destroy();
        field.reset();
        scene->destroy();
    }
}

// The defended figure carries an hp bar of its own at its header offset, which follows its
// hits; the other monsters of the wave have none.
TEST_F(SpecialFieldTest, TheDefendedFigureCarriesAnHpBarOverItsHeadThatFollowsItsHits) {
    make<KzBattleFieldForDefend>(DEFEND_STAGE);
    deliver(with_guarded(BattleData::of_stage(DEFEND_STAGE)));
    auto& wave = field->model_->monsters_.at(0).at(0).monsters_;
    // One monster becomes the defended figure and at least one more must stay plain for the
    // comparison below.
    ASSERT_GE(wave.size(), 2u);
    auto guarded_model = wave.at(0);
    // Set on the model before the wave starts, so that the kid is in place when the figure appears
    // and its bar is decided.
    guarded_model->set_kid(KzBattleFieldForDefend::DEFENDED_KID);
    ASSERT_TRUE(until_wave_start(1));
    auto guarded = field->find_role(guarded_model->get_oid());
    ASSERT_TRUE(guarded);
    ASSERT_TRUE(guarded->hp_bar_ && guarded->hp_bar_->core_);
    EXPECT_EQ(guarded->hp_bar_->core_->getParent(), guarded->core().get()) << "carried by the figure";
    EXPECT_GT(guarded->header_offset_.y, 0) << "the model gives a point above its head";
    EXPECT_DOUBLE_EQ(guarded->hp_bar_->core_->getPositionX(), guarded->header_offset_.x);
    EXPECT_DOUBLE_EQ(guarded->hp_bar_->core_->getPositionY(), guarded->header_offset_.y);
    auto bar = guarded->hp_bar_->field_as<UIProgressTimer>("hp");
    ASSERT_TRUE(bar);
    EXPECT_DOUBLE_EQ(bar->get_percentage(), 100);
    for (const auto& other : wave) {
        // The defended figure itself is skipped, as is a monster without a role on the field.
        auto role = other != guarded_model ? field->find_role(other->get_oid()) : nullptr;
        if (role) {
            EXPECT_FALSE(role->hp_bar_) << "a plain monster";
        }
    }

    const double max_hp = guarded_model->get_max_hp();
    // Above 4, a quarter of the hit points is at least one whole point, so the blow cannot
    // truncate to zero.
    ASSERT_GT(max_hp, 4);
    const auto hurt = static_cast<int64_t>(max_hp / 4);
    field->sender_->send(guarded_model->get_oid(), "update_hp", {std::to_string(hurt)});
    ASSERT_TRUE(run_until([&] { return bar->get_percentage() < 100; }, 1));
    // Computed from the truncated damage instead of a flat 75: with 1001 hit points the blow is
    // 250 and the bar shows about 75.02.
    EXPECT_NEAR(bar->get_percentage(), 100 * (max_hp - static_cast<double>(hurt)) / max_hp, 1e-6);
    EXPECT_FALSE(guarded->is_dead());
}

TEST_F(SpecialFieldTest, TheActorStageGivesThePlayerTheActorsModelAndSkillsAndNoJump) {
    make<KzBattleFieldForAct>(ACT_STAGE);
    deliver(BattleData::of_stage(ACT_STAGE).packet());
    // The owner role is null until the fighter has been created, some frames after the data
    // arrives.
    ASSERT_TRUE(run_until([&] { return field->owner_role_ != nullptr; }));
    const auto& actor = *prop_scenes().get(ACT_STAGE).actor;
    const auto* own = field->owner_role_->get_model();
    EXPECT_EQ(own->get_kid(), actor.kid);
    EXPECT_EQ(own->get_skill_symbols(), actor.skills);
    EXPECT_FALSE(own->get_jump());
    // Of the four skills the server sent, only the actor's stay.
    std::vector<int64_t> kept;
    // Ids below 300 are left out, so the list may hold them without failing the test. The order of
    // the remaining ones counts.
    for (int64_t id : own->get_skill_list())
        if (id >= 300) kept.push_back(id);
    EXPECT_EQ(kept, (std::vector<int64_t>{310, 320, 330}));
}

TEST_F(SpecialFieldTest, TheMoneyTreeHasNoCountDownAndStaysStandingWhenFelled) {
    // Opened before the field is made, so that the steps checked below are logged from the
    // beginning.
    open_log();
    make<KzBattleFieldForMoneyTree>(MONEY_TREE_STAGE);
    auto data = BattleData::of_stage(10101, 2);
    // The packet must name the stage the field was made for, while its fighters and waves remain
    // those of 10101.
    data.scene = MONEY_TREE_STAGE;
    deliver(data.packet());
    // The first monster of the first wave is the tree.
    auto tree_model = field->model_->monsters_.at(0).at(0).monsters_.at(0);
    // The field knows its tree by this kid, so it is set before wave 1 starts. The mt_mode_ check
    // below confirms that the field picked this very model.
    tree_model->set_kid(KzBattleFieldForMoneyTree::TREE_KID);
    ASSERT_TRUE(until_wave_start(1));
    for (const auto& step : started_steps()) {
        EXPECT_NE(step, KzBattleFieldTask::COUNT_DOWN);
        EXPECT_NE(step, KzBattleFieldTask::CREATE_GUIDE);
    }
    auto& tree_field = static_cast<KzBattleFieldForMoneyTree&>(*field);
    ASSERT_EQ(tree_field.mt_mode_, tree_model.get());
    auto tree = field->find_role(tree_model->get_oid());
    ASSERT_TRUE(tree);
    EXPECT_FALSE(tree->is_protected()) << "hittable from the first wave's start";
    const double x = tree->get_x();
    ASSERT_TRUE(kill(tree_model->get_oid()));
    EXPECT_TRUE(tree->is_dead());
    // Two seconds of game time in a single step, to give a removal or a knock-back the chance to
    // show.
    driver.step(2.0);
    EXPECT_EQ(field->find_role(tree_model->get_oid()), tree) << "never removed";
    EXPECT_DOUBLE_EQ(tree->get_x(), x) << "never knocked away";
}

// The result messages of the heart-demon trial and the money tree: PT_STAGE_PASS with the
// stage head, then their own values and the digest over them, read when the message is built.
TEST_F(SpecialFieldTest, TheHeartDemonAndMoneyTreeResultsCarryTheirOwnValuesAndDigests) {
    const std::string key = get_protocol_key();
    // Reads the part both results share and leaves the reader at the first value of the mode's
    // own. The digest covers the decimal text of the scene id followed by the key.
    auto head = [&](korin::PacketReader& in, uint32_t scene_id) {
        EXPECT_EQ(in.readUint(), scene_id);
        EXPECT_EQ(in.readString(), strmd5(std::to_string(scene_id) + key));
    };
    {
        make<KzBattleFieldForDevil>(10006);
        // No battle is fought here: the state is set by hand, because the message takes its
        // success flag from the outcome.
        field->game_state_ = KzBattleFieldState::WIN;
        auto packet = static_cast<KzBattleFieldForDevil&>(*field).pass_packet();
        EXPECT_EQ(packet.getType(), PT_STAGE_PASS);
        korin::PacketReader in(packet);
        head(in, 10006);
        EXPECT_EQ(in.readUint(), KzBattleFieldForDevil::SUCCESS);
        EXPECT_EQ(in.readString(), strmd5("1" + key));
        // Checked after the last read, so a message that ended too early is caught as well as a
        // wrong value.
        EXPECT_FALSE(in.isBad());
        field->destroy();
        field.reset();
        scene->destroy();
    }
    make<KzBattleFieldForMoneyTree>(MONEY_TREE_STAGE);
    auto& tree_field = static_cast<KzBattleFieldForMoneyTree&>(*field);
    // A model built by hand stands in for the tree, so its hit points can be changed between two
    // builds of the message.
    KzAttackerModel tree(field.get(), field->tables_);
    tree.set_max_hp(5000);
    tree_field.mt_mode_ = &tree;
    // A reconnection builds the message again: the hit points of that moment.
    for (double hp : {1234.0, 0.0}) {
        tree.set_hp(hp);
        auto packet = tree_field.pass_packet();
        korin::PacketReader in(packet);
        head(in, MONEY_TREE_STAGE);
        const auto left = static_cast<uint32_t>(hp);
        EXPECT_EQ(in.readUint(), left);
        EXPECT_EQ(in.readUint(), 5000u);
        // The numbers are joined as text with nothing between them, current hit points first: 1234
        // of 5000 gives "12345000" and a felled tree "05000", each followed by the key.
        EXPECT_EQ(in.readString(), strmd5(std::to_string(left) + "5000" + key));
        EXPECT_FALSE(in.isBad());
    }
}

}  // namespace
