#pragma once
// Paying a list of {item id, count} to a role in play: the money items go into the role's
// values (silver, gold, bound gold, cultivation, stamina), every other item into the bag. The
// client is told the changed bag cells and the new values. A list whose items do not all fit
// in the bag refuses the request ("背包已满"), which undoes everything it paid.
#include <vector>

#include "src/legacy/Data/KzDataForms.hpp"
#include "tools/gameserver/world/Context.hpp"
#include "tools/gameserver/world/Roles.hpp"

namespace tools::world::rewards {

void grant(Context& cx, const Role& role, const std::vector<KzIdCount>& list);

}  // namespace tools::world::rewards
