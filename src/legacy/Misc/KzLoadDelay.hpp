#pragma once
// Runs a long building function spread over frames. The load function is a coroutine
// (it answers a KzLoadDelay::Body) that gives up the rest of the frame wherever it writes
// `co_await loader.delay(n)`; it first runs in the frame after construction and goes on n
// frames after each delay. When it returns, the per-frame entry ends and the done callback
// runs in that same frame. stop() ends it early: the body never runs again and the done
// callback never comes, and the body's frame, the load function and the done callback are let
// go at once (a body that stops its own loader lets them go when it next suspends). A body
// that throws ends the load without the done callback (the error is logged).
#include <coroutine>
#include <exception>
#include <functional>

class KzLoadDelay {
public:
    class Body {
    public:
        struct promise_type {
            std::exception_ptr error;
            Body get_return_object() {
                return Body(std::coroutine_handle<promise_type>::from_promise(*this));
            }
            std::suspend_always initial_suspend() noexcept { return {}; }
            std::suspend_always final_suspend() noexcept { return {}; }
            void return_void() {}
            void unhandled_exception() { error = std::current_exception(); }
        };
        Body() = default;
        Body(Body&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
        Body& operator=(Body&& o) noexcept;
        Body(const Body&) = delete;
        Body& operator=(const Body&) = delete;
        ~Body();

    private:
        friend class KzLoadDelay;
        explicit Body(std::coroutine_handle<promise_type> h) : handle_(h) {}
        std::coroutine_handle<promise_type> handle_;
    };

    // Suspends the body for `frames` frame resumes.
    struct Delay {
        KzLoadDelay* loader;
        int frames;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<>) noexcept {
            loader->yields_left_ = frames < 1 ? 1 : frames;
        }
        void await_resume() const noexcept {}
    };

    using LoadFn = std::function<Body(KzLoadDelay& loader)>;

    // Without a load function nothing is scheduled.
    explicit KzLoadDelay(LoadFn load, std::function<void()> done = {});
    KzLoadDelay(const KzLoadDelay&) = delete;
    KzLoadDelay& operator=(const KzLoadDelay&) = delete;
    ~KzLoadDelay();

    // `co_await delay(n)` inside the load function: continue n frames later (1 by default).
    Delay delay(int frames = 1) { return Delay{this, frames}; }
    // Removes the per-frame entry and lets go of the body and the callbacks.
    void stop();
    bool is_running() const { return id_ != 0; }

    // The scheduler entry (0: none).
    int id_ = 0;

private:
    void tick();
    // The body's frame and what the load function and the done callback hold.
    void release();

    LoadFn load_;
    std::function<void()> done_;
    Body load_coroutine_;
    bool started_ = false;
    bool resuming_ = false;
    int yields_left_ = 0;
};
