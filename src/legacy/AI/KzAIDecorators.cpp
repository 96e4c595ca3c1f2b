#include "src/legacy/AI/KzAIDecorators.hpp"

#include "platform/engine/base/Assert.hpp"
#include "src/legacy/AI/KzAI.hpp"
#include "src/legacy/ModuleRegistry.hpp"

namespace {

// The child's result through `map`: at once when the child answered at once (no coroutine
// frame), else by a coroutine that waits for the suspended child.
template <class Map>
KzAITask await_then(KzAITask child, Map map) {
    co_return map(co_await child);
}

template <class Map>
KzAITask map_result(KzAITask child, Map map) {
    if (child.done()) return map(child.await_resume());
    return await_then(std::move(child), map);
}

}  // namespace

KzAITask KzAINot::run(KzAI& ai, KzAIRole& slave) {
    require_one_child("AINot child_len pass 1");
    return map_result(run_child(*children_[0], ai, slave), [](int result) {
        if (result == SUCCESS) return FAILURE;
        if (result == FAILURE) return SUCCESS;
        if (result == STOP) return STOP;
        korin::assertFail("AINot can't be parent of child which not return success failure or stop");
    });
}

KzAITask KzAISuccess::run(KzAI& ai, KzAIRole& slave) {
    require_one_child("AISuccess child_len pass 1");
    return map_result(run_child(*children_[0], ai, slave), [](int) { return SUCCESS; });
}

KzAITask KzAIFailure::run(KzAI& ai, KzAIRole& slave) {
    require_one_child("AIFailure child_len pass 1");
    return map_result(run_child(*children_[0], ai, slave), [](int) { return FAILURE; });
}

namespace {

// Waits a heartbeat after each try that answered neither SUCCESS nor STOP, then tries again.
KzAITask keep_trying(KzAITask attempt, KzAIBaseNode& child, KzAI& ai, KzAIRole& slave) {
    for (;;) {
        const int result = co_await attempt;
        if (result == KzAIBaseNode::SUCCESS || result == KzAIBaseNode::STOP) co_return result;
        co_await ai.wait_heartbeat();
        attempt = KzAIBaseNode::run_child(child, ai, slave);
    }
}

}  // namespace

KzAITask KzAIUtilSuccess::run(KzAI& ai, KzAIRole& slave) {
    require_one_child("AIUtilSuccess child_len pass 1");
    KzAITask first = run_child(*children_[0], ai, slave);
    if (first.done()) {
        // A first try that succeeds at once needs no coroutine.
        const int result = first.await_resume();
        if (result == SUCCESS || result == STOP) return result;
        return keep_trying(result, *children_[0], ai, slave);
    }
    return keep_trying(std::move(first), *children_[0], ai, slave);
}

static KzModuleRegistrar registrar("legacy.AI.KzAIDecoratorNode", [] { return std::any{}; });
