/*
 * Holds the orb records of the bag and the orbits and guards what goes into them. Adding checks
 * the place and reports 1 or 0, and removing hands the record back. Orbit changes first ask the
 * player manager whether the partner is known. The orb count is not kept up to date by adding or
 * removing; cal_equip_destiny must be called after a change.
 */
#include "src/legacy/Destiny/KzDestinyMng.hpp"

#include <algorithm>

#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Data/KzIdConst.hpp"
#include "src/legacy/Data/prop_open.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Player/KzPlayerMng.hpp"

namespace {
const utility::Trace log_mng("[KzDestinyMng]");

// Also false while the session has no player manager, so orbit changes are refused then.
bool knows_partner(int64_t partner_id) {
    auto players = kz_player_mng();
    return players && players->get_partner_model(static_cast<int>(partner_id));
}
}  // namespace

std::shared_ptr<KzDestinyMng> kz_destiny_mng() {
    return KzSession::get<KzDestinyMng>(KzDestinyMng::MEMBER);
}

int KzDestinyMng::DESTINY_OPEN_LEVEL() {
    // Worked out once, on the first call, and kept for the rest of the run; 50 applies when the
    // key or its row is missing.
    static const int level = [] {
        propOpen();
        const auto key = KzIdConst::resolve("SYS_FATE");
        const auto* row = key ? propOpen().get(*key) : nullptr;
        return row ? static_cast<int>(row->OpenValue) : 50;
    }();
    return level;
}

int KzDestinyMng::open_slots(int64_t level) {
    // This return is needed because integer division rounds towards zero: with an open level of
    // 50, level 48 would give -2 / 5 + 1 = 1 slot. Levels 50 to 54 give 1, 55 gives 2, and 95 or
    // more gives 10.
    if (level < DESTINY_OPEN_LEVEL()) return 0;
    const int64_t open = (level - DESTINY_OPEN_LEVEL()) / DESTINY_EQUIP_ADD_LEVEL + 1;
    return static_cast<int>(std::min<int64_t>(open, ORBIT_SLOTS));
}

int KzDestinyMng::add_to_destiny_bag(const KzDestinyVoPtr& record) {
    if (!record || record->index_ < 1 || record->index_ > BAG_CELLS || !record->prop_) {
        log_mng("add_to_destiny_bag refused " + std::to_string(record ? record->id_ : 0) + " at " +
                std::to_string(record ? record->index_ : -1));
        return 0;
    }
    destiny_bag_list_[record->index_] = record;
    return 1;
}

KzDestinyVoPtr KzDestinyMng::del_destiny_bag_by_index(int cell) {
    auto it = destiny_bag_list_.find(cell);
    if (it == destiny_bag_list_.end()) {
        log_mng("del_destiny_bag_by_index, no orb in cell " + std::to_string(cell));
        return nullptr;
    }
    // Moved out before the erase, which destroys the map's own pointer.
    auto record = std::move(it->second);
    destiny_bag_list_.erase(it);
    return record;
}

void KzDestinyMng::clear_destiny_bag() {
    destiny_bag_list_.clear();
}

int KzDestinyMng::add_to_destiny_equip(int64_t partner_id, const KzDestinyVoPtr& record) {
    if (!knows_partner(partner_id)) {
        log_mng("add_to_destiny_equip, no partner " + std::to_string(partner_id));
        return 0;
    }
    // Unlike the bag, an orbit does not ask for a table row.
    if (!record || record->index_ < 1 || record->index_ > ORBIT_SLOTS) {
        log_mng("add_to_destiny_equip refused slot " + std::to_string(record ? record->index_ : -1));
        return 0;
    }
    destiny_partner_equip_[partner_id][record->index_] = record;
    return 1;
}

KzDestinyVoPtr KzDestinyMng::del_destiny_equip(int64_t partner_id, int slot) {
    if (!knows_partner(partner_id)) {
        log_mng("del_destiny_equip, no partner " + std::to_string(partner_id));
        return nullptr;
    }
    auto orbit = destiny_partner_equip_.find(partner_id);
    if (orbit == destiny_partner_equip_.end()) return nullptr;
    auto it = orbit->second.find(slot);
    // An empty slot gives null without a log line, where the bag logs an empty cell.
    if (it == orbit->second.end()) return nullptr;
    auto record = std::move(it->second);
    orbit->second.erase(it);
    return record;
}

void KzDestinyMng::clear_destiny_equip(int64_t partner_id) {
    if (!knows_partner(partner_id)) {
        log_mng("clear_destiny_equip, no partner " + std::to_string(partner_id));
        return;
    }
    // The index operator files an empty orbit for a partner that had none, so orbit_of finds one
    // afterwards.
    destiny_partner_equip_[partner_id].clear();
}

void KzDestinyMng::cal_equip_destiny(int64_t partner_id) {
    if (const auto* orbit = orbit_of(partner_id)) destiny_value_ = static_cast<int>(orbit->size());
}

const KzDestinyMng::Orbit* KzDestinyMng::orbit_of(int64_t partner_id) const {
    auto it = destiny_partner_equip_.find(partner_id);
    // The pointer leads into the map. Changes to other orbits do not move it, as std::map keeps
    // its elements in place.
    return it == destiny_partner_equip_.end() ? nullptr : &it->second;
}

namespace {
const bool filed = [] {
    // Filed without a packet table: the model takes no messages itself.
    KzSession::file_member<KzDestinyMng>(KzDestinyMng::MEMBER);
    return true;
}();
const KzModuleRegistrar reg("legacy.Destiny.KzDestinyMng", [] { return std::any{}; });
}  // namespace
