/*
 * Gathers the request tables and the tick and leave hooks of the subsystems into one list, built
 * afresh on each call.
 */
#include "tools/gameserver/world/handlers/Handlers.hpp"

namespace tools::world {

std::vector<HandlerSet> allHandlerSets() {
    // A set left out here still compiles, but its requests and hooks are missing from the list.
    return {loginHandlers(),  worldHandlers(),  battleHandlers(),    companionHandlers(), questHandlers(),
            growthHandlers(), skillHandlers(),  destinyHandlers(),   rewardHandlers(),    shopHandlers(),
            shopSaleHandlers(), vipHandlers(),  dayRewardHandlers(), socialHandlers(),    guildHandlers(),
            rankHandlers(),
            dailyHandlers(), arenaHandlers(), lockstepHandlers(), escortHandlers(), pvpHandlers()};
}

}  // namespace tools::world
