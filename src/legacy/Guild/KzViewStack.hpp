#pragma once
// Guild screens one over another on a parent node: only the top one is attached; a push
// detaches the screen below (kept as it is), a pop destroys the top and attaches the one
// below again.
#include <memory>
#include <vector>

class KzNode;

class KzViewStack {
public:
    explicit KzViewStack(std::shared_ptr<KzNode> parent) : parent_(std::move(parent)) {}

    void push_view(const std::shared_ptr<KzNode>& view);
    // The removed view; nothing when the stack was empty.
    std::shared_ptr<KzNode> pop_view();
    std::shared_ptr<KzNode> top_view() const;
    void remove_all_view();
    size_t size() const { return view_stack_t_.size(); }
    // The depth of a view in the stack (1 for the bottom one), 0 when it is not in it.
    int index_of(const KzNode* view) const;

    std::vector<std::shared_ptr<KzNode>> view_stack_t_;
    std::weak_ptr<KzNode> parent_;
};
