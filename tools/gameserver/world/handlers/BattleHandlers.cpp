// Stages and battles: stage entry and exit, results, team and PvP lockstep.
#include "platform/native/protocol/Protocol.hpp"
#include "tools/gameserver/world/handlers/Handlers.hpp"

namespace tools::world {

HandlerSet battleHandlers() {
    HandlerSet set;
    set.name = "battle";
    set.table = {
        // {PT_..., handler, refusal}
    };
    return set;
}

}  // namespace tools::world
