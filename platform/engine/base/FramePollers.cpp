#include "platform/engine/base/FramePollers.hpp"

#include <vector>

namespace engine {

FramePollers& FramePollers::instance() {
    // Never destroyed: sockets and transfers held by other globals remove their pollers from
    // their destructors, whatever order the program's exit runs them in.
    static FramePollers& p = *new FramePollers;
    return p;
}

int FramePollers::add(std::function<void()> poller) {
    int id = nextId_++;
    pollers_.emplace(id, std::move(poller));
    return id;
}

void FramePollers::remove(int id) {
    pollers_.erase(id);
}

int FramePollers::addIdle(std::function<bool(double seconds)> wait) {
    int id = nextId_++;
    idle_.emplace(id, std::move(wait));
    return id;
}

void FramePollers::removeIdle(int id) {
    idle_.erase(id);
}

void FramePollers::runWhenIdle(std::function<void()> task) {
    if (task) idleTasks_.push_back(std::move(task));
}

void FramePollers::runIdleTasks() {
    // Taken first: a task may hand out another, which waits for the next turn.
    auto tasks = std::move(idleTasks_);
    idleTasks_.clear();
    for (auto& task : tasks) task();
}

bool FramePollers::idle(double seconds) {
    runIdleTasks();
    if (idle_.empty()) return false;
    auto wait = idle_.begin()->second;  // copy: the work may remove itself
    if (wait(seconds)) deliveryDue_ = true;
    return true;
}

void FramePollers::runAll() {
    deliveryDue_ = false;
    runIdleTasks();
    std::vector<int> ids;
    ids.reserve(pollers_.size());
    for (auto& [id, fn] : pollers_) ids.push_back(id);
    for (int id : ids) {
        auto it = pollers_.find(id);
        if (it == pollers_.end()) continue;  // removed by an earlier poller this frame
        auto fn = it->second;                // copy: the poller may remove itself
        fn();
    }
}

}  // namespace engine
