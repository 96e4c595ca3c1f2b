// The stores: buying a good of the goods table.
//
// PT_STORE_BUY {store type, goods id}: the good must be a row of that store among the goods
// ids 1 to 1000, the role's level at least the row's Condition level, and its purchases within
// BuyTimes (counted per day for a store that refreshes daily, else for ever). The role pays the
// first price that applies, in the order the stores show them: silver, gold, bound gold, then
// an exchange of items (star stones from the star gazing, any other item from the bag). A fate
// orb goes into the orb bag's lowest free cells, anything else into the bag. The answer is
// ST_STORE_BUY {result 1, store type, goods id}, then what changed: the money (ST_SET_NVAL),
// the bag cells, or the orb bag and star stones (ST_DESTINY_INFO).
#include <algorithm>
#include <string>

#include "platform/native/protocol/Protocol.hpp"
#include "src/legacy/Common/KzAttrCode.hpp"
#include "src/legacy/Data/KzIdConst.hpp"
#include "src/legacy/Data/prop_destiny.hpp"
#include "src/legacy/Data/prop_store.hpp"
#include "src/legacy/Data/prop_store_rre.hpp"
#include "tools/gameserver/world/Counters.hpp"
#include "tools/gameserver/world/Destiny.hpp"
#include "tools/gameserver/world/Items.hpp"
#include "tools/gameserver/world/Roles.hpp"
#include "tools/gameserver/world/handlers/Handlers.hpp"
#include "tools/gameserver/world/handlers/WorldEntry.hpp"

namespace tools::world {
namespace {

Role requireRole(Context& cx) {
    if (cx.session.role == 0 || !cx.session.joined) cx.refuse("请先进入游戏");
    auto role = roles::find(cx.store(), cx.session.role);
    if (!role) cx.refuse("角色不存在");
    return *role;
}

int64_t starStoneId() {
    return KzIdConst::resolve("II_DI_52").value_or(-1);
}

// Whether the store of that type starts its purchase counts again every day.
bool refreshesDaily(int64_t storeType) {
    for (const auto& [key, row] : propStoreRre())
        if (row.Type == storeType && !row.Time.empty()) return true;
    return false;
}

// Purchases of the good that count against its BuyTimes now.
int64_t boughtSoFar(Context& cx, int64_t role, const KzPropStoreRow& good) {
    auto st = cx.store().prepare("SELECT day, bought FROM role_store_buy WHERE role_id = ? AND good_id = ?");
    st.bindAll(role, good.ID);
    if (!st.step()) return 0;
    if (refreshesDaily(good.Type) && st.integer(0) != counters::dayOf(Context::now())) return 0;
    return st.integer(1);
}

void countPurchase(Context& cx, int64_t role, const KzPropStoreRow& good) {
    const int64_t bought = boughtSoFar(cx, role, good) + 1;
    cx.store().exec(
        "INSERT OR REPLACE INTO role_store_buy (role_id, good_id, day, bought) VALUES (?, ?, ?, ?)", role,
        good.ID, counters::dayOf(Context::now()), bought);
}

// What the purchase changed, for the answers.
struct Changes {
    bool money = false;  // silver or gold
    bool bindGold = false;
    bool destiny = false;  // the orb bag or the star stones
    std::vector<items::CellCount> cells;
};

void pay(Context& cx, const Role& role, const KzPropStoreRow& good, Changes& changes) {
    if (good.SilverPrice > 0) {
        if (role.silver < good.SilverPrice) cx.refuse("金币不足");
        cx.store().exec("UPDATE role SET silver = silver - ? WHERE id = ?", good.SilverPrice, role.id);
        changes.money = true;
    } else if (good.GoldPrice > 0) {
        payGold(cx, role, good.GoldPrice);
        changes.money = true;
    } else if (good.BindGoldPrice > 0) {
        if (role.bindGold < good.BindGoldPrice) cx.refuse("礼券不足");
        cx.store().exec("UPDATE role SET bind_gold = bind_gold - ? WHERE id = ?", good.BindGoldPrice,
                        role.id);
        changes.bindGold = true;
    } else if (good.Exchange && good.Exchange->count > 0) {
        if (good.Exchange->id == starStoneId()) {
            auto g = destiny::gazing(cx.store(), role.id);
            if (g.fragments < good.Exchange->count) cx.refuse("星石不足");
            g.fragments -= good.Exchange->count;
            destiny::setGazing(cx.store(), role.id, g);
            changes.destiny = true;
        } else {
            auto taken =
                items::take(cx.store(), role.id, good.Exchange->id, static_cast<int>(good.Exchange->count));
            if (!taken) cx.refuse("兑换物品不足");
            changes.cells.insert(changes.cells.end(), taken->begin(), taken->end());
        }
    } else {
        cx.refuse("该商品不能购买");
    }
}

void deliver(Context& cx, const Role& role, const KzPropStoreRow& good, Changes& changes) {
    const int n = static_cast<int>(std::max<int64_t>(1, good.ItemNumber));
    if (propDestiny().get(good.ItemID)) {
        for (int i = 0; i < n; ++i) {
            const auto cell = destiny::freeCell(cx.store(), role.id);
            if (!cell) cx.refuse("星魂背包已满");
            destiny::put(cx.store(), role.id, destiny::fresh(good.ItemID, destiny::kBag, *cell));
        }
        changes.destiny = true;
        return;
    }
    auto given = items::give(cx.store(), role.id, good.ItemID, n);
    if (!given) cx.refuse("背包已满");
    changes.cells.insert(changes.cells.end(), given->begin(), given->end());
}

void onStoreBuy(Context& cx, Request& rq) {
    const int64_t storeType = rq.u32();
    const int64_t goodId = rq.u32();
    if (!rq.ok()) return;
    const Role role = requireRole(cx);
    const auto* good = propStore().get(goodId);
    if (!good || good->Type != storeType || goodId < STORE_FIRST_GOODS || goodId > STORE_LAST_GOODS)
        cx.refuse("商品不存在");
    if (role.level < good->Condition[0]) cx.refuse("等级不足");
    if (good->BuyTimes >= 0 && boughtSoFar(cx, role.id, *good) >= good->BuyTimes) cx.refuse("购买次数已用完");

    Changes changes;
    pay(cx, role, *good, changes);
    deliver(cx, role, *good, changes);
    countPurchase(cx, role.id, *good);

    korin::Packet done(ST_STORE_BUY);
    done.writeUbyte(1);
    done.writeUint(static_cast<uint32_t>(storeType));
    done.writeUint(static_cast<uint32_t>(goodId));
    cx.send(std::move(done));
    if (changes.money) sendMoney(cx, role);
    if (changes.bindGold) {
        const auto now = roles::find(cx.store(), role.id);
        sendValues(cx, role, {{KzAttrCode::BIND_GOLD, now ? now->bindGold : 0}});
    }
    for (auto& p : items::cellPackets(cx.store(), role.id, changes.cells)) cx.send(std::move(p));
    if (changes.destiny) cx.send(destiny::infoPacket(cx.store(), role.id));
}

}  // namespace

HandlerSet shopHandlers() {
    HandlerSet set;
    set.name = "shop";
    set.table = {
        {PT_STORE_BUY, onStoreBuy},
    };
    return set;
}

}  // namespace tools::world
