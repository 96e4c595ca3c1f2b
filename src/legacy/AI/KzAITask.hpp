#pragma once
// The resumable work of an AI: a node's run answers a KzAITask, which is either finished
// (leaves: a plain result, no coroutine frame; control nodes and decorators that ran to their
// end at once) or a coroutine suspended until a later heartbeat, which a parent co_awaits.
//
// A coroutine starts at once, inside the call that creates it, like a plain call, so a pass
// that never waits runs as nested calls. A coroutine that waits for the next heartbeat
// (KzAIHeartbeatWait) records where it stands and returns; each parent that awaits it then
// records itself as the one to continue and returns too, up to whoever resumed the chain.
// When the heartbeat later continues the waiting coroutine and it finishes, control
// transfers straight back to its awaiting parent, however deep.
//
// An exception raised inside the chain travels up through the awaiting parents like a
// plain call's exception and finally ends the outermost task (done() then holds).
//
// Frames come from KzAIFramePool, so a heartbeat in steady state allocates none.
#include <coroutine>
#include <cstddef>
#include <exception>
#include <utility>

#include "src/legacy/AI/KzAIFramePool.hpp"

class KzAITask {
public:
    struct promise_type {
        int value_ = 0;
        std::exception_ptr error_;
        std::coroutine_handle<> continuation_;

        static void* operator new(std::size_t size) { return KzAIFramePool::allocate(size); }
        static void operator delete(void* frame, std::size_t size) noexcept {
            KzAIFramePool::release(frame, size);
        }

        KzAITask get_return_object() {
            return KzAITask(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_never initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            // Back to the parent that awaits this coroutine; when it finished inside the call
            // that created it, no parent awaits yet and control returns to that call.
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                std::coroutine_handle<> next = h.promise().continuation_;
                return next ? next : std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_value(int value) { value_ = value; }
        void unhandled_exception() { error_ = std::current_exception(); }
    };

    // A task that is already finished with `result` (what a leaf answers); implicit so
    // that a leaf can simply `return SUCCESS;`.
    KzAITask(int result) : value_(result) {}
    KzAITask(KzAITask&& other) noexcept : handle_(std::exchange(other.handle_, {})), value_(other.value_) {}
    KzAITask& operator=(KzAITask&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
            value_ = other.value_;
        }
        return *this;
    }
    KzAITask(const KzAITask&) = delete;
    KzAITask& operator=(const KzAITask&) = delete;
    ~KzAITask() {
        if (handle_) handle_.destroy();
    }

    // --- awaited by a parent ---
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    // The child waits for a heartbeat: the parent waits with it, to be continued when the
    // child finishes.
    void await_suspend(std::coroutine_handle<> awaiting) noexcept {
        handle_.promise().continuation_ = awaiting;
    }
    int await_resume() const {
        if (!handle_) return value_;
        if (handle_.promise().error_) std::rethrow_exception(handle_.promise().error_);
        return handle_.promise().value_;
    }

    // --- driven from outside (the AI's outermost task) ---
    // The suspended coroutine's handle; empty for a finished task.
    std::coroutine_handle<> handle() const {
        return handle_ && !handle_.done() ? std::coroutine_handle<>(handle_) : std::coroutine_handle<>();
    }
    bool done() const { return !handle_ || handle_.done(); }
    // The exception that ended the task, if any.
    std::exception_ptr error() const { return handle_ ? handle_.promise().error_ : nullptr; }

private:
    explicit KzAITask(std::coroutine_handle<promise_type> handle) : handle_(handle) {}
    std::coroutine_handle<promise_type> handle_;
    int value_ = 0;
};

// Suspends the running chain until the next heartbeat: stores the suspended coroutine in
// `slot`, which the heartbeat resumes.
struct KzAIHeartbeatWait {
    std::coroutine_handle<>* slot;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const noexcept { *slot = h; }
    void await_resume() const noexcept {}
};
