#pragma once
// Decorators: exactly one child (asserted whenever they run).
#include "src/legacy/AI/KzAIBaseNode.hpp"

// SUCCESS and FAILURE swap; STOP stays.
class KzAINot : public KzAIDecoratorNode {
public:
    KzAINot() { name_ = "结果取反"; }
    KzAITask run(KzAI& ai, KzAIRole& slave) override;
};

// SUCCESS whatever the child answered, STOP included.
class KzAISuccess : public KzAIDecoratorNode {
public:
    KzAISuccess() { name_ = "返回成功"; }
    KzAITask run(KzAI& ai, KzAIRole& slave) override;
};

class KzAIFailure : public KzAIDecoratorNode {
public:
    KzAIFailure() { name_ = "返回失败"; }
    KzAITask run(KzAI& ai, KzAIRole& slave) override;
};

// Until success: tries the child at once and, until it answers SUCCESS or STOP, waits one
// heartbeat of its AI between tries. The only node that suspends a pass.
class KzAIUtilSuccess : public KzAIDecoratorNode {
public:
    KzAIUtilSuccess() { name_ = "直到返回成功或停止"; }
    KzAITask run(KzAI& ai, KzAIRole& slave) override;
};
