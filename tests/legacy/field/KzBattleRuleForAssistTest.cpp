/*
 * Runs the assist rule on a real stage field, from the rule names in the bundle to the death of
 * the companion it looks after. The fixture builds a field with chosen rules and a battle-data
 * packet in which the own player has two fighters. The field's init makes the rules, so it comes
 * before the data is delivered. The long test then moves through the field's steps in order, and
 * reads the companion's AI, position and place in the rule's list at each stage.
 */
#include <gtest/gtest.h>

#include "src/legacy/AI/KzAI.hpp"
#include "src/legacy/Battle/KzPartnerType.hpp"
#include "src/legacy/BattleField/KzBattleFieldEvent.hpp"
#include "src/legacy/BattleField/KzBattleRuleForAssist.hpp"
#include "src/legacy/Data/prop_brother.hpp"
#include "tests/legacy/field/FieldFixture.hpp"

namespace {

// Stage 10104: two rooms of two waves.
constexpr int TWO_ROOMS = 10104;
// The companion's object id beside the own character's 1.
constexpr uint32_t COMPANION_OID = 2;

class AssistRuleTest : public FieldFixture {
protected:
    // A field of the stage whose bundle names the given rules.
    void make_field_with_rules(std::vector<std::string> rules) {
        // Called for the scene it sets up. Its field has no such bundle, so it is destroyed before
        // another one is made on the same scene.
        make_field(TWO_ROOMS);
        field->destroy();
        auto bundle = std::make_shared<KzBattleBundle>();
        bundle->rules = std::move(rules);
        field = std::make_shared<KzBattleField>(scene.get(), bundle);
    }
    // The stage's battle data with a second fighter of the own player: the first companion of
    // propBrother, as the server sends a companion set to fight.
    static korin::Packet data_with_companion() {
        // The first row of the table serves as the companion, so the table must not be empty.
        const auto& brother = propBrother().rows().begin()->second;
        const BattleData d = BattleData::of_stage(TWO_ROOMS);
        korin::Packet p(ST_ENTER_STAGE);
        p.writeUint(d.scene);
        p.writeUint(1);  // players
        p.writeUint(1);
        // Two fighter records must follow: the own character from write_player, then the companion
        // written field by field. The order of the writes is the format, so none can be moved.
        p.writeInt(2);  // fighters
        BattleData::write_player(p, d.partner_id, d.job);
        p.writeUint(1);  // player id
        p.writeString(brother.Name);
        p.writeUint(static_cast<uint32_t>(brother.ID));
        p.writeUint(PARTNER_TYPE_BROTHER);
        p.writeUint(COMPANION_OID);
        p.writeUint(COMPANION_OID);
        p.writeInt(1);  // team
        p.writeUint(static_cast<uint32_t>(brother.MonPartner));
        // The number of attribute pairs that follow, each a 16-bit code and a 32-bit value: level,
        // maximum HP and attack. A pair added or removed has to change this 3, or the values after
        // it are read from the wrong place.
        p.writeUbyte(3);
        p.writeUshort(KzAttrCode::LV);
        p.writeInt(10);
        p.writeUshort(KzAttrCode::MAX_HP);
        p.writeInt(30000);
        p.writeUshort(KzAttrCode::MELEE_ATK);
        p.writeInt(300);
        p.writeUint(0);  // skills
        p.writeUint(static_cast<uint32_t>(d.rooms.size()));
        for (const auto& room : d.rooms) {
            p.writeUint(static_cast<uint32_t>(room.size()));
            for (const auto& wave : room) {
                p.writeUint(wave.group);
                p.writeUint(0);
                p.writeUint(static_cast<uint32_t>(wave.monsters.size()));
                for (const auto& m : wave.monsters) BattleData::write_monster(p, m);
            }
        }
        return p;
    }
    // Kills the wave's monsters; the companion is of a monster unit too and is spared.
    void kill_enemies() {
        // Loops over a copy, since a hit may change the field's list of roles. The object id is
        // optional and is tested before it is read.
        for (const auto& role : std::vector(field->roles_))
            if (role->is_monster() && !role->is_dead() && role->get_oid() &&
                *role->get_oid() != COMPANION_OID)
                field->sender_->send(*role->get_oid(), "update_hp", {"999999"});
    }
    // Null when the field has no rule, more than one, or one of another class, so a single check
    // of the result covers all three.
    KzBattleRuleForAssist* assist() const {
        return field->battle_rules_.size() == 1
                   ? dynamic_cast<KzBattleRuleForAssist*>(field->battle_rules_.front().get())
                   : nullptr;
    }
};

TEST_F(AssistRuleTest, TheFieldMakesTheBundlesRulesAndSkipsUnknownNames) {
    make_field_with_rules({"KzBattleRuleForAssist", "NoSuchRule"});
    field->init();
    ASSERT_EQ(field->battle_rules_.size(), 1u);
    EXPECT_TRUE(assist());
    EXPECT_EQ(field->battle_rules_.front()->get_context(), field.get());
    EXPECT_EQ(field->has_listener(KzBattleFieldEvent::ROOM_END), std::optional<bool>(true))
        << "the rule listens";
    // A second owner keeps the rule alive after the field has dropped it, so its destroyed state
    // can still be read.
    auto rule = field->battle_rules_.front();
    field->destroy();
    EXPECT_TRUE(field->battle_rules_.empty());
    EXPECT_TRUE(rule->is_destroyed());
}

// The companion stands still through the first wave's count-down, fights from the first wave's
// resume, stops at the room's end and follows the owner to the next room's entry; once dead it
// is out of the rule's care.
TEST_F(AssistRuleTest, TheCompanionFightsFromTheFirstWaveFollowsTheOwnerAndLeavesTheRuleWhenItDies) {
    make_field_with_rules({KzBattleBundle::RULE_FOR_ASSIST});
    field->init();
    auto* rule = assist();
    ASSERT_TRUE(rule);
    deliver(data_with_companion());
    // The count-down is reached before any wave has started, so the companion is already in the
    // rule's list while its AI stands still.
    ASSERT_TRUE(run_until([&] { return running_step() == KzBattleFieldTask::COUNT_DOWN; }));
    ASSERT_EQ(rule->assists_.size(), 1u);
    auto companion = rule->assists_.front();
    EXPECT_EQ(companion->get_oid(), std::optional<int64_t>(COMPANION_OID));
    EXPECT_NE(companion, field->owner_role_);
    EXPECT_TRUE(field->is_local_role(*companion)) << "its hits count on this client";
    ASSERT_TRUE(companion->get_ai());
    EXPECT_FALSE(companion->get_ai()->is_running()) << "still during the count-down";

    ASSERT_TRUE(run_until([&] { return running_step() == KzBattleFieldTask::WAVE_START; }));
    EXPECT_TRUE(companion->get_ai()->is_running());

    // The kill is repeated on each pass in WAVE_START, because the room has two waves and the
    // second brings new monsters. Waiting for the exiter too means the room's end has been set up.
    ASSERT_TRUE(run_until([&] {
        if (running_step() == KzBattleFieldTask::WAVE_START) kill_enemies();
        return running_step() == KzBattleFieldTask::ROOM_END && field->stage_exiter_;
    }));
    ASSERT_FALSE(companion->is_dead());
    ASSERT_EQ(rule->assists_.size(), 1u);
    // Empty until the event comes, so a PAUSE_AI that is never sent fails the check just as a
    // running AI does.
    std::optional<bool> running_after_pause;
    field->add_listener(KzBattleFieldEvent::PAUSE_AI, KzHandler([&](KzEventDispatcher*, const KzArgs&) {
                            running_after_pause = companion->get_ai()->is_running();
                        }));
    // Both are moved to the same spot first, so finding the companion at the born position shows
    // that it was moved there.
    companion->set_position(1500, 100);
    field->owner_role_->set_position(1500, 100);
    // Ends the room's step by hand instead of walking to the exit. The checks below run with no
    // frame between, so the pause and the move must happen inside this call.
    field->task_flow_->running_task_->complete();
    EXPECT_EQ(running_after_pause, std::optional<bool>(false)) << "paused after the room's end";
    const auto [x, z] = field->get_born_pos();
    EXPECT_DOUBLE_EQ(companion->get_x(), x);
    EXPECT_DOUBLE_EQ(companion->get_z(), z);

    ASSERT_TRUE(run_until([&] { return running_step() == KzBattleFieldTask::WAVE_START; }));
    EXPECT_TRUE(companion->get_ai()->is_running()) << "room 2's first wave resumes it";
    field->sender_->send(COMPANION_OID, "update_hp", {"999999"});
    // The hit takes effect in later frames, not in the send itself.
    ASSERT_TRUE(run_until([&] { return companion->is_dead(); }, 5));
    EXPECT_TRUE(rule->assists_.empty());
    // Stopped by hand first, so that an AI found running after the event could only have been
    // started by it.
    if (companion->get_ai()) companion->get_ai()->stop();
    field->dispatch_event(KzBattleFieldEvent::RESUME_AI);
    // A dead companion may have no AI left, and that passes as well.
    EXPECT_FALSE(companion->get_ai() && companion->get_ai()->is_running())
        << "a dead companion is not resumed";
}

}  // namespace
