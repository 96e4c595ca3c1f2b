/*
 * Spreads work over ticks of the battle scheduler by resuming a coroutine from a scheduled
 * callback. The constructor schedules resume(), which creates the coroutine on the first tick and
 * drives it until it is done, waiting out frames_left_ in between. At the end it unschedules
 * itself, then calls the completion or, if the work threw, logs the error instead.
 */
#include "src/legacy/Battle/KzBattleLoadDelay.hpp"

#include <string>

#include "src/legacy/Battle/KzBattleContext.hpp"
#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/ModuleRegistry.hpp"

KzBattleLoadDelay::Work& KzBattleLoadDelay::Work::operator=(Work&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        // Emptying the source leaves a single owner, so the coroutine frame is destroyed once.
        o.handle_ = {};
    }
    return *this;
}

KzBattleLoadDelay::Work::~Work() {
    if (handle_) handle_.destroy();
}

KzBattleLoadDelay::KzBattleLoadDelay(KzBattleContext* context, WorkFn work, std::function<void()> completion)
    : work_(std::move(work)), completion_(std::move(completion)) {
    if (context) scheduler_ = context->get_battle_scheduler();
    // Without work or a scheduler nothing is scheduled, and the completion is not called.
    if (!work_ || !scheduler_) return;
    id_ = scheduler_->schedule([this](double) { resume(); }, 0);
}

KzBattleLoadDelay::~KzBattleLoadDelay() {
    // The scheduled callback captures this, so it must not outlive the object.
    stop();
}

void KzBattleLoadDelay::stop() {
    if (!is_running()) return;
    scheduler_->unschedule(id_);
    id_ = engine::Scheduler::INVALID_ID;
}

void KzBattleLoadDelay::resume() {
    if (!started_) {
        started_ = true;
        co_ = work_(*this);
        if (!co_.handle_) {
            stop();
            return;
        }
    } else if (frames_left_ > 1) {
        // With frames_left_ at 3, two ticks only count down and the third resumes the work.
        --frames_left_;
        return;
    }
    frames_left_ = 0;
    auto handle = co_.handle_;
    handle.resume();
    if (!handle.done()) return;
    std::exception_ptr error = handle.promise().error;
    // The completion may destroy this object: nothing of it is touched after the call.
    std::function<void()> completion = error ? nullptr : completion_;
    stop();
    if (error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            trace(std::string("[ERR] [KzBattleLoadDelay] work failed: ") + e.what());
        } catch (...) {
            trace("[ERR] [KzBattleLoadDelay] work failed");
        }
        return;
    }
    if (completion) completion();
}

static KzModuleRegistrar registrar("legacy.Battle.KzBattleLoadDelay", [] { return std::any{}; });
