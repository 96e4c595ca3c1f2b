#include "tools/gameserver/world/handlers/Handlers.hpp"

namespace tools::world {

std::vector<HandlerSet> allHandlerSets() {
    return {loginHandlers(), worldHandlers(),  battleHandlers(), companionHandlers(), questHandlers(), growthHandlers(),
            skillHandlers(), rewardHandlers(), shopHandlers(), socialHandlers(), guildHandlers(), dailyHandlers()};
}

}  // namespace tools::world
