#pragma once
// The per-login model of the fate orbs: the orb bag (cell to record), every partner's orbit
// once it has arrived (partner id to slot to record), the gaze stage the server last named,
// the star stones and the number of orbs last counted in an orbit. It has no scene-change
// hook: its records outlive scene changes and the closing of the star chart.
#include <cstdint>
#include <map>
#include <memory>

#include "src/legacy/Destiny/KzDestinyVo.hpp"

class KzDestinyMng {
public:
    static constexpr const char* MEMBER = "KzDestinyMng";

    // Move types of PT_DESTINY_MOVE.
    static constexpr int DESTINY_BAG_TO_BAG = 1;
    static constexpr int DESTINY_BAG_TO_EQUIP = 2;
    static constexpr int DESTINY_EQUIP_TO_EQUIP = 3;
    static constexpr int DESTINY_EQUIP_TO_BAG = 4;
    // Levels between one orbit slot and the next.
    static constexpr int DESTINY_EQUIP_ADD_LEVEL = 5;
    static constexpr int BAG_CELLS = 15;
    static constexpr int ORBIT_SLOTS = 10;
    // The level at which orbit slot 1 opens: the unlock table's value of the fate orbs.
    static int DESTINY_OPEN_LEVEL();
    // The orbit slots open at a main-partner level: none below the open level, then one more
    // every DESTINY_EQUIP_ADD_LEVEL levels, up to all ten.
    static int open_slots(int64_t level);

    using Orbit = std::map<int, KzDestinyVoPtr>;

    // 1 when stored at its cell (replacing what lay there); 0, logged, for a record that is not
    // placed in a cell 1-15 or has no row.
    int add_to_destiny_bag(const KzDestinyVoPtr& record);
    // The removed record; nothing (logged) for an empty cell.
    KzDestinyVoPtr del_destiny_bag_by_index(int cell);
    void clear_destiny_bag();
    // 1 when stored at its slot of the partner's orbit (made when the partner has none); 0,
    // logged, when the session knows no such partner or the slot lies outside 1-10.
    int add_to_destiny_equip(int64_t partner_id, const KzDestinyVoPtr& record);
    KzDestinyVoPtr del_destiny_equip(int64_t partner_id, int slot);
    void clear_destiny_equip(int64_t partner_id);
    // destiny_value_ becomes the number of orbs in the partner's orbit; unchanged without one.
    void cal_equip_destiny(int64_t partner_id);
    // The partner's orbit; nullptr before it arrived.
    const Orbit* orbit_of(int64_t partner_id) const;

    int destiny_stage_ = 0;
    int64_t destiny_fragment_ = 0;
    std::map<int, KzDestinyVoPtr> destiny_bag_list_;
    std::map<int64_t, Orbit> destiny_partner_equip_;
    int destiny_value_ = 0;
    bool isLoaded_ = false;
};

// KzSession.KzDestinyMng; nullptr while the session has none.
std::shared_ptr<KzDestinyMng> kz_destiny_mng();
