/*
 * Holds the forge's fixed lookup tables and a log dump of a partner's gems, and files KzStoveMng
 * as a session member. Each table is a function-local static, built on the first call and returned
 * by reference, so callers share one copy that lasts for the whole run.
 */
#include "src/legacy/Stove/KzStoveMng.hpp"

#include "src/legacy/Common/KzAttrCode.hpp"
#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Data/KzIdConst.hpp"
#include "src/legacy/Data/prop_strengthen.hpp"
#include "src/legacy/Figure/KzItemVo.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Player/KzPlayerMng.hpp"

std::shared_ptr<KzStoveMng> kz_stove_mng() {
    return KzSession::get<KzStoveMng>(KzStoveMng::MEMBER);
}

const std::map<uint16_t, int>& KzStoveMng::STOVE_STRENGTHEN_ATTR_INDEX() {
    using namespace KzAttrCode;
    static const std::map<uint16_t, int> map{{MAX_HP, 1},    {MELEE_ATK, 2}, {MELEE_DEF, 3},
                                             {MAGIC_ATK, 4}, {MAGIC_DEF, 5}, {SUNDER_ARMOR, 6}};
    return map;
}

// Only 1 and 3 trade places; the other numbers map to themselves. The table is therefore its own
// inverse: 3 gives 1, and 1 gives 3 again.
const std::map<int, int>& KzStoveMng::STONE_TO_EQUIP() {
    // IK2_EQUIP_WEAPON 3, CAP 2, NECK 1, CLOTH 4, RING 5, SHOE 6 (the slot numbers).
    static const std::map<int, int> map{{3, 1}, {2, 2}, {1, 3}, {4, 4}, {5, 5}, {6, 6}};
    return map;
}

const std::map<int, int64_t>& KzStoveMng::EQUIP_TO_ENGRAVE() {
    // The ids are resolved on the first call and then kept, so the id constants must be available
    // by that time. An unknown name is stored as 0, which means all six slots have an entry. The
    // order of the names is the slot order, slot 1 taking names[0].
    static const std::map<int, int64_t> map = [] {
        const char* names[] = {"II_BAOYUFUSHI", "II_TOUKUIFUSHI", "II_WEAPONFUSHI",
                               "II_ARMORFUSHI", "II_RINGFUSHI",   "II_SHOEFUSHI"};
        std::map<int, int64_t> m;
        for (int slot = 1; slot <= 6; ++slot) m[slot] = KzIdConst::resolve(names[slot - 1]).value_or(0);
        return m;
    }();
    return map;
}

const KzPropStrengthenRow* KzStoveMng::get_strengthen_prop(int64_t item_id) {
    return propStrengthen().get(item_id);
}

// Logs one line per worn item, with each hole as gem:level, for example "item 1001 engrave 2/30
// holes 2 205:5 0:0". Unset engrave values print as 0.
void KzStoveMng::print_partner_inlay(int partner_id) const {
    const utility::Trace log("[KzStoveMng]");
    auto players = kz_player_mng();
    auto* equip = players ? players->get_partner_equip(partner_id) : nullptr;
    if (!equip) return;
    for (const auto& [slot, item] : *equip) {
        if (!item) continue;
        std::string line = "item " + std::to_string(item->id_) + " engrave " +
                           std::to_string(item->engrave_level_.value_or(0)) + "/" +
                           std::to_string(item->engrave_exp_.value_or(0)) + " holes " +
                           std::to_string(item->hole_num_);
        for (const auto& h : item->hole_list_)
            line += " " + std::to_string(h.id_) + ":" + std::to_string(h.level_);
        log(line);
    }
}

namespace {
// Static initialisation files the member, with no packet handlers of its own.
const bool filed = [] {
    KzSession::file_member<KzStoveMng>(KzStoveMng::MEMBER);
    return true;
}();
const KzModuleRegistrar reg("legacy.Stove.KzStoveMng", [] { return std::any{}; });
}  // namespace
