// Daily rewards, shop and VIP.
#include "platform/native/protocol/Protocol.hpp"
#include "tools/gameserver/world/handlers/Handlers.hpp"

namespace tools::world {

HandlerSet rewardHandlers() {
    HandlerSet set;
    set.name = "reward";
    set.table = {
        // {PT_..., handler, refusal}
    };
    return set;
}

}  // namespace tools::world
