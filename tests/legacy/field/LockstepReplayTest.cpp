#include <gtest/gtest.h>

#include <bit>
#include <cstring>

#include "src/legacy/AI/KzAI.hpp"
#include "src/legacy/Battle/KzBattleCommandMng.hpp"
#include "src/legacy/Battle/KzBattleRoleAIView.hpp"
#include "src/legacy/Battle/KzBattleServerDriver.hpp"
#include "src/legacy/Battle/KzBattleSkill.hpp"
#include "src/legacy/Battle/KzBattleTimeline.hpp"
#include "src/legacy/Battle/KzBattleUtil.hpp"
#include "src/legacy/BattleField/KzBattleFieldSteps.hpp"
#include "src/legacy/Model/KzAttackerModel.hpp"
#include "tests/legacy/field/FieldFixture.hpp"

namespace {

// What a lockstep server does with the commands of one client: collects them and sends them
// back in the next drive packet.
struct RelaySender : KzBattleSender {
    using KzBattleSender::KzBattleSender;
    void send_command(const std::string& text) override {
        if (relaying) pending.push_back(text);
    }
    bool relaying = true;
    std::vector<std::string> pending;
};

// A battle of stage 10101 on the server driver: the own character and room 1's first wave,
// every fighter on this field. `host` gives them their AI and relays what they send.
class LockstepReplayTest : public FieldFixture {
protected:
    struct Run {
        std::vector<korin::Packet> drives;  // as the server sent them
        std::vector<uint64_t> hashes;       // one per logic step
        size_t commands = 0;
        double hp_lost = 0;
    };

    // x, y, z, hp and state of every fighter, in arrival order.
    uint64_t state_hash() const {
        uint64_t h = 1469598103934665603ull;
        auto mix = [&h](uint64_t v) {
            for (int i = 0; i < 8; ++i) {
                h ^= (v >> (8 * i)) & 0xff;
                h *= 1099511628211ull;
            }
        };
        for (const auto& r : field->roles_) {
            mix(static_cast<uint64_t>(*r->get_oid()));
            for (double v : {r->get_x(), r->get_y(), r->get_z(), r->get_model()->get_hp()})
                mix(std::bit_cast<uint64_t>(v));
            mix(static_cast<uint64_t>(r->get_state()));
        }
        return h;
    }

    void set_up_battle(RelaySender*& relay) {
        if (field) field->destroy();
        field.reset();
        if (scene) scene->destroy();
        make_field(10101);
        KzBattleUtil::reset_random(4242);
        KzBattleSkill::launch_counter() = 0;
        auto server = std::make_shared<KzBattleServerDriver>();
        field->battle_timeline_->set_driver(server);
        server->correct(0);
        auto own = std::make_unique<RelaySender>(field.get());
        relay = own.get();
        // One relay for both sides: the own side's and the monsters' commands reach the server alike.
        field->sender_ = std::move(own);
        // The floor: roles animate (and so hit) only on the running scene.
        field->create_layout();
        // The battle data through the field's own reader.
        auto flow = field->create_task_flow(KzBattleField::descriptors({KzBattleFieldTask::REQUEST_DATA}));
        flow->start();
        deliver(BattleData::of_stage(10101, 3, 700).packet());
        for (auto& entry : field->model_->players_)
            for (auto& m : entry.models_) {
                auto role = KzBattleRole::create(m->get_oid(), m.get());
                role->set_sender(field->sender_.get());
                role->set_position(m->get_born_x(), m->get_born_z());
                if (m->is_player()) field->set_owner(role);
                field->add_role(role);
            }
        for (auto& m : field->model_->current_wave_record()->monsters_) {
            auto role = KzBattleRole::create(m->get_oid(), m.get());
            role->set_sender(field->sender_.get());
            role->set_position(m->get_born_x(), m->get_born_z());
            field->register_local_role(role);
            field->add_role(role);
        }
        field->start_game();
    }

