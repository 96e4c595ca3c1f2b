#pragma once
// The world's handler sets, one file per subsystem of the client, in the order the world
// installs them. To serve a request, add a row {PT_..., handler, refusal} to the table of the
// subsystem that owns the request (the file named after it here); a new subsystem file adds
// its function below and to the list in allHandlerSets (Handlers.cpp). A request type may
// appear in one table only; the world refuses to start otherwise.
#include <vector>

#include "tools/gameserver/world/Context.hpp"

namespace tools::world {

HandlerSet loginHandlers();   // login road, queue, roles, reconnection, keep-alive
HandlerSet worldHandlers();   // world entry, town values, NPCs, movement, teleports
HandlerSet battleHandlers();  // stages and battles
HandlerSet companionHandlers();  // hired companions
HandlerSet questHandlers();   // quests, daily quests, sweeps, practice
HandlerSet growthHandlers();  // bag, equipment, forge, costumes
HandlerSet skillHandlers();   // skills
HandlerSet destinyHandlers(); // fate orbs
HandlerSet rewardHandlers();  // rewards without a set of their own
HandlerSet shopHandlers();    // stores
HandlerSet shopSaleHandlers();  // selling to the shop, buy-back
HandlerSet vipHandlers();     // VIP gifts, stamina, the VIP treasure hunt
HandlerSet dayRewardHandlers();  // the daily-rewards hub: exchange, sign-in, banquet
HandlerSet socialHandlers();  // chat, friends, mail, teams
HandlerSet guildHandlers();   // guilds
HandlerSet rankHandlers();    // leaderboards and worships
HandlerSet dailyHandlers();   // activities, escort
HandlerSet arenaHandlers();   // the offline arena
HandlerSet lockstepHandlers();  // the relay of team stage battles and duels
HandlerSet escortHandlers();  // the escort road and its robberies
HandlerSet pvpHandlers();     // cross-server PvP on the game connection, field duels

std::vector<HandlerSet> allHandlerSets();

}  // namespace tools::world
