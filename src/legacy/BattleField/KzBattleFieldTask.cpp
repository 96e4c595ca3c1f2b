/*
 * Runs a flow's steps one after another, driven by their COMPLETE events. start sets up the first
 * step; each completion then leads through task_complete_handler to the next position, or
 * completes the flow after the last. As a flow is itself a step, flows nest, and the nested ones
 * share the root's running_task_.
 */
#include "src/legacy/BattleField/KzBattleFieldTask.hpp"

#include "src/legacy/Battle/KzBattleDriver.hpp"
#include "src/legacy/Battle/KzBattleTimeline.hpp"
#include "src/legacy/BattleField/KzBattleField.hpp"
#include "src/legacy/Core/Log.hpp"
#include "src/legacy/ModuleRegistry.hpp"

KzBattleFieldTaskFlow::KzBattleFieldTaskFlow() {
    on_complete_ = KzHandler([this](KzEventDispatcher* target, const KzArgs&) {
        task_complete_handler(dynamic_cast<KzBattleFieldTask*>(target));
    });
}

KzBattleFieldTaskFlow::~KzBattleFieldTaskFlow() {
    if (current_task_) current_task_->remove_listener(KzTaskEvent::COMPLETE, on_complete_);
}

void KzBattleFieldTaskFlow::add_task(const std::shared_ptr<KzBattleFieldTask>& task) {
    if (task) list_.push_back(task);
}

std::shared_ptr<KzBattleFieldTask> KzBattleFieldTaskFlow::get_task_at(int index) const {
    if (index < 1 || index > count()) return nullptr;
    return list_[static_cast<size_t>(index - 1)];
}

void KzBattleFieldTaskFlow::start() {
    if (count() == 0) {
        complete();
        return;
    }
    setup_task(1);
}

void KzBattleFieldTaskFlow::setup_task(int index) {
    std::shared_ptr<KzBattleFieldTask> task = get_task_at(index);
    current_index_ = index;
    current_task_ = task;
    if (!task) return;
    // In a nested flow this saves the flow itself, which the enclosing flow has just recorded as
    // running.
    last_running_task_ = root()->running_task_;
    root()->running_task_ = task.get();
    task->set_context(context_);
    task->set_root(root());
    // Must precede start: a step may complete inside it, and the event would be lost.
    task->add_listener(KzTaskEvent::COMPLETE, on_complete_);
    double elapse = 0;
    if (context_ && context_->battle_timeline_ && context_->battle_timeline_->get_driver())
        elapse = context_->battle_timeline_->get_driver()->logic_elapse_;
    Log::writeline("start task: ", task->get_name(), " ", static_cast<int64_t>(elapse));
    task->prepare();
    task->start();
}

void KzBattleFieldTaskFlow::task_complete_handler(KzBattleFieldTask* task) {
    // The step is still dispatching its event, so this copy holds it once current_task_ lets go.
    std::shared_ptr<KzBattleFieldTask> keep = current_task_;
    if (task) task->remove_listener(KzTaskEvent::COMPLETE, on_complete_);
    // Restored before the next setup, which would otherwise save the finished step as the one to
    // return to.
    root()->running_task_ = last_running_task_;
    // With 3 steps, completion at position 2 sets up 3, and completion at 3 ends the flow.
    if (count() <= current_index_) {
        current_task_.reset();
        complete();
        return;
    }
    setup_task(current_index_ + 1);
}

void KzBattleFieldTaskFlow::stop() {
    if (!current_task_) return;
    std::shared_ptr<KzBattleFieldTask> task = current_task_;
    task->stop();
    task->remove_listener(KzTaskEvent::COMPLETE, on_complete_);
}

static KzModuleRegistrar registrar("legacy.BattleField.KzBattleFieldTask", [] { return std::any{}; });
