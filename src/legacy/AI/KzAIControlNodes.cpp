#include "src/legacy/AI/KzAIControlNodes.hpp"

#include <algorithm>

#include "platform/engine/base/Assert.hpp"
#include "src/legacy/ModuleRegistry.hpp"

KzAITask KzAISelectNode::run(KzAI& ai, KzAIRole& slave) {
    int result = SUCCESS;
    for (size_t i = 0; i < children_.size(); ++i) {
        result = co_await run_child(*children_[i], ai, slave);
        if (result == SUCCESS || result == STOP) break;
    }
    co_return result;
}

KzAITask KzAISequenceNode::run(KzAI& ai, KzAIRole& slave) {
    int result = SUCCESS;
    for (size_t i = 0; i < children_.size(); ++i) {
        result = co_await run_child(*children_[i], ai, slave);
        if (result == FAILURE || result == STOP) break;
    }
    co_return result;
}

KzAITask KzAIPriorSelectNode::run(KzAI& ai, KzAIRole& slave) {
    // A priority change made by a child during this run applies from the next run.
    const std::vector<Prior> order = prior_list;
    int result = SUCCESS;
    for (const Prior& p : order) {
        result = co_await run_child(*children_[static_cast<size_t>(p.index - 1)], ai, slave);
        if (result == SUCCESS || result == STOP) break;
    }
    co_return result;
}

void KzAIPriorSelectNode::set_child_prior(const std::vector<int>& list) {
    korin::kzAssert(list.size() == children_.size(), "prior list needs one value per child");
    for (size_t k = 0; k < children_.size(); ++k) children_[k]->prior_val = list[k];
    sort();
}

void KzAIPriorSelectNode::sort() {
    prior_list.clear();
    for (const auto& child : children_) prior_list.push_back(Prior{child->p_pos_, child->prior_val});
    std::stable_sort(prior_list.begin(), prior_list.end(), [this](const Prior& a, const Prior& b) {
        return KzAIControlNode::sort(*children_[static_cast<size_t>(a.index - 1)],
                                     *children_[static_cast<size_t>(b.index - 1)]);
    });
}

KzAITask KzAIRepeatNode::run(KzAI& ai, KzAIRole& slave) {
    if (children_.empty()) co_return SUCCESS;
    for (long long n = 0; n < repeat_time_; ++n) {
        for (size_t i = 0; i < children_.size(); ++i) {
            const int result = co_await run_child(*children_[i], ai, slave);
            if (result == FAILURE || result == STOP) co_return result;
        }
    }
    co_return SUCCESS;
}

static KzModuleRegistrar registrar("legacy.AI.KzAIControlNode", [] { return std::any{}; });
