// Daily modes, the offline arena and PvP on the game connection.
#include "platform/native/protocol/Protocol.hpp"
#include "tools/gameserver/world/handlers/Handlers.hpp"

namespace tools::world {

HandlerSet dailyHandlers() {
    HandlerSet set;
    set.name = "daily";
    set.table = {
        // {PT_..., handler, refusal}
    };
    return set;
}

}  // namespace tools::world
