#pragma once
// A task that runs a list of tasks one after another and completes after the last.
//
// The flow goes by position: it runs the task at position 1, then whatever task stands
// at the next position when the running one completes. So a task inserted right after
// the running one runs next, and removing a task at or before the running position
// shifts the later ones down (the task moving into the running position is skipped).
// A task completing inside its own start() leads to the next start within that call.
#include <memory>

#include "src/legacy/Core/KzArrayList.hpp"
#include "src/legacy/Core/KzTask.hpp"

class KzTaskFlow : public KzTask {
public:
    // Appends the task and makes this flow its parent.
    void add_task(const std::shared_ptr<KzTask>& task);
    // Position 1 to count + 1; another position is refused by the list, but the task's
    // parent is this flow all the same.
    void add_task_at(const std::shared_ptr<KzTask>& task, int index);
    void remove_task(const std::shared_ptr<KzTask>& task);
    void remove_task_at(int index);
    // 0 when the flow does not hold the task.
    int get_task_index(const KzTask* task) const;
    int get_task_index(const std::shared_ptr<KzTask>& task) const { return get_task_index(task.get()); }
    // nullptr for a position outside the list.
    std::shared_ptr<KzTask> get_task_at(int index) const;
    // nullptr before the flow starts and after it completed.
    std::shared_ptr<KzTask> current_task() const { return current_task_; }
    // 0 before the flow starts.
    int current_index() const { return current_index_; }
    int count() const { return list_.length(); }

    void start() override;
    // Stops the running task and stops listening to it; the position stays, and a later
    // completion of that task no longer moves the flow.
    void stop() override;

    // The flow's reaction to a task's "complete" (registered by method name).
    void task_complete_handler(KzEventDispatcher* target, const KzArgs& values);

protected:
    KzMethod find_class_method(const std::string& name) override;

    KzArrayList<std::shared_ptr<KzTask>> list_;
    int current_index_ = 0;
    std::shared_ptr<KzTask> current_task_;

private:
    void setup_task(int index);
};
