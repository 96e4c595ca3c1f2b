// Quests and daily quests, NPC dialogue, sweeps and practice.
#include "platform/native/protocol/Protocol.hpp"
#include "src/legacy/Data/prop_quest.hpp"
#include "tools/gameserver/world/handlers/Handlers.hpp"
#include "tools/gameserver/world/handlers/WorldEntry.hpp"

namespace tools::world {
namespace {

// The main line's quest type in the quest table, and the state byte of a quest under way.
constexpr int64_t kMainQuest = 0;
constexpr uint8_t kStateUnderWay = 1;

}  // namespace

korin::Packet questListPacket(Context&, const Role& role) {
    // The main line walks the quest table in id order: every quest up to the highest finished
    // one is done; the current quest is under way; the next one is acceptable once the role's
    // level reaches it.
    std::vector<uint32_t> done;
    uint32_t next = 0;
    for (const auto& [id, row] : propQuest()) {
        if (row.Type != kMainQuest) continue;
        if (id <= role.maxFinishMainTaskId) {
            done.push_back(static_cast<uint32_t>(id));
        } else if (next == 0) {
            next = static_cast<uint32_t>(id);
        }
    }
    const auto* next_row = propQuest().get(next);
    const bool current = role.currentTaskId > role.maxFinishMainTaskId && propQuest().has(role.currentTaskId);
    const bool acceptable =
        next_row && !(current && role.currentTaskId == next) && role.level >= next_row->Level[0];
    korin::Packet p(ST_QUEST_LIST);
    p.writeUbyte(current ? 1 : 0);
    if (current) {
        p.writeUint(static_cast<uint32_t>(role.currentTaskId));
        p.writeUbyte(kStateUnderWay);
        p.writeUbyte(0);  // counters
    }
    p.writeUbyte(acceptable ? 1 : 0);
    if (acceptable) p.writeUint(next);
    // The list of finished quests holds at most 255: the latest ones, which the world map's
    // cities and the markers ask about.
    const size_t from = done.size() > 255 ? done.size() - 255 : 0;
    p.writeUbyte(static_cast<uint8_t>(done.size() - from));
    for (size_t i = from; i < done.size(); ++i) p.writeUint(done[i]);
    p.writeUint(next);
    return p;
}

HandlerSet questHandlers() {
    HandlerSet set;
    set.name = "quest";
    set.table = {
        // {PT_..., handler, refusal}
    };
    return set;
}

}  // namespace tools::world
