// One whole frame in town 101 with the own character standing, beside the same frame with 50
// other players walking about the street as the area-of-interest packets move them, every
// figure with its body clips: the logic (the director's step: scheduler, actions, the figures'
// walks, the map's camera), then the client's renderer drawing the scene into a 1136 x 640
// offscreen software surface, as the frames take turns in the client.
//
// The drawing is timed beside the same renderer sending every picture copy to SDL as a copy of
// its own (the way it drew before it batched copies); the warm-up frames draw both ways and
// must come out alike pixel for pixel, or the run fails. Counters: logic_us and draw_us per
// frame, draw_calls (calls into SDL that draw, per frame) and draw_calls_max of the batched
// frames and separate_draw_calls of the others, frame_share (logic and drawing against the
// 16.7 ms frame), and the side-by-side ratio of the batched drawing against the separate
// copies.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <any>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "bench/SideBySide.hpp"
#include "platform/backend/Offscreen.hpp"
#include "platform/backend/SceneRenderer.hpp"
#include "platform/engine/audio/AudioEngine.hpp"
#include "platform/engine/core/Director.hpp"
#include "platform/engine/core/TestDriver.hpp"
#include "platform/native/Packet.hpp"
#include "platform/native/protocol/Protocol.hpp"
#include "src/legacy/Controller.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Core/KzUpcall.hpp"
#include "src/legacy/Data/prop_scenes.hpp"
#include "src/legacy/Hud/KzLayerMap.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Network/KzNetwork.hpp"
#include "src/legacy/Player/KzDispacher.hpp"
#include "src/legacy/Player/KzPlayer.hpp"
#include "src/legacy/Player/KzPlayerMng.hpp"
#include "src/legacy/Player/KzWorldStage.hpp"
#include "src/legacy/Scene/KzSceneConst.hpp"
#include "src/legacy/Scene/KzSceneController.hpp"
#include "src/legacy/Scene/KzSceneMng.hpp"

namespace {

constexpr int TOWN = 101;
constexpr double FRAME = 1.0 / 60;

korin::Packet incoming(uint16_t type, const std::function<void(korin::Packet&)>& write) {
    korin::Packet p(type);
    write(p);
    return korin::Packet(type, p.body());
}

// A logged-in session standing in town 101; `walkers` other players come into view.
class Town {
public:
    explicit Town(int walkers) {
        engine::AudioEngine::instance().setForceSilent(true);
        KzSession::clear();
        KzUpcall<KzWorldStage>::install(nullptr);
        LegacyCompat::unload();
        ModuleRegistry::instance().register_module(LegacyCompat::BOOT_MODULE, [] { return std::any{}; });
        LegacyCompat::load();
        // The figures' clips: the town's load list names their sheets through this index.
        ModuleRegistry::instance().require(ModuleRegistry::module_name("Data/action_assets"));
        KzLayerMap::install_services();
        g_socket().reset();  // requests go nowhere: the frame is what is measured
        KzSession::make_members(
            {"KzSceneMng", "KzLayerMng", "KzPlayerMng", "KzDispacher", "KzSceneController"});
        auto own = std::make_shared<KzPlayerModel>();
        own->is_role_ = 1;
        own->objid_ = 1;
        own->player_id_ = 1;
        own->player_name_ = "悟空";
        own->job_ = 1;
        own->set_position(10, 12);
        KzSession::get<KzPlayerMng>("KzPlayerMng")->set_player_owner_model(own);
        controller_ = kz_scene_controller();
        kz_scene_mng()->run_scene();
        auto notice = incoming(ST_NTF_TELEPORT, [](korin::Packet& p) {
            p.writeUint(TOWN);
            p.writeUint(10);
            p.writeUint(12);
            p.writeUbyte(0);
        });
        controller_->on_ntf_teleport(notice);
        for (int i = 0; i < 60; ++i) driver_.step(FRAME);
        const auto& record = prop_scenes().get(TOWN);
        columns_ = static_cast<uint32_t>(record.tile_width) - 2;
        for (int i = 0; i < walkers; ++i) {
            const uint32_t objid = 100 + static_cast<uint32_t>(i);
            auto enter = incoming(ST_PLAYER_ENTER_AOI, [&](korin::Packet& p) {
                for (uint32_t v : {objid, 2 + next() % columns_, 8 + next() % 8, objid}) p.writeUint(v);
                p.writeUbyte(10);
                p.writeUbyte(200);
                for (int k = 0; k < 5; ++k) p.writeInt(0);
                p.writeUbyte(0);
                p.writeUbyte(0);
                p.writeUint(0);
                p.writeUint(0);
                p.writeUbyte(1);
                p.writeUint(1 + objid % 4);
                p.writeString("行者" + std::to_string(i));
                p.writeString("");
                p.writeUint(0);
            });
            controller_->on_player_enter_aoi(enter);
            objids_.push_back(objid);
        }
    }
    ~Town() {
        KzSession::clear();
        KzUpcall<KzWorldStage>::install(nullptr);
        KzUpcall<KzTownMapLayers>::install(nullptr);
    }

