// One frame of town logic (the director's step: scheduler, actions, the figures' walks, the map's
// camera) in town 101 with the own character standing, beside the same frame with 50 other
// players walking about the street as the area-of-interest packets move them. No drawing: the
// counter frame is the logic time per frame, which must stay within 2 ms with the 50 walkers.
#include <benchmark/benchmark.h>

#include <any>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/audio/AudioEngine.hpp"
#include "platform/engine/core/TestDriver.hpp"
#include "platform/native/Packet.hpp"
#include "platform/native/protocol/Protocol.hpp"
#include "src/legacy/Controller.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Core/KzUpcall.hpp"
#include "src/legacy/Data/prop_scenes.hpp"
#include "src/legacy/Layer/KzLayerMap.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Network/KzNetwork.hpp"
#include "src/legacy/Player/KzDispacher.hpp"
#include "src/legacy/Player/KzPlayer.hpp"
#include "src/legacy/Player/KzPlayerMng.hpp"
#include "src/legacy/Player/KzWorldLinks.hpp"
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
        KzWorldLinks::session() = {};
        LegacyCompat::unload();
        ModuleRegistry::instance().register_module(LegacyCompat::BOOT_MODULE, [] { return std::any{}; });
        LegacyCompat::load();
        KzLayerMap::install_services();
        g_socket().reset();  // requests go nowhere: the frame is what is measured
        KzSession::make_members(
            {"KzSceneMng", "KzLayerMng", "KzPlayerMng", "KzDispacher", "KzSceneController"});
        auto& links = KzWorldLinks::session();
        links.dispacher = KzSession::get<KzDispacher>("KzDispacher");
        links.player_mng = KzSession::get<KzPlayerMng>("KzPlayerMng");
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
        KzWorldLinks::session() = {};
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

void town_frame(benchmark::State& state) {
    const int walkers = static_cast<int>(state.range(0));
    Town town(walkers);
    if (town.walkers_shown() != static_cast<size_t>(walkers)) {
        state.SkipWithError("the walkers did not get their figures");
        return;
    }
    const auto before = town.walker_xs();
    for (int i = 0; i < 30; ++i) town.frame();
    if (walkers > 0 && town.walker_xs() == before) {
        state.SkipWithError("the walkers do not walk");
        return;
    }
    for (auto _ : state) town.frame();
    state.counters["walkers"] = walkers;
    // Seconds per frame (shown with its unit prefix, "us" or "ms").
    state.counters["frame"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(town_frame)->Arg(0)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
