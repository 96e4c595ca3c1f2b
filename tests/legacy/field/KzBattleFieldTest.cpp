/*
 * Exercises the battle field from choosing its class to reading its battle data. Makers are filed
 * by class name and looked up by instance type, and the controller's clearing hooks are checked
 * alone. The field tests share one frame driver, one field and the global socket, which set-up and
 * tear-down empty around each test. Battle data reaches the request step in two ways: through a
 * scripted server on the loopback, or handed straight to the network object's message handler.
 * Listeners go on the field and the flow before the flow starts, and the parsed result is then
 * read from the field's model.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/base/Log.hpp"
#include "platform/engine/core/TestDriver.hpp"
#include "platform/native/Packet.hpp"
#include "platform/native/protocol/Protocol.hpp"
#include "src/legacy/Battle/KzBattleController.hpp"
#include "src/legacy/Battle/KzBattleDriver.hpp"
#include "src/legacy/Battle/KzBattleTimeline.hpp"
#include "src/legacy/BattleField/KzBattleField.hpp"
#include "src/legacy/BattleField/KzBattleFieldEvent.hpp"
#include "src/legacy/BattleField/KzBattleFieldMng.hpp"
#include "src/legacy/BattleField/KzBattleFieldSteps.hpp"
#include "src/legacy/BattleField/KzBattleFieldType.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Data/KzIdConst.hpp"
#include "src/legacy/Data/prop_monster.hpp"
#include "src/legacy/Model/KzAttackerModel.hpp"
#include "src/legacy/Network/KzNetwork.hpp"
#include "tests/legacy/NetStandIns.hpp"
#include "tests/legacy/field/FieldFixture.hpp"
#include "tools/gameserver/GameServer.hpp"

namespace {

// --- registry ---------------------------------------------------------------------------

class FieldRegistryTest : public ::testing::Test {
protected:
    // The eleven class names the tests may file makers under. Tear-down clears just these, so a
    // maker filed under another name would stay for the tests that follow.
    static constexpr const char* kAll[] = {
        "KzBattleFieldForPass",      "KzBattleFieldForDefend",    "KzBattleFieldForAct",
        "KzBattleFieldForFirst",     "KzBattleFieldForAthletics", "KzBattleFieldForPVP",
        "KzBattleFieldForMoneyTree", "KzBattleFieldForDevil",     "KzBattleFieldForQujing",
        "KzBattleFieldForPK",        "KzBattleFieldForBF"};
    void TearDown() override {
        // The registry outlives a test, and AClassWithNoMakerFiledAnswersNothing counts on finding
        // it empty. Names without a maker are removed too, so remove_class has to accept them.
        for (const char* name : kAll) KzBattleFieldMng::remove_class(name);
    }
};

TEST_F(FieldRegistryTest, EachInstanceTypeGetsTheMakerFiledUnderItsClass) {
    // Every maker answers a distinct tag so a wrong index or a shared entry shows.
    std::map<std::string, int> made;
    // The makers keep a reference to made, a local of this test, so they may be called only while
    // the body runs. The name is captured by value because the loop variable changes with each
    // round.
    for (const char* name : kAll)
        KzBattleFieldMng::file_class(name, [&made, name](KzBattleScene*, std::shared_ptr<KzBattleBundle>) {
            ++made[name];
            // A null field is enough, since only the calls are counted. That is also why the maker
            // can be called below with neither scene nor bundle.
            return std::shared_ptr<KzBattleField>();
        });

    namespace T = KzBattleFieldType;
    // The expected pairing, written out by hand so that it doesn't lean on the lookup it checks.
    // Type and class names differ in places: ATHLETIC goes with KzBattleFieldForAthletics.
    const std::pair<int, const char*> table[] = {{T::PASS, "KzBattleFieldForPass"},
                                                 {T::DEFEND, "KzBattleFieldForDefend"},
                                                 {T::ACT, "KzBattleFieldForAct"},
                                                 {T::FIRST, "KzBattleFieldForFirst"},
                                                 {T::ATHLETIC, "KzBattleFieldForAthletics"},
                                                 {T::PVP, "KzBattleFieldForPVP"},
                                                 {T::MONEY_TREE, "KzBattleFieldForMoneyTree"},
                                                 {T::DEVIL, "KzBattleFieldForDevil"},
                                                 {T::QUJING, "KzBattleFieldForQujing"},
                                                 {T::PK, "KzBattleFieldForPK"},
                                                 {T::BF, "KzBattleFieldForBF"}};
    for (const auto& [type, name] : table) {
        SCOPED_TRACE(type);
        EXPECT_EQ(KzBattleFieldMng::class_name(type), std::optional<std::string>(name));
        // Emptied for each type, so the comparison below covers one call. For T::PVP the map must
        // be exactly {"KzBattleFieldForPVP": 1}: another key means the wrong maker ran, a 2 means
        // it ran twice.
        made.clear();
        auto maker = KzBattleFieldMng::get(type);
        // An assertion that ends the test, because the next line calls the maker and an empty one
        // can't be called.
        ASSERT_TRUE(maker);
        maker(nullptr, nullptr);
        EXPECT_EQ(made, (std::map<std::string, int>{{name, 1}}));
    }
    // Types that have no class: two named ones and three plain numbers, one of them negative. All
    // eleven makers are still filed here, so an empty answer comes from the type and not from a
    // lacking maker.
    for (int type : {T::SURVIEW, T::WORLD_BOSS, -1, 13, 1000}) {
        SCOPED_TRACE(type);
        EXPECT_FALSE(KzBattleFieldMng::class_name(type));
        EXPECT_FALSE(KzBattleFieldMng::get(type));
    }
}

// A known type alone is not enough for get: it answers only while a maker is filed. PASS goes from
// nothing to a maker and back within one test, so an answer remembered from an earlier lookup
// would show.
TEST_F(FieldRegistryTest, AClassWithNoMakerFiledAnswersNothing) {
    EXPECT_FALSE(KzBattleFieldMng::get(KzBattleFieldType::PASS));
    KzBattleFieldMng::file_class("KzBattleFieldForPass", [](KzBattleScene*, std::shared_ptr<KzBattleBundle>) {
        return std::shared_ptr<KzBattleField>();
    });
    EXPECT_TRUE(KzBattleFieldMng::get(KzBattleFieldType::PASS));
    KzBattleFieldMng::remove_class("KzBattleFieldForPass");
    EXPECT_FALSE(KzBattleFieldMng::get(KzBattleFieldType::PASS));
}

// --- controller ---------------------------------------------------------------------------

TEST(BattleControllerTest, DestroyAndReleaseDropTheBundleAndKeepTheFailFlag) {
    // The flag outlives scene changes: the town reads it after the change that ends a lost
    // battle, and only the town clears it.
    for (auto hook : {&KzBattleController::destroy, &KzBattleController::release}) {
        // A new controller for each hook, so that what destroy leaves behind can't make the check
        // of release pass.
        KzBattleController c;
        EXPECT_FALSE(c.bundle_);
        EXPECT_FALSE(c.get_fail_flag());
        c.bundle_ = std::make_shared<KzBattleBundle>();
        c.set_fail_flag(true);
        (c.*hook)();
        EXPECT_FALSE(c.bundle_);
        // Compared with a filled optional, so the check fails both when the hook sets the flag to
        // false and when it unsets it.
        EXPECT_EQ(c.get_fail_flag(), std::optional<bool>(true));
        // A second call on an empty controller is harmless.
        (c.*hook)();
        EXPECT_FALSE(c.bundle_);
    }
}

// --- field kernel -----------------------------------------------------------------------

class FieldTest : public ::testing::Test {
protected:
    // The socket is global, so one left by an earlier test would otherwise be seen by this one.
    void SetUp() override { g_socket().reset(); }
    // The field is destroyed while the socket still exists, then both are let go. The field is
    // null if the test made none, and destroy may come a second time when the test has already
    // called it.
    void TearDown() override {
        if (field) field->destroy();
        field.reset();
        g_socket().reset();
    }
    engine::TestDriver driver;
    std::shared_ptr<KzBattleField> field;
};

TEST_F(FieldTest, TheBattleSchedulerRunsOnlyWhenTheTimelineIsAdvanced) {
    field = std::make_shared<KzBattleField>(nullptr, nullptr);
    // A lockstep driver with no server tick granted holds the timeline still.
    auto lockstep = std::make_shared<KzBattleDriver>();
    // Replaces the driver that would otherwise move the timeline with the frames, as the next test
    // shows.
    field->battle_timeline_->set_driver(lockstep);

    int fired = 0;
    field->schedule([&](double) { ++fired; }, 0.5);
    // Two seconds of frames, four times the delay of 0.5 s, so a scheduler tied to frames would
    // have fired by now.
    driver.advance(2.0, 0.1);
    EXPECT_EQ(fired, 0) << "director frames alone must not move battle time";

    // 0.4 s of battle time: not due yet.
    field->battle_timeline_->update(400);
    EXPECT_EQ(fired, 0);
    // The timeline counts in milliseconds and the schedule in seconds: 400 + 200 = 600 ms passes
    // the 0.5 s delay.
    field->battle_timeline_->update(200);
    EXPECT_EQ(fired, 1);
    // Held again: frames add nothing.
    driver.advance(2.0, 0.1);
    EXPECT_EQ(fired, 1);
}

// The counterpart of the test before: no driver is set, so the field's own one moves battle time
// along with the frames.
TEST_F(FieldTest, TheLocalDriverAdvancesBattleTimeOneTimelineUpdatePerFrame) {
    field = std::make_shared<KzBattleField>(nullptr, nullptr);
    int fired = 0;
    field->schedule([&](double) { ++fired; }, 0.5);
    // Four frames make 0.4 s and two more make 0.6 s. Neither check sits on the 0.5 s edge, where
    // the rounding of summed 0.1 steps could decide.
    driver.steps(4, 0.1);
    EXPECT_EQ(fired, 0);
    driver.steps(2, 0.1);
    EXPECT_EQ(fired, 1);
    // A destroyed field's scheduler is empty: later frames run nothing of it.
    field->destroy();
    driver.steps(10, 0.1);
    EXPECT_EQ(fired, 1);
}

// --- battle-data step over the stand-in server -----------------------------------------

class RequestDataTest : public FieldTest {
protected:
    // The base set-up empties the socket, so it must run before the new network object is put
    // there. The server listens before its thread starts, and its port is known by the time a test
    // connects.
    void SetUp() override {
        FieldTest::SetUp();
        ASSERT_GT(server.listen(), 0);
        server.startThread();
        g_socket() = std::make_shared<KzNetwork>();
    }
    // The server is stopped before the base lets the client's socket go; the session state made by
    // the tests is cleared last.
    void TearDown() override {
        server.stop();
        FieldTest::TearDown();
        KzSession::clear();
    }
    // Frames of no battle time until the condition holds; the loopback needs real time.
    bool until(const std::function<bool()>& done) {
        // The limit is wall-clock time, because the server works on its own thread and the frames
        // here carry zero time. A reply that never comes gives false after five seconds instead of
        // hanging the run. A condition that already holds returns without a frame.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            driver.step(0);
        }
        return true;
    }
    tools::GameServer server;
};

// The smallest whole exchange: the step reports the teleport, gets a scene with no players and no
// rooms, and must still complete.
TEST_F(RequestDataTest, SendsTeleportCompleteAndCompletesOnAnEmptyEnterStage) {
    using tools::Field;
    korin::Packet enter(ST_ENTER_STAGE);
    enter.writeUint(10001);  // scene id
    enter.writeUint(0);      // players
    enter.writeUint(0);      // rooms
    // The script is set before the client connects. The expected -3 travels as an unsigned 32-bit
    // value, 4294967293.
    server.runScript(tools::Script()
                         .expect(PT_NTF_TELEPORT_COMPLETE, {Field::u32(static_cast<uint32_t>(-3))})
                         .send(enter));
    bool connected = false;
    kztest::LoginRoadStandIn road;
    // The flow starts only after this callback, so the step's packet goes out on a link whose
    // login is done.
    road.on_player_list = [&] { connected = true; };
    KzSession::new_status();
    ASSERT_TRUE(g_socket()->connect("127.0.0.1", server.port()));
    ASSERT_TRUE(until([&] { return connected; }));

    field = std::make_shared<KzBattleField>(nullptr, nullptr);
    int parsed = 0;
    field->add_listener(KzBattleFieldEvent::PARSE_COMPLETE,
                        KzHandler([&](KzEventDispatcher*, const KzArgs&) { ++parsed; }));
    // The flow is made of the one step, so the flow's COMPLETE means that the request step has
    // ended.
    auto flow = field->create_task_flow(KzBattleField::descriptors({KzBattleFieldTask::REQUEST_DATA}));
    bool done = false;
    flow->add_listener(KzTaskEvent::COMPLETE,
                       KzHandler([&](KzEventDispatcher*, const KzArgs&) { done = true; }));
    flow->start();

    ASSERT_TRUE(until([&] { return done; }));
    EXPECT_TRUE(server.scriptResult().ok());
    EXPECT_EQ(parsed, 1);
    // Task positions count from 1, so this is the flow's only step.
    auto step = std::dynamic_pointer_cast<KzBFTRequestData>(flow->get_task_at(1));
    ASSERT_TRUE(step);
    EXPECT_EQ(step->scene_id_, 10001u);
    EXPECT_TRUE(field->model_->players_.empty());
    EXPECT_TRUE(field->model_->monsters_.empty());

    // The step stopped listening: a second ST_ENTER_STAGE changes nothing.
    server.runScriptOnLatest(tools::Script().send(enter));
    ASSERT_TRUE(until([&] { return server.scriptResult().finished; }));
    // The server having sent the packet doesn't mean the client has read it; these frames give it
    // the chance. A step still listening would raise parsed to 2.
    driver.steps(5, 0);
    EXPECT_EQ(parsed, 1);
}

TEST_F(RequestDataTest, PlayersAndTwoRoomsOfTwoWavesArriveWhole) {
    using tools::Field;
    const BattleData data = BattleData::of_stage(10104, 2);
    server.runScript(tools::Script()
                         .expect(PT_NTF_TELEPORT_COMPLETE, {Field::u32(static_cast<uint32_t>(-3))})
                         .send(data.packet()));
    bool connected = false;
    kztest::LoginRoadStandIn road;
    road.on_player_list = [&] { connected = true; };
    KzSession::new_status();
    ASSERT_TRUE(g_socket()->connect("127.0.0.1", server.port()));
    ASSERT_TRUE(until([&] { return connected; }));

    field = std::make_shared<KzBattleField>(nullptr, nullptr);
    std::vector<int64_t> parsed_models;
    // The event's first argument is checked for its type, and an event carrying something else is
    // passed over.
    field->add_listener(KzBattleFieldEvent::ON_PARSE, KzHandler([&](KzEventDispatcher*, const KzArgs& v) {
                            if (auto m = kz_arg<std::shared_ptr<KzAttackerModel>>(v, 0))
                                parsed_models.push_back((*m)->get_oid());
                        }));
    auto flow = field->create_task_flow(KzBattleField::descriptors({KzBattleFieldTask::REQUEST_DATA}));
    bool done = false;
    flow->add_listener(KzTaskEvent::COMPLETE,
                       KzHandler([&](KzEventDispatcher*, const KzArgs&) { done = true; }));
    flow->start();
    ASSERT_TRUE(until([&] { return done; }));

    const auto& m = *field->model_;
    ASSERT_EQ(m.players_.size(), 1u);
    EXPECT_EQ(m.players_[0].partner_count_, 1);
    ASSERT_EQ(m.players_[0].models_.size(), 1u);
    EXPECT_EQ(m.players_[0].models_[0]->get_kid(), 1) << "the job's model from the combatant table";
    // Only the player's object id 1 was reported as an attacker model, none of the monsters' ids.
    EXPECT_EQ(parsed_models, std::vector<int64_t>{1});
    EXPECT_EQ(m.max_room_, 2);
    ASSERT_EQ(m.monsters_.size(), 2u);
    // Ids run on through rooms, waves and monsters in the order sent: 2 x 2 x 2 = 8 monsters, 100
    // to 107, with room 2 starting at 104. A lost, doubled or swapped record breaks the run.
    int64_t oid = 100;
    for (const auto& room : m.monsters_) {
        ASSERT_EQ(room.size(), 2u);
        for (const auto& wave : room) {
            EXPECT_EQ(wave.max_wave_, 2);
            ASSERT_EQ(wave.monsters_.size(), 2u);
            for (const auto& mon : wave.monsters_) EXPECT_EQ(mon->get_oid(), oid++);
        }
    }
    EXPECT_EQ(m.current_room_, 1);
    EXPECT_EQ(m.current_wave_, 1);
    // The player's model and room 1's four monsters wait for their sheets.
    EXPECT_EQ(m.new_assets_.size(), 5u);
}

// --- battle data from a hostile server ---------------------------------------------------

class EnterStageTest : public FieldTest {
protected:
    // Needs no server: the step is already waiting when a test begins, and deliver hands it
    // packets directly.
    void SetUp() override {
        FieldTest::SetUp();
        g_socket() = std::make_shared<KzNetwork>();  // not connected: the teleport send fails quietly
        field = std::make_shared<KzBattleField>(nullptr, nullptr);
        field->add_listener(KzBattleFieldEvent::PARSE_COMPLETE,
                            KzHandler([this](KzEventDispatcher*, const KzArgs&) { ++parsed; }));
        flow = field->create_task_flow(KzBattleField::descriptors({KzBattleFieldTask::REQUEST_DATA}));
        flow->start();
    }
    void TearDown() override {
        // The flow is stopped while its field still exists, since the base tear-down destroys the
        // field.
        flow->stop();
        FieldTest::TearDown();
    }
    // Each value goes out as 32 bits, so only bodies without strings, bytes or shorts can be built
    // here. The handler gets a second packet made from the written body.
    void deliver(const std::vector<uint32_t>& uints) {
        korin::Packet w(ST_ENTER_STAGE);
        for (uint32_t v : uints) w.writeUint(v);
        g_socket()->message_handler(std::make_shared<korin::Packet>(ST_ENTER_STAGE, w.body()),
                                    ST_ENTER_STAGE);
    }
    std::shared_ptr<KzBattleFieldTaskFlow> flow;
    int parsed = 0;
};

TEST_F(EnterStageTest, CountsBeyondTheBodyDropThePacketWithoutAllocating) {
    // All bits set: 4294967295 when read as unsigned, -1 when read as signed. The cases use it for
    // both.
    constexpr uint32_t kAll = 0xFFFFFFFFu;
    struct Case {
        const char* field;
        std::vector<uint32_t> uints;
    };
    // Each body claims more than it holds. In the last one two rooms are announced, the first has
    // 0 waves, and the bytes end before the second room's wave count.
    const std::vector<Case> cases = {
        {"players", {10001, kAll, 0}},
        {"fighters of a player", {10001, 1, 9, 0x7FFFFFFF, 0}},
        {"negative fighter count", {10001, 1, 9, kAll, 0}},
        {"rooms", {10001, 0, kAll, 0}},
        {"waves of a room", {10001, 0, 1, kAll, 0, 0}},
        {"rooms cut short", {10001, 0, 2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // A new capture for each case, so the count of error lines covers one packet.
        engine::LogCapture log;
        deliver(c.uints);
        const auto errors = std::count_if(log.lines().begin(), log.lines().end(), [](const std::string& l) {
            return l.find("[ERR]") != std::string::npos;
        });
        EXPECT_EQ(errors, 1) << "one line for the dropped packet";
        EXPECT_TRUE(log.contains("[ERR][KzNetwork] bad packet ST_ENTER_STAGE"));
        EXPECT_EQ(parsed, 0);
        // The fighter cases fail after a player's id has been read, so this also shows that
        // nothing half read reaches the model.
        EXPECT_TRUE(field->model_->players_.empty());
        EXPECT_TRUE(field->model_->monsters_.empty());
        EXPECT_EQ(field->model_->max_room_, 1);
    }
    // The step is still waiting: whole battle data ends it.
    deliver({10001, 0, 2, 1, 5, 30, 0, 0});
    // The body reads as scene 10001, 0 players, 2 rooms; room 1 has one wave with 5, 30 and 0
    // monsters, and room 2 has 0 waves.
    EXPECT_EQ(parsed, 1);
    ASSERT_EQ(field->model_->monsters_.size(), 2u);
    ASSERT_EQ(field->model_->monsters_[0].size(), 1u);
    EXPECT_EQ(field->model_->monsters_[0][0].mi_, 5u);
    EXPECT_EQ(field->model_->monsters_[0][0].level_interval_, 30u);
    EXPECT_TRUE(field->model_->monsters_[1].empty());
    EXPECT_EQ(field->model_->max_room_, 2);
}

// Monster records: each takes the spawn row its record names in its wave's group; a record cut
// short drops the whole packet, a record of a combatant without rows is left out.
TEST_F(EnterStageTest, MonsterRecordsAreBoundedAndReadWhole) {
    propMonster();
    const uint32_t group = static_cast<uint32_t>(*KzIdConst::resolve("MI_10101_1_1"));
    const uint32_t plain = static_cast<uint32_t>(*KzIdConst::resolve("PI_10101_1"));
    // scene, no players, one room of one wave: group, interval, then the monsters
    const std::vector<uint32_t> head = {10101, 0, 1, 1, group, 0};
    auto monster = [&](uint32_t oid, uint32_t sn, uint32_t spawn) {
        // A record is 5 + 9 + 1 = 15 values, 60 bytes, with the spawn row last.
        std::vector<uint32_t> r = {oid, oid, sn, 300, 300};
        for (int i = 0; i < 9; ++i) r.push_back(10);
        r.push_back(spawn);
        return r;
    };
    // The count is given apart from the records, so it can disagree with them. The cut drops
    // values from the end: a cut of 1 takes the last record's spawn row.
    auto packet = [&](uint32_t count, std::vector<std::vector<uint32_t>> records, size_t cut = 0) {
        std::vector<uint32_t> all = head;
        all.push_back(count);
        for (auto& r : records) all.insert(all.end(), r.begin(), r.end());
        all.resize(all.size() - cut);
        return all;
    };
    const std::pair<const char*, std::vector<uint32_t>> bad[] = {
        {"count beyond the bytes", packet(3, {monster(100, plain, 1)})},
        {"record cut short", packet(2, {monster(100, plain, 1), monster(101, plain, 2)}, 1)},
    };
    for (const auto& [what, uints] : bad) {
        SCOPED_TRACE(what);
        deliver(uints);
        EXPECT_EQ(parsed, 0);
        // In the second case monster 100 is complete and only 101 is short, yet neither is kept.
        EXPECT_TRUE(field->model_->monsters_.empty());
    }
    // No rows exist for 424242. Its 15 values must still be read past, or monster 102 would start
    // at the wrong place.
    deliver(packet(3, {monster(100, plain, 1), monster(101, 424242, 2), monster(102, plain, 3)}));
    ASSERT_EQ(parsed, 1);
    ASSERT_EQ(field->model_->monsters_.size(), 1u);
    const auto& wave = field->model_->monsters_[0][0];
    ASSERT_EQ(wave.monsters_.size(), 2u) << "the record without rows is left out";
    EXPECT_EQ(wave.monsters_[0]->get_oid(), 100);
    EXPECT_EQ(wave.monsters_[1]->get_oid(), 102);
    const auto* row = propMonster().get(group);
    // Spawn rows count from 1, so spawn 3 is MonList[2]. Monster 102 stands second in the wave
    // after the skipped one, but its place comes from its own record and not from that position.
    EXPECT_DOUBLE_EQ(wave.monsters_[1]->get_born_x(), row->MonList[2].column * 40.0);
    EXPECT_EQ(field->model_->new_assets_.size(), 2u) << "room 1's monsters wait for their sheets";
}

}  // namespace
