// Quests and daily quests, NPC dialogue, sweeps and practice.
#include "platform/native/protocol/Protocol.hpp"
#include "tools/gameserver/world/handlers/Handlers.hpp"

namespace tools::world {

HandlerSet questHandlers() {
    HandlerSet set;
    set.name = "quest";
    set.table = {
        // {PT_..., handler, refusal}
    };
    return set;
}

}  // namespace tools::world
