// Character growth: bag and equipment, forge, skills, fate orbs, costumes.
#include "platform/native/protocol/Protocol.hpp"
#include "tools/gameserver/world/handlers/Handlers.hpp"

namespace tools::world {

HandlerSet growthHandlers() {
    HandlerSet set;
    set.name = "growth";
    set.table = {
        // {PT_..., handler, refusal}
    };
    return set;
}

}  // namespace tools::world
