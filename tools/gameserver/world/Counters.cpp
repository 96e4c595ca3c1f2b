/*
 * Works out a role's counters on each call: starting values come from the content, some replaced
 * by a cap for the role's VIP level, and stored rows are laid over them unless a daily one is out
 * of date. Nothing is reset in the store when a day ends; set stamps the day it writes, and all
 * compares that stamp with today. The packet builders only encode the values handed to them.
 */
#include "tools/gameserver/world/Counters.hpp"

#include <algorithm>
#include <map>
#include <optional>

#include "platform/native/protocol/Protocol.hpp"
#include "src/legacy/Data/prop_vip.hpp"

namespace tools::world::counters {
namespace {

// Counter values travel as uint; a value the field cannot hold is sent at its nearest end.
uint32_t wire(int64_t v) {
    return static_cast<uint32_t>(std::clamp<int64_t>(v, 0, UINT32_MAX));
}

}  // namespace

int64_t dayOf(int64_t unixSeconds) {
    // Integer division rounds toward zero, so times before 1970 are shifted first to round down:
    // -1 gives (-1 - 86399) / 86400 = -1, not 0.
    return unixSeconds >= 0 ? unixSeconds / 86400 : (unixSeconds - 86399) / 86400;
}

std::vector<std::pair<uint32_t, int64_t>> all(Store& store, const Content& content, int64_t role,
                                              int64_t now) {
    const int64_t today = dayOf(now);
    std::map<uint32_t, int64_t> values;
    std::map<uint32_t, const CounterStart*> starts;
    std::optional<int64_t> vip;
    for (const auto& s : content.counterStarts()) {
        starts[s.id] = &s;
        values[s.id] = s.value;
        if (s.vipCapOfStageType == 0) continue;
        // The VIP level is read at most once per call, and only when a counter needs it; a role
        // without a row counts as level 0.
        if (!vip) {
            auto st = store.prepare("SELECT vip FROM role WHERE id = ?");
            st.bindAll(role);
            vip = std::clamp<int64_t>(st.step() ? st.integer(0) : 0, 0, MAX_VIP_LV);
        }
        values[s.id] = vip_buy_cap(propVip(), *vip, s.vipCapOfStageType).value_or(0);
    }
    auto st = store.prepare("SELECT counter_id, value, day FROM role_counter WHERE role_id = ?");
    st.bindAll(role);
    while (st.step()) {
        const auto id = static_cast<uint32_t>(st.integer(0));
        const auto start = starts.find(id);
        // Skipping a stale row leaves the starting value in place. A row whose id has no start is
        // never stale and keeps its stored value.
        const bool stale = start != starts.end() && start->second->daily && st.integer(2) != today;
        if (!stale) values[id] = st.integer(1);
    }
    return {values.begin(), values.end()};
}

int64_t get(Store& store, const Content& content, int64_t role, uint32_t id, int64_t now) {
    for (const auto& [cid, value] : all(store, content, role, now))
        if (cid == id) return value;
    return 0;
}

void set(Store& store, int64_t role, uint32_t id, int64_t value, int64_t now) {
    store.exec(
        "INSERT INTO role_counter (role_id, counter_id, value, day) VALUES (?, ?, ?, ?) "
        "ON CONFLICT (role_id, counter_id) DO UPDATE SET value = excluded.value, day = excluded.day",
        role, id, value, dayOf(now));
}

korin::Packet allPacket(const std::vector<std::pair<uint32_t, int64_t>>& values) {
    korin::Packet p(ST_SEND_ALL_CNT_CTRL);
    p.writeUint(static_cast<uint32_t>(values.size()));
    for (const auto& [id, value] : values) {
        p.writeUint(id);
        p.writeUint(wire(value));
    }
    return p;
}

korin::Packet onePacket(uint32_t id, int64_t value) {
    korin::Packet p(ST_SEND_ONE_CNT_CTRL);
    p.writeUint(id);
    p.writeUint(wire(value));
    return p;
}

}  // namespace tools::world::counters
