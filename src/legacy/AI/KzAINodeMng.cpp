/*
 * Sends a leaf's trace line out and then hands control to the node, answering its task unchanged.
 */
#include "src/legacy/AI/KzAINodeMng.hpp"

#include "src/legacy/AI/KzAIBaseNode.hpp"
#include "src/legacy/Battle/KzBattleUtil.hpp"
#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/ModuleRegistry.hpp"

namespace KzAINodeMng {

KzAITask run(KzAIBaseNode& node, KzAI& ai, KzAIRole& slave) {
    // Null for control nodes and decorators, which therefore run without a line.
    const char* kind = node.type_ == KzAIBaseNode::TYPE_CONDITION ? "condition "
                       : node.type_ == KzAIBaseNode::TYPE_ACTION  ? "action "
                                                                  : nullptr;
    if (kind) {
        // Traced before run() because a coroutine starts inside the call that creates it.
        std::string line = std::string(kind) + ":" + node.name_ + "\tid:" + std::to_string(node.id);
        if (NEED_TIME) line += "\tnowtime:" + std::to_string(KzBattleUtil::millisecond());
        trace(line);
    }
    return node.run(ai, slave);
}

}  // namespace KzAINodeMng

static KzModuleRegistrar registrar("legacy.AI.KzAINodeMng", [] { return std::any{}; });
