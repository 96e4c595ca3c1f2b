/*
 * Lets a plain function take a place among tasks: start() runs it synchronously and reports
 * completion, so the task has finished when start() returns.
 */
#include "src/legacy/Core/KzTaskWrapper.hpp"

namespace {

class WrappedTask : public KzTask {
public:
    explicit WrappedTask(std::function<void()> fn) : fn_(std::move(fn)) {}
    void start() override {
        if (fn_) fn_();
        complete();
    }

private:
    std::function<void()> fn_;
};

}  // namespace

namespace KzTaskWrapper {

std::shared_ptr<KzTask> generate(std::function<void()> fn) {
    return std::make_shared<WrappedTask>(std::move(fn));
}

}  // namespace KzTaskWrapper
