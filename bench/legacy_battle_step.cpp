// One 20 ms logic step of a stage battle with 40 fighters: twenty on each side, every one with
// its behaviour-tree AI, walking, attacking and hit-testing on the battle floor of stage 10104.
// The counter step_share_pct is the step's time as a share of the 20 ms it stands for (the
// battle must leave the frame almost whole to drawing); the target is under 2.5 %. Once the
// fight is under way a step must not touch the disk nor repeat a report: fs_calls_per_step
// counts the engine file layer's file-system calls (lookups of sounds, fonts and pictures)
// and log_lines_per_step the log lines, both over the timed steps.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>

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
constexpr int PER_SIDE = 20;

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

// The battle, built once for every run of the benchmark and kept for the program's life.
struct Battle {
    Battle() {
        engine::AudioEngine::instance().setForceSilent(true);
        LegacyCompat::unload();
        ModuleRegistry::instance().register_module(LegacyCompat::BOOT_MODULE, [] { return std::any{}; });
        LegacyCompat::load();
        UICreator::register_builtin();
        KzBattleLayout::register_creators();
        UILayoutMng::add_data_layouts();
        korin::ShaderPrograms::load();

        scene = std::make_shared<KzBattleScene>(SCENE_TYPE_STAGE, SCENE);
        driver.director().replaceScene(std::static_pointer_cast<engine::Scene>(scene->core()));
        driver.step(0);
        field = std::make_shared<KzBattleField>(scene.get(), nullptr);
        field->create_layout();
        for (int i = 0; i < 2 * PER_SIDE; ++i) {
            const bool left = i < PER_SIDE;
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
        // The fight under way: the sides have met before the steps are timed.
        for (int i = 0; i < 250; ++i) field->battle_timeline_->update(20);
    }
    engine::TestDriver driver;
    std::shared_ptr<KzBattleScene> scene;
    std::shared_ptr<KzBattleField> field;
    std::vector<std::shared_ptr<KzAttackerModel>> models;
};

// Log lines still go to stderr (as in the client), counted on the way.
long logLines = 0;

void BM_BattleLogicStepOf40Fighters(benchmark::State& state) {
    static const bool counting = [] {
        engine::setLogSink([](std::string_view line) {
            ++logLines;
            std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
        });
        return true;
    }();
    (void)counting;
    static Battle battle;
    auto& timeline = *battle.field->battle_timeline_;
    const auto& files = engine::FileUtils::instance();
    const uint64_t callsBefore = files.fileSystemCalls();
    const long linesBefore = logLines;
    double seconds = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        timeline.update(20);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    const auto steps = static_cast<double>(state.iterations());
    state.counters["step_share_pct"] = 100 * seconds / steps / 0.020;
    state.counters["fs_calls_per_step"] = static_cast<double>(files.fileSystemCalls() - callsBefore) / steps;
    state.counters["log_lines_per_step"] = static_cast<double>(logLines - linesBefore) / steps;
    state.counters["fighters"] = static_cast<double>(battle.field->roles_.size());
}
BENCHMARK(BM_BattleLogicStepOf40Fighters)->Unit(benchmark::kMicrosecond);

}  // namespace
