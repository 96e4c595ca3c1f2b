// Social: chat, friends and private chat, mail, teams.
#include "platform/native/protocol/Protocol.hpp"
#include "tools/gameserver/world/handlers/Handlers.hpp"

namespace tools::world {

HandlerSet socialHandlers() {
    HandlerSet set;
    set.name = "social";
    set.table = {
        // {PT_..., handler, refusal}
    };
    return set;
}

}  // namespace tools::world
