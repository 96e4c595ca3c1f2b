/*
 * Builds a tree by linking children to their parent, then numbers and prints it: add_child fixes
 * the positions that init_id turns into ids, and p_tree shows the ids last written.
 */
#include "src/legacy/AI/KzAIBaseNode.hpp"

#include "platform/engine/base/Assert.hpp"
#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/ModuleRegistry.hpp"

KzAITask KzAIBaseNode::run(KzAI&, KzAIRole&) {
    korin::assertFail("KzAIBaseNode run must be overridden: " + name_);
}

void KzAIBaseNode::add_child(std::shared_ptr<KzAIBaseNode> node) {
    korin::kzAssert(node != nullptr, "add_child needs a node");
    node->parent_ = this;
    children_.push_back(std::move(node));
    child_len_ = static_cast<int>(children_.size());
    children_.back()->p_pos_ = child_len_;
}

void KzAIBaseNode::init_id() {
    // The parent's id must be final before its children read it: the root's second child gets 1 *
    // 10 + 2 = 12, and that node's third child 123.
    id = parent_ ? parent_->id * 10 + p_pos_ : 1;
    for (auto& child : children_) child->init_id();
}

void KzAIBaseNode::p_tree(int depth) const {
    for (const auto& child : children_) {
        trace(std::string(6 * static_cast<size_t>(depth), ' ') + child->name_ + "\t" +
              std::to_string(child->id));
        child->p_tree(depth + 1);
    }
}

static KzModuleRegistrar registrar("legacy.AI.KzAIBaseNode", [] { return std::any{}; });
