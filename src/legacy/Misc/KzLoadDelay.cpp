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
    if (id_ != 0) {
        unscheduleScriptEntry(id_);
        id_ = 0;
    }
    // A body stopping its own loader is still running on its frame: it goes once it suspends.
    if (!resuming_) release();
}

void KzLoadDelay::release() {
    // The frame first: a lambda body's captures live in the load function.
    load_coroutine_ = Body{};
    load_ = nullptr;
    done_ = nullptr;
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
    resuming_ = true;
    handle.resume();
    resuming_ = false;
    if (!handle.done()) {
        if (id_ == 0) release();  // stopped by the body itself
        return;
    }
    std::exception_ptr error = handle.promise().error;
    // The done callback may end this object: copy it and leave nothing to touch after it. A
    // body that stopped its loader gets no done callback either.
    std::function<void()> done = error || id_ == 0 ? nullptr : done_;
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
