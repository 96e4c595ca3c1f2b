#include "src/legacy/AI/KzAIControlNodes.hpp"

#include <algorithm>

#include "platform/engine/base/Assert.hpp"
#include "src/legacy/ModuleRegistry.hpp"

namespace {

constexpr int SUCCESS = KzAIBaseNode::SUCCESS;
constexpr int FAILURE = KzAIBaseNode::FAILURE;
constexpr int STOP = KzAIBaseNode::STOP;

bool success_or_stop(int result) {
    return result == SUCCESS || result == STOP;
}
bool failure_or_stop(int result) {
    return result == FAILURE || result == STOP;
}

// A control node's run from the child that suspended on: awaits it, then runs the rest as in
// run_in_order.
template <class Next, class Stops, class End>
KzAITask carry_on(KzAITask waiting, size_t k, Next next, Stops stops, End end, KzAI& ai, KzAIRole& slave) {
    int result = co_await waiting;
    if (stops(result)) co_return result;
    for (++k;; ++k) {
        KzAIBaseNode* child = next(k);
        if (!child) co_return end(result);
        result = co_await KzAIBaseNode::run_child(*child, ai, slave);
        if (stops(result)) co_return result;
    }
}

// Runs the children next(0), next(1), ... until next answers nullptr, or until a result
// stops(); answers that result, or end(the last result, SUCCESS when none ran). While every
// child answers at once this is a plain loop; from the first child that suspends on, a
// coroutine carries the run.
template <class Next, class Stops, class End>
KzAITask run_in_order(Next next, Stops stops, End end, KzAI& ai, KzAIRole& slave) {
    int result = SUCCESS;
    for (size_t k = 0;; ++k) {
        KzAIBaseNode* child = next(k);
        if (!child) return end(result);
        KzAITask task = KzAIBaseNode::run_child(*child, ai, slave);
        if (!task.done()) return carry_on(std::move(task), k, next, stops, end, ai, slave);
        result = task.await_resume();
        if (stops(result)) return result;
    }
}

int last_result(int result) {
    return result;
}

}  // namespace

KzAITask KzAISelectNode::run(KzAI& ai, KzAIRole& slave) {
    auto next = [this](size_t k) { return k < children_.size() ? children_[k].get() : nullptr; };
    return run_in_order(next, success_or_stop, last_result, ai, slave);
}

KzAITask KzAISequenceNode::run(KzAI& ai, KzAIRole& slave) {
    auto next = [this](size_t k) { return k < children_.size() ? children_[k].get() : nullptr; };
    return run_in_order(next, failure_or_stop, last_result, ai, slave);
}

KzAITask KzAIPriorSelectNode::run(KzAI& ai, KzAIRole& slave) {
    // The run keeps the order it began with: a priority change made by a child during this
    // run applies from the next run.
    std::shared_ptr<const std::vector<Prior>> order = prior_list.order_;
    if (!order) return SUCCESS;
    auto next = [this, order = std::move(order)](size_t k) {
        return k < order->size() ? children_[static_cast<size_t>((*order)[k].index - 1)].get() : nullptr;
    };
    return run_in_order(std::move(next), success_or_stop, last_result, ai, slave);
}

void KzAIPriorSelectNode::set_child_prior(const std::vector<int>& list) {
    korin::kzAssert(list.size() == children_.size(), "prior list needs one value per child");
    for (size_t k = 0; k < children_.size(); ++k) children_[k]->prior_val = list[k];
    sort();
}

void KzAIPriorSelectNode::sort() {
    std::vector<Prior> order;
    order.reserve(children_.size());
    for (const auto& child : children_) order.push_back(Prior{child->p_pos_, child->prior_val});
    std::stable_sort(order.begin(), order.end(), [this](const Prior& a, const Prior& b) {
        return KzAIControlNode::sort(*children_[static_cast<size_t>(a.index - 1)],
                                     *children_[static_cast<size_t>(b.index - 1)]);
    });
    prior_list.order_ = std::make_shared<const std::vector<Prior>>(std::move(order));
}

KzAITask KzAIRepeatNode::run(KzAI& ai, KzAIRole& slave) {
    if (children_.empty()) return SUCCESS;
    // The k-th run is child k % n of round k / n.
    auto next = [this](size_t k) -> KzAIBaseNode* {
        const size_t n = children_.size();
        return static_cast<long long>(k / n) < repeat_time_ ? children_[k % n].get() : nullptr;
    };
    return run_in_order(
        next, failure_or_stop, [](int) { return SUCCESS; }, ai, slave);
}

static KzModuleRegistrar registrar("legacy.AI.KzAIControlNode", [] { return std::any{}; });
