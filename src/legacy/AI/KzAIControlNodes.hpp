#pragma once
// Control nodes: run their children in an order. A STOP from any child is passed straight
// up. Each answers SUCCESS when it has no children.
#include <memory>
#include <vector>

#include "src/legacy/AI/KzAIBaseNode.hpp"

// Stops at the first child that answers SUCCESS or STOP; FAILURE when every child failed.
class KzAISelectNode : public KzAIControlNode {
public:
    KzAISelectNode() { name_ = "选择节点"; }
    KzAITask run(KzAI& ai, KzAIRole& slave) override;
};

// Stops at the first child that answers FAILURE or STOP; SUCCESS when every child succeeded.
class KzAISequenceNode : public KzAIControlNode {
public:
    KzAISequenceNode() { name_ = "序列节点"; }
    KzAITask run(KzAI& ai, KzAIRole& slave) override;
};

// A select over the children in priority order. Until its priorities are first set it runs
// nothing and answers SUCCESS.
class KzAIPriorSelectNode : public KzAIControlNode {
public:
    struct Prior {
        int index = 0;  // child position, from 1
        int prior_val = 0;
    };
    // The running order, shared: a run holds the order it began with, so a priority change
    // made by a child during the run applies from the next run, and no run copies the order.
    class PriorOrder {
    public:
        size_t size() const { return order_ ? order_->size() : 0; }
        bool empty() const { return size() == 0; }
        const Prior& operator[](size_t i) const { return (*order_)[i]; }

    private:
        friend class KzAIPriorSelectNode;
        std::shared_ptr<const std::vector<Prior>> order_;
    };

    KzAIPriorSelectNode() { name_ = "带优先级选择节点"; }
    KzAITask run(KzAI& ai, KzAIRole& slave) override;
    // The child at position k takes the k-th value (one value per child), then sort().
    void set_child_prior(const std::vector<int>& list);
    // Rebuilds prior_list from the children, ascending by prior_val.
    void sort();

    PriorOrder prior_list;  // running order
};

// Runs its children like a sequence, repeat_time_ times over; the first FAILURE or STOP
// ends it with that result.
class KzAIRepeatNode : public KzAIControlNode {
public:
    explicit KzAIRepeatNode(long long repeat_time) : repeat_time_(repeat_time) { name_ = "重复节点"; }
    KzAITask run(KzAI& ai, KzAIRole& slave) override;

    long long repeat_time_;
};
