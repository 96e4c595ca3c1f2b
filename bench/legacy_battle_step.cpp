// One 20 ms logic step of a stage battle on the battle floor of stage 10104, with 10, 40 and
// 100 fighters (half on each side), every one with its behaviour-tree AI, walking, attacking
// and hit-testing. The fight is under way before the steps are timed. Counters, over the
// timed steps:
// - step_share_pct: the step's mean time as a share of the 20 ms it stands for (the battle
//   must leave the frame almost whole to drawing);
// - allocs_per_step: the heap allocations of a step (at 40 fighters at most 10);
// - fs_calls_per_step and log_lines_per_step: the engine file layer's file-system calls
//   (lookups of sounds, fonts and pictures) and the log lines, both 0 once the fight is
//   under way (a step must not touch the disk nor repeat a report).
// Each timed step is followed, untimed, by the same step of a twin battle built alike; the
// run fails when the two battles no longer stand alike (same_battle), as when a step's
// result hangs on what an earlier battle or an earlier step left behind.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>

#include "bench/AllocationCounter.hpp"

#include "platform/engine/audio/AudioEngine.hpp"
#include "platform/engine/base/FileUtils.hpp"
#include "platform/engine/base/Log.hpp"
#include "platform/engine/core/Scene.hpp"
#include "platform/engine/core/TestDriver.hpp"
#include "platform/native/Packet.hpp"
#include "platform/native/PacketReader.hpp"
#include "src/data/ShaderPrograms.hpp"
#include "src/legacy/AI/KzAI.hpp"
#include "src/legacy/Battle/KzBattleLayout.hpp"
#include "src/legacy/Battle/KzBattleLocalSender.hpp"
#include "src/legacy/Battle/KzBattleRole.hpp"
#include "src/legacy/Battle/KzBattleRoleAIView.hpp"
#include "src/legacy/Battle/KzBattleScene.hpp"
#include "src/legacy/Battle/KzBattleTimeline.hpp"
#include "src/legacy/Battle/KzBattleUtil.hpp"
#include "src/legacy/BattleField/KzBattleField.hpp"
#include "src/legacy/Data/prop_monster.hpp"
#include "src/legacy/Data/prop_scenes.hpp"
#include "src/legacy/Layout/UICreator.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/Model/KzAttackerModel.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Scene/KzSceneConst.hpp"