    // One frame; every walker standing still is sent on to another tile of the street first.
    void frame() {
        auto players = KzSession::get<KzPlayerMng>("KzPlayerMng");
        for (uint32_t objid : objids_) {
            auto figure = players->get_player_by_objid(static_cast<int>(objid));
            auto* player = figure ? dynamic_cast<KzPlayer*>(figure->get_figure_node().get()) : nullptr;
            if (!player || player->get_status() != PLAYER_STATUS_STATION) continue;
            auto move = incoming(ST_OBJ_MOVE, [&](korin::Packet& p) {
                p.writeUint(objid);
                p.writeUint(1);
                p.writeUint(2 + next() % columns_);
                p.writeUint(8 + next() % 8);
            });
            controller_->on_player_move(move);
        }
        driver_.step(FRAME);
    }

    size_t walkers_shown() const {
        auto players = KzSession::get<KzPlayerMng>("KzPlayerMng");
        return players ? players->get_player_list().size() : 0;
    }
    // Every figure shown, the own one included, plays a body clip.
    bool figures_have_bodies() const {
        auto players = KzSession::get<KzPlayerMng>("KzPlayerMng");
        if (!players) return false;
        for (const auto& [pid, figure] : players->get_player_list()) {
            auto* player = dynamic_cast<KzPlayer*>(figure->get_figure_node().get());
            if (!player || !player->current_animate_) return false;
        }
        return true;
    }
    // The x of every walker's figure, to see that the frames move them.
    std::vector<double> walker_xs() const {
        std::vector<double> xs;
        auto players = KzSession::get<KzPlayerMng>("KzPlayerMng");
        for (const auto& [pid, figure] : players->get_player_list())
            xs.push_back(figure->get_figure_node()->get_point_positionX());
        return xs;
    }

private:
    // A fixed sequence, so every run walks the same way.
    uint32_t next() {
        seed_ = seed_ * 1664525u + 1013904223u;
        return seed_ >> 8;
    }

    engine::TestDriver driver_;
    std::shared_ptr<KzSceneController> controller_;
    std::vector<uint32_t> objids_;
    uint32_t columns_ = 1;
    uint32_t seed_ = 12345;
};

constexpr int kW = 1136, kH = 640;

int pixels_differing(const backend::Offscreen& a, const backend::Offscreen& b) {
    int differ = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) differ += a.pixelAt(x, y) != b.pixelAt(x, y);
    return differ;
}

double seconds_of(const std::function<void()>& work) {
    const auto t0 = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void town_frame(benchmark::State& state) {
    const int walkers = static_cast<int>(state.range(0));
    Town town(walkers);
    if (town.walkers_shown() != static_cast<size_t>(walkers)) {
        state.SkipWithError("the walkers did not get their figures");
        return;
    }
    auto& director = engine::Director::instance();
    director.getView().setFrameSize(kW, kH);
    backend::Offscreen out(kW, kH), separate_out(kW, kH);
    backend::SceneRenderer renderer(out.renderer()), separate(separate_out.renderer());
    separate.setBatchCopies(false);
    double calls = 0, separate_calls = 0;
    int most_calls = 0;
    auto draw = [&] {
        renderer.renderDirector(director);
        SDL_RenderFlush(out.renderer());
        calls += renderer.lastDrawCalls();
        most_calls = std::max(most_calls, renderer.lastDrawCalls());
    };
    auto draw_separately = [&] {
        separate.renderDirector(director);
        SDL_RenderFlush(separate_out.renderer());
        separate_calls += separate.lastDrawCalls();
    };

    const auto before = town.walker_xs();
    double differ = 0;
    for (int i = 0; i < 30; ++i) {
        town.frame();
        draw();
        draw_separately();
        differ += pixels_differing(out, separate_out);
    }
    state.counters["pixels_differ"] = differ;
    if (differ != 0) {
        state.SkipWithError("the batched frames' pixels differ from the separate copies'");
        return;
    }
    if (walkers > 0 && town.walker_xs() == before) {
        state.SkipWithError("the walkers do not walk");
        return;
    }
    if (!town.figures_have_bodies()) {
        state.SkipWithError("a figure plays no body clip");
        return;
    }

    double logic = 0;
    calls = separate_calls = 0;
    most_calls = 0;
    SideBySide drawing(state);
    for (auto _ : state) {
        logic += seconds_of([&] { town.frame(); });
        drawing.round(draw, draw_separately);
    }
    drawing.report();
    const double frames = static_cast<double>(state.iterations());
    const double draw_s = drawing.project_seconds() / frames;
    state.counters["walkers"] = walkers;
    state.counters["logic_us"] = logic / frames * 1e6;
    state.counters["draw_us"] = draw_s * 1e6;
    state.counters["frame_share"] = (logic / frames + draw_s) * 60;
    state.counters["draw_calls"] = calls / frames;
    state.counters["draw_calls_max"] = most_calls;
    state.counters["separate_draw_calls"] = separate_calls / frames;
}

BENCHMARK(town_frame)->Arg(0)->Arg(50)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
