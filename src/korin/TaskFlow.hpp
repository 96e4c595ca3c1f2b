#pragma once
// A task that runs its tasks one after another and completes after the last one. A
// flow may be a task of another flow; every task of such a tree shares the outermost
// flow as root, which names the innermost task running (runningTask) and carries the
// context the steps share.
//
// Positions are 1-based, as in find(): the first task is at 1.
//
// A task may complete synchronously inside its own start(); the flow then sets up the
// next one before its own call returns. Such chains run in a loop, not by recursion,
// so a long flow of synchronous tasks needs no stack depth.
#include <any>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "src/korin/Task.hpp"

namespace korin {

class TaskFlow : public Task {
public:
    explicit TaskFlow(std::string name = "");
    ~TaskFlow() override;

    size_t count() const { return tasks_.size(); }
    void push(std::shared_ptr<Task> task);
    // Inserts at a position from 1 to count() + 1 ("Index out of range(index=%i)." otherwise).
    void insert(size_t index, std::shared_ptr<Task> task);
    // Position and task of the first task with that name.
    std::optional<std::pair<size_t, std::shared_ptr<Task>>> find(const std::string& name) const;
    const std::vector<std::shared_ptr<Task>>& tasks() const { return tasks_; }

    void start() override;
    // Stops following the current task and calls its stop(); the flow keeps its place
    // and does not complete.
    void stop() override;

    // Meaningful on the root: the innermost running task, nullptr when none.
    Task* runningTask() const { return runningTask_; }
    size_t currentIndex() const { return currentIndex_; }

    // Shared by every task of the tree through root()->context.
    std::any context;

private:
    void runFrom(size_t index);
    void setUp(size_t index);
    void onTaskComplete();

    std::vector<std::shared_ptr<Task>> tasks_;
    size_t currentIndex_ = 1;
    Task* lastRunningTask_ = nullptr;
    Task* runningTask_ = nullptr;
    Task* current_ = nullptr;  // the task being followed, nullptr when none
    Listener onComplete_;
    bool settingUp_ = false;       // inside setUp(): a completion only marks the advance
    bool advancePending_ = false;  // the task set up completed before start() returned
};

}  // namespace korin
