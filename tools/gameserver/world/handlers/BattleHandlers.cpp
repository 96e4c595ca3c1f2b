// Stages and battles: stage entry and exit, results, team and PvP lockstep.
#include "platform/native/protocol/Protocol.hpp"
#include "tools/gameserver/world/World.hpp"
#include "tools/gameserver/world/handlers/Handlers.hpp"
#include "tools/gameserver/world/handlers/WorldEntry.hpp"

namespace tools::world {

void stageTeleportComplete(Context& cx, const Role& role) {
    // The stage's data (ST_ENTER_STAGE) comes with the battle side's stage entry.
    cx.world.log("role " + std::to_string(role.id) + " confirmed stage " + std::to_string(cx.session.stage) +
                 "; no stage data is served yet");
}

HandlerSet battleHandlers() {
    HandlerSet set;
    set.name = "battle";
    set.table = {
        // {PT_..., handler, refusal}
    };
    return set;
}

}  // namespace tools::world
