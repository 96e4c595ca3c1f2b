// One 20 ms logic step of a stage battle with 40 fighters: twenty on each side, every one with
// its behaviour-tree AI, walking, attacking and hit-testing on the battle floor of stage 10104.
// The counter step_share_pct is the step's time as a share of the 20 ms it stands for (the
// battle must leave the frame almost whole to drawing); the target is under 2.5 %. Once the
// fight is under way a step must not touch the disk nor repeat a report: fs_calls_per_step
// counts the engine file layer's file-system calls (lookups of sounds, fonts and pictures)
// and log_lines_per_step the log lines, both over the timed steps; allocs_per_step counts
// the heap allocations.
//
// BM_BattleStepBesideUncachedLookups times the step beside a second, identical battle whose
// steps also do what a step did before sounds, fonts and clip frames were looked up once per
// name: every lookup now answered from memory searches the disk again as the file layer then
// did (one std::filesystem probe per search folder until the name is found), a missing
// sound or font is reported again each time, and every clip frame shown asks the frame cache
// again, with a missing one reported once per clip frame. The two battles have their own
// fighters, clips and models; the engine's caches are shared and the extra work of the
// reference only reads them. ratio = project / reference.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <sys/stat.h>

#include "bench/AllocationCounter.hpp"
#include "bench/SideBySide.hpp"

#include "platform/engine/audio/AudioEngine.hpp"
#include "platform/engine/base/FileUtils.hpp"
#include "platform/engine/base/Log.hpp"
#include "platform/engine/cache/SpriteFrameCache.hpp"
#include "platform/engine/core/Scene.hpp"
#include "platform/engine/core/TestDriver.hpp"
#include "platform/engine/legacy/LegacyFrame.hpp"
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

// A battle, built once per use and kept for the program's life.
struct Battle {
    Battle() {
        auto& driver = boot();
        KzBattleUtil::reset();
        scene = std::make_shared<KzBattleScene>(SCENE_TYPE_STAGE, SCENE);
        // Each battle's scene runs inside the driver's scene, so that battles built one
        // after the other all run (a scene replaced stops its nodes' actions).
        driver.scene()->addChild(scene->core());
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

// The lookups as the engine made them before it kept their answers.
namespace uncached {

// The file layer's search: a probe of every search folder in order until one holds the name.
std::string findFile(const std::string& name) {
    const auto& files = engine::FileUtils::instance();
    if (name.empty()) return "";
    std::error_code ec;
    if (engine::FileUtils::isAbsolute(name)) return std::filesystem::is_regular_file(name, ec) ? name : "";
    const bool refused = files.isContentCopyRefused(name);
    for (const auto& dir : files.searchPaths()) {
        if (refused && dir == files.contentPath()) continue;
        std::string full = dir + name;
        if (std::filesystem::is_regular_file(full, ec)) return full;
    }
    return "";
}

// The system fonts every name the game's folders lack draws with, tried in order.
const char* const FONT_FALLBACKS[] = {
    "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
    "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};

long fileLookups = 0, frameProbes = 0;

// A name answered from memory: the search (and report) the answer once cost.
void lookedUp(const char* kind, const std::string& name, const std::string&) {
    ++fileLookups;
    const std::string full = findFile(name);
    if (!full.empty()) return;
    if (std::strcmp(kind, "sound") == 0) {
        engine::log("[ERR] [AudioEngine] sound not found: \"" + name + "\"");
    } else if (std::strcmp(kind, "font") == 0) {
        for (const char* f : FONT_FALLBACKS) {
            struct stat st {};
            if (::stat(f, &st) == 0 && S_ISREG(st.st_mode)) return;
        }
        engine::log("[ERR] [FontResolver] no font file for \"" + name + "\"");
    } else if (std::strcmp(kind, "bitmap font") == 0) {
        engine::log("[ERR] [BitmapFontLabel] " + name + ": file not found");
    }
}

// A clip frame shown: the frame cache asked at every show, and a missing picture reported at
// the first show of each clip frame.
void shown(const legacy::LegacyFrame::Lookup& lookup) {
    if (!lookup.probed) {
        ++frameProbes;
        const auto picture = engine::SpriteFrameCache::instance().getSpriteFrameByName(lookup.frame.getFrameName());
        benchmark::DoNotOptimize(picture);
    }
    if (!lookup.found && lookup.firstLook && !lookup.reported)
        engine::log("[ERR] [LegacyFrame] no sprite frame \"" + lookup.frame.getFrameName() + "\"");
}

}  // namespace uncached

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

void BM_BattleLogicStepOf40Fighters(benchmark::State& state) {
    countLogLines();
    static Battle battle;
    const auto& files = engine::FileUtils::instance();
    const uint64_t callsBefore = files.fileSystemCalls();
    const long linesBefore = logLines;
    const size_t allocsBefore = bench_alloc::allocations();
    double seconds = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        battle.step();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    const auto steps = static_cast<double>(state.iterations());
    state.counters["step_share_pct"] = 100 * seconds / steps / 0.020;
    state.counters["fs_calls_per_step"] = static_cast<double>(files.fileSystemCalls() - callsBefore) / steps;
    state.counters["log_lines_per_step"] = static_cast<double>(logLines - linesBefore) / steps;
    state.counters["allocs_per_step"] = static_cast<double>(bench_alloc::allocations() - allocsBefore) / steps;
    state.counters["fighters"] = static_cast<double>(battle.field->roles_.size());
}
BENCHMARK(BM_BattleLogicStepOf40Fighters)->Unit(benchmark::kMicrosecond);

void BM_BattleStepBesideUncachedLookups(benchmark::State& state) {
    countLogLines();
    static Battle project;
    static Battle reference;
    const auto& files = engine::FileUtils::instance();
    SideBySide sides(state);
    uint64_t projectCalls = 0;
    long projectLines = 0, referenceLines = 0;
    const long lookupsBefore = uncached::fileLookups, probesBefore = uncached::frameProbes;
    for (auto _ : state) {
        sides.round(
            [&] {
                const uint64_t calls = files.fileSystemCalls();
                const long lines = logLines;
                project.step();
                projectCalls += files.fileSystemCalls() - calls;
                projectLines += logLines - lines;
            },
            [&] {
                const long lines = logLines;
                engine::FileLookupCache::setWatcher(uncached::lookedUp);
                legacy::LegacyFrame::setWatcher(uncached::shown);
                reference.step();
                engine::FileLookupCache::setWatcher(nullptr);
                legacy::LegacyFrame::setWatcher(nullptr);
                referenceLines += logLines - lines;
            });
    }
    sides.report();
    const auto steps = static_cast<double>(state.iterations());
    state.counters["fs_calls_per_step"] = static_cast<double>(projectCalls) / steps;
    state.counters["log_lines_per_step"] = static_cast<double>(projectLines) / steps;
    state.counters["ref_log_lines_per_step"] = static_cast<double>(referenceLines) / steps;
    state.counters["ref_file_lookups_per_step"] = static_cast<double>(uncached::fileLookups - lookupsBefore) / steps;
    state.counters["ref_frame_probes_per_step"] = static_cast<double>(uncached::frameProbes - probesBefore) / steps;
    // 1 while the two battles went the same way.
    const bool same = project.state() == reference.state();
    state.counters["same_battle"] = same ? 1 : 0;
    if (!same) state.SkipWithError("the two battles went different ways");
}
BENCHMARK(BM_BattleStepBesideUncachedLookups)->Unit(benchmark::kMicrosecond);

}  // namespace
