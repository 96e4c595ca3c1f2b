/*
 * Turns a stage-list reply into a sorted list with the next stage at its end, and looks up the
 * packets and view type of a chooser kind. The one reading routine serves all the kinds, since
 * their replies share a layout.
 */
#include "src/legacy/Scene/KzStageList.hpp"

#include <algorithm>

#include "platform/native/Packet.hpp"
#include "platform/native/PacketReader.hpp"
#include "platform/native/protocol/Protocol.hpp"
#include "src/legacy/Data/prop_stage.hpp"

std::optional<KzStageList> read_stage_list(korin::Packet& packet) {
    korin::PacketReader in(packet);
    const uint32_t count = in.readCount(5 * korin::PacketReader::kUint);
    KzStageList list;
    // One place more than the server's count, for the locked stage that may follow.
    list.reserve(count + 1);
    for (uint32_t i = 0; i < count; ++i) {
        KzStageRecord r;
        r.stage_id_ = in.readUint();
        r.rank_ = in.readUint();
        r.last_enter_time_ = in.readUint();
        r.times_ = in.readUint();
        r.incr_times_ = in.readUint();
        r.open_flag_ = true;
        // Before the first record whose id is strictly greater: equal ids keep packet order.
        auto at = std::upper_bound(list.begin(), list.end(), r.stage_id_,
                                   [](uint32_t id, const KzStageRecord& e) { return id < e.stage_id_; });
        // Inserting in place keeps the list sorted at each step: ids 3, 1, 3 become 1, 3, 3, the
        // later 3 last.
        list.insert(at, r);
    }
    if (in.isBad()) return std::nullopt;
    // The next stage is found by id arithmetic, not by any column of the stage table.
    if (!list.empty() && propStage().has(static_cast<int64_t>(list.back().stage_id_) + 1)) {
        // The rest of the record keeps its defaults, so it is closed with zero counters. If the
        // last id is 7, stage 8 is added only when the table has row 8. The lookup widens the id
        // before adding 1, so the sum cannot wrap to 0 there.
        KzStageRecord locked;
        locked.stage_id_ = list.back().stage_id_ + 1;
        list.push_back(locked);
    }
    return list;
}

const KzStageKindInfo& stage_kind_info(KzStageKind kind) {
    static const KzStageKindInfo table[] = {
        {KzStageKind::NORMAL, PT_STAGE_LIST_BY_RESID, ST_STAGE_LIST_BY_RESID, 0, "normal"},
        {KzStageKind::ELITE, PT_ELITE_STAGE_LIST, ST_ELITE_STAGE_LIST, 2, "elite"},
        {KzStageKind::MW, PT_MW_STAGE_LIST, ST_MW_STAGE_LIST, 3, "demon king"},
        {KzStageKind::BF, PT_BATTLEFIELD_STAGE_LIST, ST_BATTLEFIELD_STAGE_LIST, 12, "battlefield"},
        {KzStageKind::TANGSHENG, PT_TANGSHENG_STAGE_LIST, ST_TANGSHENG_STAGE_LIST, 13, "tangsheng"},
        {KzStageKind::QISHIER, PT_QISHIER_STAGE_LIST, ST_QISHIER_STAGE_LIST, 14, "qishier"},
    };
    // The kind is used as the row index, so the rows must stay in the order of the enumerators:
    // ELITE is 1 and takes the second row.
    return table[static_cast<int>(kind)];
}
