/*
 * Builds the four store lists in the constructor and supplies the list operations that the
 * buy-back list uses too. add_item, del_item_by_idx and clear_item change the map and its count
 * together, so records should be added and removed through them. A store list is cleared, marked
 * loaded and then filled in one pass over the goods table.
 */
#include "src/legacy/Shop/KzShopMng.hpp"

#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Data/KzIdConst.hpp"
#include "src/legacy/Data/prop_item.hpp"
#include "src/legacy/Data/prop_store.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/ModuleRegistry.hpp"

std::shared_ptr<KzShopMng> kz_shop_mng() {
    return KzSession::get<KzShopMng>(KzShopMng::MEMBER);
}

KzShopMng::KzShopMng() {
    load_static_prop(equip_items_, S_EQUIP);
    load_static_prop(stone_items_, S_STONE);
    load_static_prop(kuafu_items_, S_KUAFU);
    load_static_prop(destiny_items_, S_DESTINY);
}

void KzShopMng::add_item(KzGoodsList& list, KzItemVoPtr record) {
    // A null record leaves the list unchanged.
    if (!record) return;
    const int index = record->index_;
    list.items[index] = std::move(record);
    // The count is taken from the map, not incremented, because a record under a used index
    // replaces the old one and adds nothing.
    list.count = static_cast<int>(list.items.size());
}

void KzShopMng::del_item_by_idx(KzGoodsList& list, int index) {
    // Erasing an index that is not there is harmless, and the remaining records are not
    // renumbered.
    list.items.erase(index);
    list.count = static_cast<int>(list.items.size());
}

void KzShopMng::clear_item(KzGoodsList& list) {
    list.items.clear();
    list.count = 0;
    list.loaded = false;
}

void KzShopMng::load_static_prop(KzGoodsList& list, int store_type) {
    clear_item(list);
    list.loaded = true;
    const auto& items = propItem();  // its load defines the item-kind constants
    // This must come after the propItem() call above, which defines the name. If it cannot be
    // resolved, -1 is compared instead.
    const int64_t equip_kind = KzIdConst::resolve("IK1_EQUIP").value_or(-1);
    int index = 0;
    for (const auto* row : store_goods(propStore(), store_type)) {
        auto good = std::make_shared<KzItemVo>();
        good->id_ = static_cast<int>(row->ItemID);
        // Counts the goods of this store only: goods with ids 5 and 9 get index 1 and 2, while
        // good_id_ keeps 5 and 9.
        good->index_ = ++index;
        good->item_num_ = static_cast<int>(row->ItemNumber);
        good->good_id_ = static_cast<int>(row->ID);
        const auto* item = items.get(row->ItemID);
        // A goods row whose item is missing from the item table is filed as a normal item.
        if (item && item->ItemKind1 == equip_kind) {
            good->save_type_ = ITEM_ST_EQUIP;
            good->strengthen_level_ = 1;
            good->engrave_level_ = 1;
            good->engrave_exp_ = 0;
            // The number of holes must match the pairs listed in hole_list_, here two.
            good->hole_num_ = 2;
            good->hole_list_ = {{0, 0}, {0, 0}};
        } else {
            good->save_type_ = ITEM_ST_NORMAL;
        }
        add_item(list, std::move(good));
    }
}

// The pointer leads into this manager, so it must not outlive it. The buy-back list has no store
// type and cannot be reached this way.
KzGoodsList* KzShopMng::goods_of(int store_type) {
    switch (store_type) {
        case S_EQUIP:
            return &equip_items_;
        case S_STONE:
            return &stone_items_;
        case S_KUAFU:
            return &kuafu_items_;
        case S_DESTINY:
            return &destiny_items_;
        default:
            return nullptr;
    }
}

namespace {
// Filed without a packet table: this member handles no replies itself, and KzShopController fills
// the buy-back list.
const bool filed = [] {
    KzSession::file_member<KzShopMng>(KzShopMng::MEMBER);
    return true;
}();
const KzModuleRegistrar reg("legacy.Shop.KzShopMng", [] { return std::any{}; });
}  // namespace
