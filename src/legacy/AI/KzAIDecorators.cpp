#include "src/legacy/AI/KzAIDecorators.hpp"

#include "platform/engine/base/Assert.hpp"
#include "src/legacy/AI/KzAI.hpp"
#include "src/legacy/ModuleRegistry.hpp"

KzAITask KzAINot::run(KzAI& ai, KzAIRole& slave) {
    require_one_child("AINot child_len pass 1");
    const int result = co_await run_child(*children_[0], ai, slave);
    if (result == SUCCESS) co_return FAILURE;
    if (result == FAILURE) co_return SUCCESS;
    if (result == STOP) co_return STOP;
    korin::assertFail("AINot can't be parent of child which not return success failure or stop");
}

KzAITask KzAISuccess::run(KzAI& ai, KzAIRole& slave) {
    require_one_child("AISuccess child_len pass 1");
    co_await run_child(*children_[0], ai, slave);
    co_return SUCCESS;
}

KzAITask KzAIFailure::run(KzAI& ai, KzAIRole& slave) {
    require_one_child("AIFailure child_len pass 1");
    co_await run_child(*children_[0], ai, slave);
    co_return FAILURE;
}

KzAITask KzAIUtilSuccess::run(KzAI& ai, KzAIRole& slave) {
    require_one_child("AIUtilSuccess child_len pass 1");
    for (;;) {
        const int result = co_await run_child(*children_[0], ai, slave);
        if (result == SUCCESS || result == STOP) co_return result;
        co_await ai.wait_heartbeat();
    }
}

static KzModuleRegistrar registrar("legacy.AI.KzAIDecoratorNode", [] { return std::any{}; });
