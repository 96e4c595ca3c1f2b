#pragma once
// The VIP side of a role's state that the world's entry also sends: the pending VIP gifts.
#include <string>
#include <vector>

#include "platform/native/Packet.hpp"
#include "tools/gameserver/world/Roles.hpp"
#include "tools/gameserver/world/Store.hpp"

namespace tools::world::vip {

// The gift levels the role may claim now, in rising order (0, the first-recharge gift, first).
std::vector<int> pendingGifts(Store& store, const Role& role);
// The levels joined by commas ("" for none).
std::string giftText(const std::vector<int>& gifts);
// ST_VIP_GIFT_INFO of the role.
korin::Packet giftInfoPacket(Store& store, const Role& role);

}  // namespace tools::world::vip
