#pragma once
// The base of every behaviour-tree node and the four kinds of node: control nodes run
// their children in an order, decorators change or repeat the result of their one child,
// condition and action leaves test or act. A node keeps no state of its own beyond its
// children and its priority; what a pass remembers lives in the KzAI.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/base/Assert.hpp"
#include "src/legacy/AI/KzAINodeMng.hpp"
#include "src/legacy/AI/KzAITask.hpp"

class KzAI;
class KzAIRole;

class KzAIBaseNode {
public:
    static constexpr int TYPE_UNDEFINE = 0;
    static constexpr int TYPE_CONDITION = 1;
    static constexpr int TYPE_CONTROL = 2;
    static constexpr int TYPE_ACTION = 3;
    static constexpr int TYPE_DECORATOR = 4;

    static constexpr int SUCCESS = 1;
    static constexpr int FAILURE = 2;
    static constexpr int STOP = 3;

    KzAIBaseNode() = default;
    KzAIBaseNode(const KzAIBaseNode&) = delete;
    KzAIBaseNode& operator=(const KzAIBaseNode&) = delete;
    virtual ~KzAIBaseNode() = default;

    // Runs the node for the AI and its role. The base asserts: every concrete class
    // overrides it.
    virtual KzAITask run(KzAI& ai, KzAIRole& slave);

    void set_name(std::string name) { name_ = std::move(name); }
    // Appends a child (asserting one is given); the parent owns its children.
    void add_child(std::shared_ptr<KzAIBaseNode> node);

    // Debug numbering: a root gets 1, a child its parent's id × 10 + its position.
    void init_id();
    // Traces every descendant, six blanks per level, its name, a tab and its id.
    void p_tree(int depth = 0) const;

    KzAIBaseNode* parent_ = nullptr;  // owned by the parent, so a plain back pointer
    std::vector<std::shared_ptr<KzAIBaseNode>> children_;
    int child_len_ = 0;
    int p_pos_ = 0;  // position among the parent's children, from 1
    std::string name_;
    int type_ = TYPE_UNDEFINE;
    int prior_val = 10000;  // only a priority-select parent reads it; lower runs earlier
    long long id = 0;

    // Runs a child directly, or through the debug trace of KzAINodeMng while it is on.
    static KzAITask run_child(KzAIBaseNode& child, KzAI& ai, KzAIRole& slave) {
        return KzAINodeMng::DEBUG ? KzAINodeMng::run(child, ai, slave) : child.run(ai, slave);
    }
};

class KzAIControlNode : public KzAIBaseNode {
public:
    KzAIControlNode() { type_ = TYPE_CONTROL; }
    // True when a runs before b.
    static bool sort(const KzAIBaseNode& a, const KzAIBaseNode& b) { return a.prior_val < b.prior_val; }
};

class KzAIDecoratorNode : public KzAIBaseNode {
public:
    KzAIDecoratorNode() { type_ = TYPE_DECORATOR; }

protected:
    // Asserts `text` unless the node has exactly one child.
    void require_one_child(const char* text) const {
        if (child_len_ != 1) korin::assertFail(text);
    }
};

class KzAIConditionNode : public KzAIBaseNode {
public:
    KzAIConditionNode() { type_ = TYPE_CONDITION; }

protected:
    static int result(bool test) { return test ? SUCCESS : FAILURE; }
};

class KzAIActionNode : public KzAIBaseNode {
public:
    KzAIActionNode() { type_ = TYPE_ACTION; }
};
