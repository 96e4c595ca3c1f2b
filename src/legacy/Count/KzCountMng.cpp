/*
 * Holds counter values by id and spreads their changes. Both packet handlers read and check their
 * packet first and then go through set_count(), which stores the value, calls the id's listeners
 * and last runs the fixed function of that id, if there is one. Listeners live in dispatcher_
 * under indices handed out from dispatcher_num_; the two maps are cleared together.
 */
#include "src/legacy/Count/KzCountMng.hpp"

#include <string>
#include <utility>
#include <vector>

#include "platform/native/PacketReader.hpp"
#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Count/define_count_ctrl.hpp"
#include "src/legacy/DayReward/KzDayRewardController.hpp"
#include "src/legacy/ModuleRegistry.hpp"

namespace {

// Bytes of one (id, value) record on the wire.
constexpr size_t kRecordBytes = 8;

// The counters reach the daily-rewards controller of the session at each change.
KzCountMng::DayRewardLookup& day_reward_lookup() {
    // The default asks the session again at each call and keeps no pointer, so a controller that
    // has been replaced or removed since the last change is not used.
    static KzCountMng::DayRewardLookup lookup = [] {
        return KzSession::get<KzDayRewardController>("KzDayRewardController").get();
    };
    return lookup;
}

}  // namespace

void KzCountMng::set_day_reward_lookup(DayRewardLookup lookup) {
    day_reward_lookup() = std::move(lookup);
}

const std::map<uint32_t, std::function<void(int64_t)>>& KzCountMng::COUNT_FUNC_MAP() {
    static const std::map<uint32_t, std::function<void(int64_t)>> map{
        {CNT_GOLD_TO_SILVER,
         [](int64_t value) {
             const auto& lookup = day_reward_lookup();
             // The lookup itself may be unset, and calling an empty std::function would throw;
             // hence the test before the call.
             if (KzDayRewardController* controller = lookup ? lookup() : nullptr)
                 controller->update_buygold_count(value);
         }},
    };
    return map;
}

void KzCountMng::destroy() {
    all_count_.clear();
    dispatcher_.clear();
    dispatcher_num_.clear();
}

void KzCountMng::release() {
    dispatcher_.clear();
    // The next registration of an id gets index 1 again. An index obtained before this call must
    // be dropped, since it could now name somebody else's listener.
    dispatcher_num_.clear();
}

void KzCountMng::on_all_cnt_ctrl(korin::Packet& packet) {
    korin::PacketReader in(packet);
    const uint32_t count = in.readCount(kRecordBytes);
    // Records are collected first and applied only after the whole packet was read, so a packet
    // announcing three records but holding two changes nothing, and no listener runs in the middle
    // of reading.
    std::vector<std::pair<uint32_t, uint32_t>> records;
    records.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t id = in.readUint();
        const uint32_t value = in.readUint();
        records.emplace_back(id, value);
    }
    if (in.isBad()) return;  // the connection reports it
    for (const auto& [id, value] : records) set_count(id, value);
}

void KzCountMng::on_one_cnt_ctrl(korin::Packet& packet) {
    korin::PacketReader in(packet);
    const uint32_t id = in.readUint();
    const uint32_t value = in.readUint();
    if (in.isBad()) return;  // the connection reports it
    set_count(id, value);
}

int64_t KzCountMng::get_count(uint32_t id) const {
    auto it = all_count_.find(id);
    return it == all_count_.end() ? 0 : it->second;
}

void KzCountMng::set_count(uint32_t id, int64_t value) {
    // Stored before anyone is called, so a listener that asks get_count() already sees the new
    // value.
    all_count_[id] = value;
    auto it = dispatcher_.find(id);
    if (it != dispatcher_.end()) {
        // A listener may register or remove listeners (or release the manager) while
        // this runs: walk a snapshot of the indices and call only those still there.
        std::vector<int> indices;
        indices.reserve(it->second.size());
        // The inner map is ordered by index, which gives the order of registration. A listener
        // added during the calls is not in the snapshot and waits for the next change.
        for (const auto& entry : it->second) indices.push_back(entry.first);
        for (int index : indices) {
            // Looked up again for each index, because the previous listener may have changed the
            // maps: a missing id ends the walk, a missing index skips just that listener.
            auto listeners = dispatcher_.find(id);
            if (listeners == dispatcher_.end()) break;
            auto found = listeners->second.find(index);
            if (found == listeners->second.end()) continue;
            // Called through a copy: a listener that unregisters itself would otherwise destroy
            // the function object while it is running.
            Listener call = found->second;
            if (call) call(value);
        }
    }
    // Runs whether or not the id has listeners, so the daily-rewards update does not depend on an
    // open window.
    const auto& funcs = COUNT_FUNC_MAP();
    auto fn = funcs.find(id);
    if (fn != funcs.end()) fn->second(value);
}

int KzCountMng::register_dispatcher(uint32_t id, Listener listener) {
    auto [it, first] = dispatcher_num_.try_emplace(id, 0);
    if (first) dispatcher_[id];
    // Incremented before use, so the first index is 1. Unregistering does not lower the number:
    // after 1 is removed, the next listener gets 2.
    const int index = ++it->second;
    dispatcher_[id][index] = std::move(listener);
    return index;
}

void KzCountMng::unregister_dispacher(uint32_t id, int index) {
    auto it = dispatcher_.find(id);
    if (it == dispatcher_.end()) return;
    it->second.erase(index);
}

namespace {
// The constant exists for its initialiser, which files the class and its two packet handlers by
// name during static initialisation.
const bool filed = [] {
    KzSession::file_member<KzCountMng>("KzCountMng",
                                       KzPacketMethodTable<KzCountMng>()
                                           .on("on_all_cnt_ctrl", &KzCountMng::on_all_cnt_ctrl)
                                           .on("on_one_cnt_ctrl", &KzCountMng::on_one_cnt_ctrl));
    return true;
}();
}  // namespace

static KzModuleRegistrar registrar("legacy.Count.KzCountMng", [] { return std::any{}; });
