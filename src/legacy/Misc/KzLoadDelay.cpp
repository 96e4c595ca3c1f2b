#include "src/legacy/Misc/KzLoadDelay.hpp"

#include <string>

#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/LegacyEngine.hpp"
#include "src/legacy/ModuleRegistry.hpp"

KzLoadDelay::Body& KzLoadDelay::Body::operator=(Body&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = {};
    }
    return *this;
}

KzLoadDelay::Body::~Body() {
    if (handle_) handle_.destroy();
}

KzLoadDelay::KzLoadDelay(LoadFn load, std::function<void()> done)
    : load_(std::move(load)), done_(std::move(done)) {
    if (!load_) return;
    id_ = scheduleScriptFunc([this](double) { tick(); }, 0, false);
}

KzLoadDelay::~KzLoadDelay() {
    stop();
}

void KzLoadDelay::stop() {
    if (id_ == 0) return;
    unscheduleScriptEntry(id_);
    id_ = 0;
}

void KzLoadDelay::tick() {
    if (!started_) {
        started_ = true;
        load_coroutine_ = load_(*this);
        if (!load_coroutine_.handle_) {  // not a coroutine body: nothing to run
            stop();
            return;
        }
    } else if (yields_left_ > 1) {
        --yields_left_;
        return;
    }
    yields_left_ = 0;
    auto handle = load_coroutine_.handle_;
    handle.resume();
    if (!handle.done()) return;
    std::exception_ptr error = handle.promise().error;
    // The done callback may end this object: copy it and leave nothing to touch after it.
    std::function<void()> done = error ? nullptr : done_;
    stop();
    if (error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            trace(std::string("[ERR] KzLoadDelay: load function failed: ") + e.what());
        } catch (...) {
            trace("[ERR] KzLoadDelay: load function failed");
        }
        return;
    }
    if (done) done();
}

static KzModuleRegistrar registrar("legacy.Misc.KzLoadDelay", [] { return std::any{}; });
