#pragma once
// The guild constants both ends of the link agree on: reply flags, positions, the creation
// price, the contribution currencies, the money-tree operations, the status types of
// ST_GUILD_STATUS and the update types of PT_GUILD_UPDATE_INFO. The texts the client shows
// for them are in define_guild_ext.
#include <cstdint>

namespace guild_data {

// Flags of ST_GUILD_CREATE and ST_GUILD_STATUS; every flag but SUCCESS names a refusal.
inline constexpr uint32_t SUCCESS = 1;
inline constexpr uint32_t FLAG_NAME_TAKEN = 2;
inline constexpr uint32_t FLAG_NAME_INVALID = 3;
inline constexpr uint32_t FLAG_NO_SILVER = 4;
inline constexpr uint32_t FLAG_NO_GOLD = 5;
inline constexpr uint32_t FLAG_IN_GUILD = 6;
inline constexpr uint32_t FLAG_NOT_IN_GUILD = 7;
inline constexpr uint32_t FLAG_NO_GUILD = 8;
inline constexpr uint32_t FLAG_GUILD_FULL = 9;
inline constexpr uint32_t FLAG_LEVEL_LOW = 10;
inline constexpr uint32_t FLAG_APPLIED = 11;
inline constexpr uint32_t FLAG_NO_APPLY = 12;
inline constexpr uint32_t FLAG_NO_RIGHT = 13;
inline constexpr uint32_t FLAG_CHIEF_STAYS = 14;
inline constexpr uint32_t FLAG_DEPUTY_FULL = 15;
inline constexpr uint32_t FLAG_NO_TIMES = 16;
inline constexpr uint32_t FLAG_NOT_MEMBER = 17;
inline constexpr uint32_t FLAG_BAD_REQUEST = 18;

// Positions, rising from the chief to a plain member.
inline constexpr uint32_t GUILD_CHIEF = 1;
inline constexpr uint32_t GUILD_DEPUTY_CHIEF = 2;
inline constexpr uint32_t GUILD_MEMBER = 3;
inline constexpr uint32_t DEPUTY_LIMIT = 2;

inline constexpr int64_t GUILD_VALUE_CREATE_SILVER = 200000;
inline constexpr int APPLY_LEVEL = 35;
inline constexpr uint32_t MEMBER_LIMIT_BASE = 20;

inline constexpr uint32_t CONTRIBUTION_TYPE_SILVER = 1;
inline constexpr uint32_t CONTRIBUTION_TYPE_GOLD = 2;

inline constexpr uint32_t GUILD_TREE_OP_WARTERING = 1;
inline constexpr uint32_t GUILD_TREE_OP_HARVEST = 2;
inline constexpr uint32_t GUILD_TREE_OP_SUCCESS = 1;
inline constexpr uint32_t GUILD_TREE_OP_FAILED = 0;

// Status types of ST_GUILD_STATUS.
inline constexpr uint32_t STATUS_APPLY = 1;         // the owner's application went out
inline constexpr uint32_t STATUS_ACCEPTED = 2;      // (string name) an application was approved
inline constexpr uint32_t STATUS_REJECTED = 3;      // (string name) an application was rejected
inline constexpr uint32_t STATUS_MEMBERS = 4;       // the member list changed
inline constexpr uint32_t STATUS_EXIT = 5;          // the owner left (or the guild was disbanded)
inline constexpr uint32_t STATUS_POSITION = 6;      // (uint position) a position changed
inline constexpr uint32_t STATUS_CONTRIBUTION = 7;  // the owner's contribution went in
inline constexpr uint32_t STATUS_INFO = 9;          // the guild's record changed
inline constexpr uint32_t STATUS_KICKED = 13;       // the owner was kicked out
inline constexpr uint32_t STATUS_KICK_DONE = 14;    // the owner's kick went through

// Update types of PT_GUILD_UPDATE_INFO.
inline constexpr uint32_t UPDATE_TENET = 1;
inline constexpr uint32_t UPDATE_ANNOUNCE = 2;
inline constexpr uint32_t UPDATE_NAME = 3;

}  // namespace guild_data
