#pragma once
// The server counters of a role (table role_counter): daily attempts and uses, sent to the
// client as ST_SEND_ALL_CNT_CTRL at the game start and one by one as ST_SEND_ONE_CNT_CTRL
// when they change. Every function runs inside the caller's transaction.
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/native/Packet.hpp"
#include "tools/gameserver/world/Content.hpp"
#include "tools/gameserver/world/Store.hpp"

namespace tools::world::counters {

// The day number of a Unix time (whole days since 1970-01-01, UTC).
int64_t dayOf(int64_t unixSeconds);

// Every counter of the role as (id, value) in id order: a counter the role never had starts
// at its starting value, and a daily counter last set on an earlier day starts again.
std::vector<std::pair<uint32_t, int64_t>> all(Store& store, const Content& content, int64_t role,
                                              int64_t now);
// One counter's value now, under the same rules; 0 for a counter without a start.
int64_t get(Store& store, const Content& content, int64_t role, uint32_t id, int64_t now);
void set(Store& store, int64_t role, uint32_t id, int64_t value, int64_t now);

korin::Packet allPacket(const std::vector<std::pair<uint32_t, int64_t>>& values);
korin::Packet onePacket(uint32_t id, int64_t value);

}  // namespace tools::world::counters
