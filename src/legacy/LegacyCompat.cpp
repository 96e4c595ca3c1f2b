/*
 * Holds the layer's process-wide state in one LayerState and serves it through free functions and
 * static methods. load creates the host record, snapshots the visible rectangle, starts the clock,
 * registers the launch pictures and frames, and finally requires the boot module. The scheduler
 * callback adds to the same state that os::millisecond reads. unload undoes the record and the
 * clock so that load can run again.
 */
#include "src/legacy/LegacyCompat.hpp"

#include <memory>

#include "platform/engine/base/Assert.hpp"
#include "platform/engine/cache/SpriteFrameCache.hpp"
#include "platform/engine/core/Director.hpp"
#include "platform/engine/core/Scheduler.hpp"
#include "platform/engine/texture/TextureCache.hpp"
#include "platform/native/Md5.hpp"
#include "platform/native/Runtime.hpp"
#include "platform/native/Settings.hpp"
#include "src/legacy/LaunchAssets.hpp"
#include "src/legacy/ModuleRegistry.hpp"

namespace {

struct LayerState {
    std::unique_ptr<LegacyPlatform> platform;
    double x = 0, y = 0, w = 0, h = 0;  // the visible rectangle read at load
    double milliseconds = 0;
    std::weak_ptr<engine::Scheduler> clockScheduler;
    engine::ScheduleId clockEntry = engine::Scheduler::INVALID_ID;
};

LayerState& state() {
    // Built on first use, so callers in other translation units do not depend on static
    // initialization order.
    static LayerState s;
    return s;
}

}  // namespace

korin::Runtime& Runtime() {
    return korin::Runtime::instance();
}

std::string LegacyPlatform::get_storage_path() const {
    return korin::Runtime::instance().getCacheDir() + "/";
}

LegacyPlatform& platform() {
    // Check is_loaded first where the layer may not be up yet, since the reference comes from
    // dereferencing the record.
    korin::kzAssert(state().platform != nullptr, "platform is nil");
    return *state().platform;
}

// ---- VisibleRect ----

double VisibleRect::getScaleX() {
    return engine::Director::instance().getView().getScaleX();
}
double VisibleRect::getScaleY() {
    return engine::Director::instance().getView().getScaleY();
}

void VisibleRect::refresh() {
    auto& d = engine::Director::instance();
    const auto origin = d.getVisibleOrigin();
    const auto size = d.getVisibleSize();
    // The point functions below answer from this snapshot, so a changed view shows in them only
    // after another refresh, while the scales are read live.
    auto& s = state();
    s.x = origin.x;
    s.y = origin.y;
    s.w = size.width;
    s.h = size.height;
}

LegacyPoint VisibleRect::left() {
    // Edge functions answer the middle of their edge. With origin (0, 60) and size 960 x 520, left
    // is (0, 320), top is (480, 580) and center is (480, 320).
    return {state().x, state().y + state().h / 2};
}
LegacyPoint VisibleRect::right() {
    return {state().x + state().w, state().y + state().h / 2};
}
LegacyPoint VisibleRect::top() {
    return {state().x + state().w / 2, state().y + state().h};
}
LegacyPoint VisibleRect::bottom() {
    return {state().x + state().w / 2, state().y};
}
LegacyPoint VisibleRect::center() {
    return {state().x + state().w / 2, state().y + state().h / 2};
}
LegacyPoint VisibleRect::leftTop() {
    return {state().x, state().y + state().h};
}
LegacyPoint VisibleRect::rightTop() {
    return {state().x + state().w, state().y + state().h};
}
LegacyPoint VisibleRect::leftBottom() {
    return {state().x, state().y};
}
LegacyPoint VisibleRect::rightBottom() {
    return {state().x + state().w, state().y};
}

// ---- clock, key, digest ----

double os::millisecond() {
    return state().milliseconds;
}

std::string get_protocol_key() {
    return korin::Settings::instance().get("protocol_key");
}

std::string strmd5(std::string_view text) {
    return korin::strmd5(text);
}

// ---- load sequence ----

void LegacyCompat::load() {
    auto& s = state();
    auto& director = engine::Director::instance();

    korin::kzAssert(s.platform == nullptr, "platform already exists");
    s.platform = std::make_unique<LegacyPlatform>();
    VisibleRect::refresh();

    s.milliseconds = 0;
    follow_scheduler();

    auto& textures = engine::TextureCache::instance();
    auto& frames = engine::SpriteFrameCache::instance();
    for (const auto& asset : LaunchAssets::list()) {
        textures.addImageOnFirstUse(std::string(RESOURCE_PATH) + asset.picture);
        frames.addSpriteFramesWithFile(std::string(RESOURCE_PATH) + asset.frames);
    }
    frames.addSpriteFramesWithFile(LOADING_BAR_FRAMES);

    // Comes last because the boot module may use platform(), the visible points and the clock as
    // soon as it loads.
    ModuleRegistry::instance().require(BOOT_MODULE);
}

void LegacyCompat::follow_scheduler() {
    auto& s = state();
    auto scheduler = engine::Director::instance().getScheduler();
    auto held = s.clockScheduler.lock();
    // Repeated calls on the same scheduler stop here; a second entry would count every frame
    // twice.
    if (held == scheduler && s.clockEntry != engine::Scheduler::INVALID_ID) return;
    // A scheduler that has been destroyed locks to null and needs no unscheduling. milliseconds is
    // left alone, so the count carries over to the new scheduler.
    if (held) held->unschedule(s.clockEntry);
    s.clockScheduler = scheduler;
    // dt is in seconds: a frame of 0.02 adds 20 milliseconds. The callback fetches the state
    // itself and captures nothing.
    s.clockEntry = scheduler->schedule([](double dt) { state().milliseconds += dt * 1000; }, 0, false);
}

bool LegacyCompat::is_loaded() {
    return state().platform != nullptr;
}

void LegacyCompat::unload() {
    auto& s = state();
    if (auto scheduler = s.clockScheduler.lock()) scheduler->unschedule(s.clockEntry);
    // The invalid id makes the next follow_scheduler install a callback even when the scheduler is
    // still the same one.
    s.clockEntry = engine::Scheduler::INVALID_ID;
    s.platform.reset();
    s.milliseconds = 0;
}

static KzModuleRegistrar registrar(LegacyCompat::MODULE, [] {
    // The module exports nothing, hence the empty any; requiring it is done for the effect of
    // load.
    LegacyCompat::load();
    return std::any{};
});
