#pragma once
// One step of a game-layer task flow: it starts, does its work (at once or over many
// frames) and calls complete(), which dispatches "complete" so that the flow holding it
// goes on. Tasks are held by std::shared_ptr; the flow owns its tasks, a task only
// points back at its flow (and never calls into a flow that has gone).
#include <memory>
#include <string>

#include "src/legacy/Core/KzEventDispatcher.hpp"
#include "src/legacy/Core/KzSynthesizer.hpp"

struct KzTaskEvent {
    static constexpr const char* COMPLETE = "complete";
    static constexpr const char* PROGRESS = "progress";
};

class KzTaskFlow;

class KzTask : public KzEventDispatcher {
public:
    KzTask() = default;
    ~KzTask() override = default;

    // Begin the work; empty in the base.
    virtual void start() {}
    // Abandon the work; empty in the base.
    virtual void stop() {}

    // Dispatches "complete" on the task.
    void complete();

    // Inserts `task` into the own flow right after this task. Asserts "can't add next
    // task, parent is not task_flow!" without a flow and "can't add next task, task not
    // exist!" when the flow does not hold this task.
    void add_next_task(const std::shared_ptr<KzTask>& task);

    KZ_GENERATE_GET_SET(std::string, name)

    // The flow that holds the task; nullptr when none (or it has gone).
    KzTaskFlow* get_parent() const;
    // The outermost flow above the task, shared by every task of nested flows; the task
    // itself when no flow holds it.
    KzTask* get_root();

protected:
    std::string name_ = "Task";

private:
    friend class KzTaskFlow;
    void set_parent(KzTaskFlow* flow);

    KzTaskFlow* parent_ = nullptr;
    std::weak_ptr<const void> parent_life_;
};
