/*
 * Links a task to its flow through a raw pointer guarded by a weak life token, and uses that link
 * to find the root or insert a following task.
 */
#include "src/legacy/Core/KzTask.hpp"

#include "platform/engine/base/Assert.hpp"
#include "src/legacy/Core/KzTaskFlow.hpp"
#include "src/legacy/ModuleRegistry.hpp"

void KzTask::complete() {
    dispatch_event(KzTaskEvent::COMPLETE);
}

KzTaskFlow* KzTask::get_parent() const {
    // parent_ may dangle once the flow is gone, so the token is checked first.
    return parent_life_.expired() ? nullptr : parent_;
}

KzTask* KzTask::get_root() {
    KzTask* root = this;
    while (KzTaskFlow* up = root->get_parent()) root = up;
    return root;
}

void KzTask::set_parent(KzTaskFlow* flow) {
    parent_ = flow;
    parent_life_ = flow ? flow->life_token() : std::weak_ptr<const void>();
}

void KzTask::add_next_task(const std::shared_ptr<KzTask>& task) {
    KzTaskFlow* flow = get_parent();
    korin::kzAssert(flow != nullptr, "can't add next task, parent is not task_flow!");
    const int index = flow->get_task_index(this);
    // Index 0 means not found; a task at 2 puts the new one at 3.
    korin::kzAssert(index != 0, "can't add next task, task not exist!");
    flow->add_task_at(task, index + 1);
}

static KzModuleRegistrar registrar("legacy.Core.KzTask", [] { return std::any{}; });
