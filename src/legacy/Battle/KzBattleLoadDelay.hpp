#pragma once
// Spreads heavy battle work (a wave's monsters) over battle frames. The work is a
// coroutine (it answers a KzBattleLoadDelay::Work) that gives up the rest of the battle
// frame wherever it writes `co_await loader.delay(n)`. A per-frame callback on the battle
// field's battle scheduler resumes it: the first time in the first battle frame after
// construction, then n battle frames after each delay. When the work returns, the
// completion (when given) runs in that same frame and the callback goes.
//
// Arguments of the work are bound into the work function by the caller. stop() (and the
// destructor) end it early without the completion; work that throws ends it without the
// completion and logs the error.
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>

#include "platform/engine/core/Scheduler.hpp"

class KzBattleContext;

class KzBattleLoadDelay {
public:
    class Work {
    public:
        struct promise_type {
            std::exception_ptr error;
            Work get_return_object() {
                return Work(std::coroutine_handle<promise_type>::from_promise(*this));
            }
            std::suspend_always initial_suspend() noexcept { return {}; }
            std::suspend_always final_suspend() noexcept { return {}; }
            void return_void() {}
            void unhandled_exception() { error = std::current_exception(); }
        };
        Work() = default;
        Work(Work&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
        Work& operator=(Work&& o) noexcept;
        Work(const Work&) = delete;
        Work& operator=(const Work&) = delete;
        ~Work();

    private:
        friend class KzBattleLoadDelay;
        explicit Work(std::coroutine_handle<promise_type> h) : handle_(h) {}
        std::coroutine_handle<promise_type> handle_;
    };

    struct Delay {
        KzBattleLoadDelay* loader;
        int frames;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<>) noexcept {
            loader->frames_left_ = frames < 1 ? 1 : frames;
        }
        void await_resume() const noexcept {}
    };

    using WorkFn = std::function<Work(KzBattleLoadDelay& loader)>;

    // Without work or without a battle scheduler nothing is scheduled.
    KzBattleLoadDelay(KzBattleContext* context, WorkFn work, std::function<void()> completion = {});
    KzBattleLoadDelay(const KzBattleLoadDelay&) = delete;
    KzBattleLoadDelay& operator=(const KzBattleLoadDelay&) = delete;
    ~KzBattleLoadDelay();

    // Inside the work: `co_await loader.delay(n)` waits n battle frames (1 when absent).
    Delay delay(int frame_num = 1) { return Delay{this, frame_num}; }
    void stop();
    bool is_running() const { return id_ != engine::Scheduler::INVALID_ID; }

    // The per-frame callback on the battle scheduler (INVALID_ID: none).
    engine::ScheduleId id_ = engine::Scheduler::INVALID_ID;

private:
    void resume();

    std::shared_ptr<engine::Scheduler> scheduler_;
    WorkFn work_;
    std::function<void()> completion_;
    Work co_;
    bool started_ = false;
    int frames_left_ = 0;
};
