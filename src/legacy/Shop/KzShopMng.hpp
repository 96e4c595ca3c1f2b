#pragma once
// The goods lists of the shops, a per-login member of the session: the four store lists made
// from the goods table when the manager is made (they never change during a login) and the
// buy-back list that the server fills. Every list keys its records by their index_: the
// position 1, 2, ... within its store for store goods, the buy-back slot for sold goods.
#include <map>
#include <memory>

#include "src/legacy/Figure/KzItemVo.hpp"

// One goods list. count follows the number of records; loaded is true while the list holds
// what its source last gave.
struct KzGoodsList {
    int count = 0;
    std::map<int, KzItemVoPtr> items;
    bool loaded = false;
};

class KzShopMng {
public:
    static constexpr const char* MEMBER = "KzShopMng";

    // The store types (the goods table's Type column).
    static constexpr int S_EQUIP = 1;
    static constexpr int S_STONE = 2;
    static constexpr int S_KUAFU = 3;
    static constexpr int S_DESTINY = 4;
    static constexpr int S_DAILY = 20;

    // Fills the four store lists from the goods table.
    KzShopMng();

    // Stores the record under its index_, replacing a record stored there.
    static void add_item(KzGoodsList& list, KzItemVoPtr record);
    static void del_item_by_idx(KzGoodsList& list, int index);
    // Empty and not loaded.
    static void clear_item(KzGoodsList& list);
    // The list becomes the goods of the store type among the goods ids 1 to 1000, in id order,
    // and is marked loaded. Equipment goods carry strengthen level 1, engrave level 1 with no
    // experience and two empty holes.
    static void load_static_prop(KzGoodsList& list, int store_type);

    // The store list of a store type; nullptr for one without a list (S_DAILY, unknown).
    KzGoodsList* goods_of(int store_type);

    KzGoodsList buyback_items_;
    KzGoodsList equip_items_;
    KzGoodsList stone_items_;
    KzGoodsList kuafu_items_;
    KzGoodsList destiny_items_;
};

// KzSession.KzShopMng; nullptr while the session has none.
std::shared_ptr<KzShopMng> kz_shop_mng();
