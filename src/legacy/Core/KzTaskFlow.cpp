/*
 * Chains tasks through their completion events. start() enters at position 1, setup_task() listens
 * for COMPLETE and starts the task found there, and task_complete_handler() either sets up the
 * next position or completes the flow itself. These steps share current_index_ and current_task_.
 * The handler is registered by name, so an event reaches it through find_class_method().
 */
#include "src/legacy/Core/KzTaskFlow.hpp"

#include "src/legacy/ModuleRegistry.hpp"

namespace {
constexpr const char* kCompleteHandler = "task_complete_handler";
}

KzMethod KzTaskFlow::find_class_method(const std::string& name) {
    static const KzMethodTable<KzTaskFlow> table{{kCompleteHandler, &KzTaskFlow::task_complete_handler}};
    // A name the table lacks goes on to KzTask, so handlers known to the base class can still be
    // bound on a flow.
    if (KzMethod m = table.bind(this, name)) return m;
    return KzTask::find_class_method(name);
}

void KzTaskFlow::add_task(const std::shared_ptr<KzTask>& task) {
    list_.add_item(task);
    if (task) task->set_parent(this);
}

void KzTaskFlow::add_task_at(const std::shared_ptr<KzTask>& task, int index) {
    list_.add_item_at(task, index);
    if (task) task->set_parent(this);
}

void KzTaskFlow::remove_task(const std::shared_ptr<KzTask>& task) {
    // Only the list changes. A running task stays held by current_task_, and its completion still
    // moves the flow on from current_index_.
    list_.remove_item(task);
}

void KzTaskFlow::remove_task_at(int index) {
    list_.remove_item_at(index);
}

int KzTaskFlow::get_task_index(const KzTask* task) const {
    const auto& items = list_.items();
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].get() == task) return static_cast<int>(i) + 1;
    return 0;
}

std::shared_ptr<KzTask> KzTaskFlow::get_task_at(int index) const {
    if (index < 1 || index > count()) return nullptr;
    return list_.get_item_at(index);
}

void KzTaskFlow::start() {
    // With no task there is nobody to raise COMPLETE, so the flow has to complete itself here.
    if (count() == 0) {
        complete();
        return;
    }
    setup_task(1);
}

void KzTaskFlow::setup_task(int index) {
    std::shared_ptr<KzTask> task = get_task_at(index);
    // Position, task and listener must all be in place before task->start(): a task that completes
    // inside start() calls the handler at once, and the handler reads them.
    current_index_ = index;
    current_task_ = task;
    if (!task) return;
    task->add_listener(KzTaskEvent::COMPLETE, kCompleteHandler, this);
    task->start();
}

void KzTaskFlow::task_complete_handler(KzEventDispatcher* target, const KzArgs&) {
    // The task may be released by the steps below; keep it for the duration.
    std::shared_ptr<KzTask> keep = current_task_;
    // Unhooked first, so that a later completion of the same task cannot advance the flow a second
    // time.
    if (target) target->remove_listener(KzTaskEvent::COMPLETE, kCompleteHandler, this);
    // The count is read afresh at each completion: at position 3 of 3 the flow completes, but if a
    // fourth task was added meanwhile it goes on to position 4.
    if (count() <= current_index_) {
        current_task_.reset();
        complete();
        return;
    }
    setup_task(current_index_ + 1);
}

void KzTaskFlow::stop() {
    if (!current_task_) return;
    std::shared_ptr<KzTask> task = current_task_;
    task->stop();
    task->remove_listener(KzTaskEvent::COMPLETE, kCompleteHandler, this);
}

static KzModuleRegistrar registrar("legacy.Core.KzTaskFlow", [] { return std::any{}; });