namespace {

constexpr int SCENE = 10104;

// A monster of the stage's first group, read as the battle data carries it.
std::shared_ptr<KzAttackerModel> fighter(KzBattleField& field, int64_t oid, int team, int column) {
    const auto& wave = prop_scenes().get(SCENE).monster_list.front().front();
    const auto* group = propMonster().get(wave.group);
    korin::Packet p(0);
    p.writeUint(static_cast<uint32_t>(oid));
    p.writeUint(static_cast<uint32_t>(oid));
    p.writeUint(static_cast<uint32_t>(group->MonList[static_cast<size_t>(oid % 2)].combatant));
    for (uint32_t v : {1000000000u, 1000000000u, 80u, 20u, 80u, 20u, 0u, 0u, 0u, 0u, 0u}) p.writeUint(v);
    p.writeUint(1);
    korin::Packet sent(0, p.body());
    korin::PacketReader in(sent);
    auto m = std::make_shared<KzAttackerModel>(&field, field.tables_);
    m->init_monster_by_packet(in, {KzWaveEntry{}}, SCENE);
    m->team_id_ = team;
    m->born_x_ = 40.0 * column;
    m->born_z_ = 40.0 * (1 + oid % 7);
    return m;
}

// The game layer and the engine, started once for the program.
engine::TestDriver& boot() {
    static engine::TestDriver driver = [] {
        engine::AudioEngine::instance().setForceSilent(true);
        LegacyCompat::unload();
        ModuleRegistry::instance().register_module(LegacyCompat::BOOT_MODULE, [] { return std::any{}; });
        LegacyCompat::load();
        UICreator::register_builtin();
        KzBattleLayout::register_creators();
        UILayoutMng::add_data_layouts();
        korin::ShaderPrograms::load();
        // One random table for every run (the game fills it from the calendar time).
        KzBattleUtil::reset_random(20240601);
        return engine::TestDriver();
    }();
    return driver;
}

// A battle of `fighters` fighters, half on each side, built once per use and kept for the
// program's life.
struct Battle {
    explicit Battle(int fighters) {
        auto& driver = boot();
        KzBattleUtil::reset();
        scene = std::make_shared<KzBattleScene>(SCENE_TYPE_STAGE, SCENE);
        // Each battle's scene runs inside the driver's scene, so that battles built one
        // after the other all run (a scene replaced stops its nodes' actions).
        driver.scene()->addChild(scene->core());
        driver.step(0);
        field = std::make_shared<KzBattleField>(scene.get(), nullptr);
        field->create_layout();
        for (int i = 0; i < fighters; ++i) {
            const bool left = i < fighters / 2;
            auto m = fighter(*field, 100 + i, left ? 1 : -1, left ? 8 + i % 10 : 30 + i % 10);
            models.push_back(m);
            auto role = KzBattleRole::create(m->get_oid(), m.get());
            role->set_sender(field->local_sender_.get());
            role->set_position(m->get_born_x(), m->get_born_z());
            field->register_local_role(role);
            field->add_role(role);
            auto ai = std::make_shared<KzAI>(role->get_ai_view());
            role->set_ai(ai);
            ai->start();
        }
        field->start_game();
        clock = KzBattleUtil::millisecond();
        // The fight under way: the sides have met before the steps are timed.
        for (int i = 0; i < 250; ++i) step();
    }
    // The battle clock is the program's one: each battle runs on its own time.
    void step() {
        KzBattleUtil::reset();
        KzBattleUtil::update(static_cast<double>(clock) / 1000);
        field->battle_timeline_->update(20);
        clock = KzBattleUtil::millisecond();
    }
    // Where every fighter stands and how it is: equal for battles that went the same way.
    double state() const {
        double h = 0;
        for (const auto& role : field->roles_) {
            const auto* m = role->get_model();
            h = std::fmod(h * 31 + role->get_x() * 7 + role->get_z() * 13 + m->get_hp(), 1e15);
        }
        return h;
    }
    std::shared_ptr<KzBattleScene> scene;
    std::shared_ptr<KzBattleField> field;
    std::vector<std::shared_ptr<KzAttackerModel>> models;
    int64_t clock = 0;
};

// Log lines still go to stderr (as in the client), counted on the way.
long logLines = 0;

void countLogLines() {
    static const bool counting = [] {
        engine::setLogSink([](std::string_view line) {
            ++logLines;
            std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
        });
        return true;
    }();
    (void)counting;
}

// The timed battle and its twin, per number of fighters.
struct Twins {
    explicit Twins(int fighters) : timed(fighters), twin(fighters) {}
    Battle timed;
    Battle twin;
};

Twins& twins(int fighters) {
    static std::map<int, std::unique_ptr<Twins>> made;
    auto& t = made[fighters];
    if (!t) t = std::make_unique<Twins>(fighters);
    return *t;
}

void BM_BattleLogicStep(benchmark::State& state) {
    countLogLines();
    auto& battles = twins(static_cast<int>(state.range(0)));
    const auto& files = engine::FileUtils::instance();
    uint64_t calls = 0;
    long lines = 0;
    size_t allocs = 0;
    double seconds = 0;
    for (auto _ : state) {
        const uint64_t callsBefore = files.fileSystemCalls();
        const long linesBefore = logLines;
        const size_t allocsBefore = bench_alloc::allocations();
        const auto t0 = std::chrono::steady_clock::now();
        battles.timed.step();
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        allocs += bench_alloc::allocations() - allocsBefore;
        calls += files.fileSystemCalls() - callsBefore;
        lines += logLines - linesBefore;
        seconds += took;
        state.SetIterationTime(took);
        battles.twin.step();
    }
    if (battles.timed.state() != battles.twin.state()) {
        state.SkipWithError("same_battle: the timed battle and its twin no longer stand alike");
        return;
    }
    const auto steps = static_cast<double>(state.iterations());
    state.counters["step_share_pct"] = 100 * seconds / steps / 0.020;
    state.counters["allocs_per_step"] = static_cast<double>(allocs) / steps;
    state.counters["fs_calls_per_step"] = static_cast<double>(calls) / steps;
    state.counters["log_lines_per_step"] = static_cast<double>(lines) / steps;
    state.counters["fighters"] = static_cast<double>(battles.timed.field->roles_.size());
}
BENCHMARK(BM_BattleLogicStep)->Arg(10)->Arg(40)->Arg(100)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
