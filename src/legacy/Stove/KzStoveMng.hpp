#pragma once
// The forge's data, a per-login member of the session: the gem-hole records the server sends
// per partner (kept for the whole login, replaced whole by each answer for that partner), and
// the forge's constant maps.
#include <array>
#include <cstdint>
#include <map>
#include <memory>

struct KzPropStrengthenRow;

class KzStoveMng {
public:
    static constexpr const char* MEMBER = "KzStoveMng";
    static constexpr int MAX_INLAY_LEVEL = 15;

    struct HoleInfo {
        int status = 0;
        int current_num = 0;
        int id = 0;
        int lev = 0;
    };
    // slot to its two holes (index 0 hole 1, index 1 hole 2)
    using PartnerInlay = std::map<int, std::array<HoleInfo, 2>>;

    // Attribute code to its position (1 to 6) in a strengthen row's AddList.
    static const std::map<uint16_t, int>& STOVE_STRENGTHEN_ATTR_INDEX();
    // A gem's ItemKind2 to the forge button of the slot it fits.
    static const std::map<int, int>& STONE_TO_EQUIP();
    // Slot to the item id of its engrave stone.
    static const std::map<int, int64_t>& EQUIP_TO_ENGRAVE();
    // Forge button b (1 to 6) shows slot BUTTON_SLOTS[b - 1]; the order is its own inverse.
    static constexpr std::array<int, 6> BUTTON_SLOTS{3, 2, 1, 4, 5, 6};
    static int button_of_slot(int slot) { return slot >= 1 && slot <= 6 ? BUTTON_SLOTS[slot - 1] : 0; }

    static const KzPropStrengthenRow* get_strengthen_prop(int64_t item_id);
    // Log lines for every piece the partner wears.
    void print_partner_inlay(int partner_id) const;

    std::map<int, PartnerInlay> inlay_info_list_;
};

// KzSession.KzStoveMng; nullptr while the session has none.
std::shared_ptr<KzStoveMng> kz_stove_mng();
