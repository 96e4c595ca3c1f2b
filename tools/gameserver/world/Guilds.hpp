#pragma once
// Guilds in the store (tables guild, guild_member, guild_apply, guild_tree_log of schema.sql):
// what the rest of the world reads of a role's guild. Every function runs inside the caller's
// transaction.
#include <cstdint>
#include <optional>
#include <string>

#include "tools/gameserver/world/Store.hpp"

namespace tools::world::guilds {

struct Membership {
    int64_t guildId = 0;
    std::string guildName;
    int position = 0;  // 1 chief, 2 deputy chief, 3 member
};

// The role's guild; nothing when it belongs to none.
std::optional<Membership> of(Store& store, int64_t role);

}  // namespace tools::world::guilds