    Run play(bool host, double frame, double jitter, const std::vector<korin::Packet>& replay = {}) {
        RelaySender* relay = nullptr;
        set_up_battle(relay);
        Run run;
        if (host) {
            for (const auto& role : field->roles_) {
                auto ai = std::make_shared<KzAI>(role->get_ai_view());
                role->set_ai(ai);
                ai->start();
            }
        } else {
            // A replaying client sends nothing of its own: every command comes with the drives.
            relay->relaying = false;
        }
        field->schedule([&run, this](double) { run.hashes.push_back(state_hash()); });
        const double start_hp = [&] {
            double sum = 0;
            for (const auto& r : field->roles_) sum += r->get_model()->get_hp();
            return sum;
        }();
        auto& driver_of_field = *field->battle_timeline_->get_driver();
        const int ticks = host ? 80 : static_cast<int>(replay.size());
        for (int t = 1; t <= ticks; ++t) {
            korin::Packet drive(ST_BATTLE_DRIVE);
            if (host) {
                drive.writeUint(static_cast<uint32_t>(t));
                drive.writeUint(static_cast<uint32_t>(relay->pending.size()));
                for (const auto& text : relay->pending) {
                    drive.writeUint(0);
                    drive.writeString(text);
                }
                run.commands += relay->pending.size();
                relay->pending.clear();
            } else {
                drive = replay[static_cast<size_t>(t - 1)];
            }
            run.drives.push_back(drive);
            korin::Packet received(drive.getType(), drive.body());
            field->on_receive_driver(nullptr, received);
            // Frames until the tick's five logic steps have run.
            for (int f = 0; f < 200 && driver_of_field.logic_elapse_ < t * 100.0; ++f)
                driver.step(frame + jitter * (f % 3));
        }
        for (const auto& r : field->roles_) run.hp_lost += r->get_model()->get_hp();
        run.hp_lost = start_hp - run.hp_lost;
        return run;
    }
};

// One recorded command stream replayed into a second battle at another frame pacing gives the
// same state at every logic step.
TEST_F(LockstepReplayTest, ARecordedDriveStreamReplaysStepForStep) {
    const Run host = play(true, 1.0 / 60, 0.0);
    ASSERT_EQ(host.hashes.size(), 80u * 5) << "five logic steps per server tick";
    EXPECT_GT(host.commands, 20u) << "the AIs fought";
    EXPECT_GT(host.hp_lost, 0) << "hits landed";

    const Run replay = play(false, 1.0 / 30, 0.007, host.drives);
    ASSERT_EQ(replay.hashes.size(), host.hashes.size());
    for (size_t i = 0; i < host.hashes.size(); ++i)
        ASSERT_EQ(replay.hashes[i], host.hashes[i]) << "diverged at logic step " << i;
    EXPECT_EQ(replay.hp_lost, host.hp_lost);
}

// A drive packet cut short anywhere after its tick is dropped whole: none of its commands runs
// and the server clock stays where it was. The same packet whole runs both.
TEST_F(LockstepReplayTest, ADriveCutShortChangesNothing) {
    RelaySender* relay = nullptr;
    set_up_battle(relay);
    relay->relaying = false;
    std::shared_ptr<KzBattleRole> monster;
    for (const auto& r : field->roles_)
        if (!r->get_model()->is_player()) monster = r;
    ASSERT_TRUE(monster);
    const double hp = monster->get_model()->get_hp();
    const std::string hit = field->command_manager_->pack(*monster->get_oid(), "update_hp", {"10"});
    korin::Packet drive(ST_BATTLE_DRIVE);
    drive.writeUint(1);
    drive.writeUint(2);
    for (int i = 0; i < 2; ++i) {
        drive.writeUint(0);
        drive.writeString(hit);
    }
    const std::vector<uint8_t> body = drive.body();
    auto& clock = *field->battle_timeline_->get_driver();
    const double tick = clock.get_current_server_timestamp();
    const size_t first = 4 + 4 + 4 + 2 + hit.size();  // tick, count, the first command whole
    struct Cut {
        const char* what;
        size_t keep;
    };
    for (const Cut& c : {Cut{"in the second command's text", body.size() - 1},
                         Cut{"before the second command's time", first + 2}, Cut{"after the first command", first},
                         Cut{"in the first command's text", first - 3}, Cut{"the count alone", 8}}) {
        korin::Packet cut(ST_BATTLE_DRIVE, std::vector<uint8_t>(body.begin(), body.begin() + static_cast<long>(c.keep)));
        field->on_receive_driver(nullptr, cut);
        for (int f = 0; f < 30; ++f) driver.step(1.0 / 60);
        EXPECT_EQ(monster->get_model()->get_hp(), hp) << c.what;
        EXPECT_EQ(clock.get_current_server_timestamp(), tick) << c.what;
    }
    korin::Packet whole(ST_BATTLE_DRIVE, body);
    field->on_receive_driver(nullptr, whole);
    // The tick's commands run once the next tick lets the clock past it.
    korin::Packet next(ST_BATTLE_DRIVE);
    next.writeUint(2);
    next.writeUint(0);
    korin::Packet received(ST_BATTLE_DRIVE, next.body());
    field->on_receive_driver(nullptr, received);
    for (int f = 0; f < 60; ++f) driver.step(1.0 / 60);
    EXPECT_GT(clock.get_current_server_timestamp(), tick);
    EXPECT_LT(monster->get_model()->get_hp(), hp) << "the whole packet's hits";
}

}  // namespace
