#include "src/korin/TaskFlow.hpp"

#include "platform/engine/base/Assert.hpp"
#include "platform/engine/base/Log.hpp"

namespace korin {

TaskFlow::TaskFlow(std::string name) : Task(std::move(name)) {
    root_ = this;
    onComplete_ = Listener([this](const Event&) { onTaskComplete(); });
}

TaskFlow::~TaskFlow() {
    if (current_) current_->removeEventListener(Event::COMPLETE, onComplete_, this);
}

void TaskFlow::push(std::shared_ptr<Task> task) {
    tasks_.push_back(std::move(task));
}

void TaskFlow::insert(size_t index, std::shared_ptr<Task> task) {
    if (index < 1 || index > tasks_.size() + 1) {
        assertFail("Index out of range(index=" + std::to_string(index) + ").");
    }
    tasks_.insert(tasks_.begin() + static_cast<std::ptrdiff_t>(index - 1), std::move(task));
}

std::optional<std::pair<size_t, std::shared_ptr<Task>>> TaskFlow::find(const std::string& name) const {
    for (size_t i = 0; i < tasks_.size(); ++i) {
        if (tasks_[i]->name() == name) return std::make_pair(i + 1, tasks_[i]);
    }
    return std::nullopt;
}

void TaskFlow::start() {
    // Started again while a task runs: that task stops and its completion is no longer
    // followed; the flow begins at its first task.
    if (current_) stop();
    if (tasks_.empty()) {
        complete();
        return;
    }
    runFrom(1);
}

void TaskFlow::stop() {
    advancePending_ = false;
    if (!current_) return;
    Task* task = current_;
    current_ = nullptr;
    task->removeEventListener(Event::COMPLETE, onComplete_, this);
    task->stop();
}

void TaskFlow::runFrom(size_t index) {
    for (;;) {
        setUp(index);
        if (!advancePending_) return;
        advancePending_ = false;
        // The list's length now: tasks pushed while the flow runs are run too.
        if (currentIndex_ >= tasks_.size()) {
            complete();
            return;
        }
        index = currentIndex_ + 1;
    }
}

void TaskFlow::setUp(size_t index) {
    std::shared_ptr<Task> task = tasks_.at(index - 1);  // held: the task may drop itself
    engine::log("=> " + root_->name() + " start:  " + task->name());
    currentIndex_ = index;
    lastRunningTask_ = root_->runningTask_;
    root_->runningTask_ = task.get();
    task->setRoot(root_);
    current_ = task.get();
    task->addEventListener(Event::COMPLETE, onComplete_, this);
    const bool outer = settingUp_;
    settingUp_ = true;
    advancePending_ = false;
    try {
        task->prepare();
        task->start();
    } catch (...) {
        settingUp_ = outer;
        throw;
    }
    settingUp_ = outer;
}

void TaskFlow::onTaskComplete() {
    if (!current_) return;
    current_->removeEventListener(Event::COMPLETE, onComplete_, this);
    current_ = nullptr;
    root_->runningTask_ = lastRunningTask_;
    if (settingUp_) {
        advancePending_ = true;  // runFrom's loop moves on once start() has returned
        return;
    }
    if (currentIndex_ >= tasks_.size())
        complete();
    else
        runFrom(currentIndex_ + 1);
}

}  // namespace korin
