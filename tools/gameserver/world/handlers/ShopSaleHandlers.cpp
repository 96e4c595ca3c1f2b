// Selling bag items to the shop and buying them back.
//
// PT_NPCSHOP_SELL {bag cell}: an item of the bag whose row may be traded goes for its SellPrice
// times the count in silver and is kept for buy-back in the lowest free of 12 slots (the
// oldest sale makes room when all are taken). The client hears of the emptied cell and of the
// new silver.
// PT_NPCSHOP_GET_SOLD_ITEMLIST: ST_NPCSHOP_GET_SOLD_ITEMLIST {n; n x (slot, item block)}.
// PT_NPCSHOP_BUYBACK_ITEM {slot}: the item comes back into a free bag cell for the silver it
// was sold for; ST_NPCSHOP_BUYBACK_ITEM {result, slot} with result 0, or 1 when the slot is
// empty, the silver is short or the bag is full (nothing changes then).
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/native/protocol/Protocol.hpp"
#include "src/legacy/Data/prop_item.hpp"
#include "tools/gameserver/world/Items.hpp"
#include "tools/gameserver/world/Roles.hpp"
#include "tools/gameserver/world/handlers/Handlers.hpp"
#include "tools/gameserver/world/handlers/WorldEntry.hpp"

namespace tools::world {
namespace {

constexpr int kSoldSlots = 12;

Role requireRole(Context& cx) {
    if (cx.session.role == 0 || !cx.session.joined) cx.refuse("请先进入游戏");
    auto role = roles::find(cx.store(), cx.session.role);
    if (!role) cx.refuse("角色不存在");
    return *role;
}

struct Sold {
    items::Item item;  // cell = the buy-back slot
    int64_t price = 0;
};

std::vector<Sold> soldOf(Store& store, int64_t role) {
    std::vector<Sold> out;
    auto st = store.prepare(
        "SELECT slot, item_id, count, bind, strengthen_level, engrave_level, engrave_exp, hole1, hole2, price "
        "FROM role_sold_item WHERE role_id = ? ORDER BY slot");
    st.bindAll(role);
    while (st.step()) {
        Sold s;
        s.item.cell = static_cast<int>(st.integer(0));
        s.item.itemId = st.integer(1);
        s.item.count = static_cast<int>(st.integer(2));
        s.item.bind = static_cast<int>(st.integer(3));
        s.item.strengthen = static_cast<int>(st.integer(4));
        s.item.engrave = static_cast<int>(st.integer(5));
        s.item.engraveExp = static_cast<int>(st.integer(6));
        s.item.holes = {st.integer(7), st.integer(8)};
        s.price = st.integer(9);
        out.push_back(s);
    }
    return out;
}

void onSell(Context& cx, Request& rq) {
    const int cell = rq.i8();
    if (!rq.ok()) return;
    const Role role = requireRole(cx);
    const auto item = items::at(cx.store(), role.id, items::kBag, cell);
    if (!item) cx.refuse("物品不存在");
    const auto* row = propItem().get(item->itemId);
    if (!row || !row->CanTrade) cx.refuse("该物品不能出售");
    const int64_t price = row->SellPrice * item->count;
    if (soldOf(cx.store(), role.id).size() >= kSoldSlots)
        cx.store().exec(
            "DELETE FROM role_sold_item WHERE role_id = ? AND slot = "
            "(SELECT slot FROM role_sold_item WHERE role_id = ? ORDER BY sold, slot LIMIT 1)",
            role.id, role.id);
    int slot = 1;
    for (const auto& s : soldOf(cx.store(), role.id))
        if (s.item.cell == slot) ++slot;
    // The sale order: a later sale always sorts after an earlier one of the same second.
    const int64_t order = cx.store().number("SELECT MAX(sold) FROM role_sold_item WHERE role_id = ?", role.id)
                              .value_or(0);
    cx.store().exec(
        "INSERT INTO role_sold_item (role_id, slot, item_id, count, bind, strengthen_level, engrave_level, "
        "engrave_exp, hole1, hole2, price, sold) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        role.id, slot, item->itemId, item->count, item->bind, item->strengthen, item->engrave, item->engraveExp,
        item->holes[0], item->holes[1], price, std::max(Context::now(), order + 1));
    items::remove(cx.store(), role.id, items::kBag, cell);
    cx.store().exec("UPDATE role SET silver = silver + ? WHERE id = ?", price, role.id);
    cx.send(items::cellPacket(cell, 0));
    sendMoney(cx, role);
}

void onGetSoldItemList(Context& cx, Request&) {
    const Role role = requireRole(cx);
    const auto sold = soldOf(cx.store(), role.id);
    korin::Packet p(ST_NPCSHOP_GET_SOLD_ITEMLIST);
    p.writeUint(static_cast<uint32_t>(sold.size()));
    for (const auto& s : sold) {
        p.writeUbyte(static_cast<uint8_t>(s.item.cell));
        items::writeBlock(p, s.item);
    }
    cx.send(std::move(p));
}

korin::Packet buyBackAnswer(int result, int slot) {
    korin::Packet p(ST_NPCSHOP_BUYBACK_ITEM);
    p.writeUbyte(static_cast<uint8_t>(result));
    p.writeUbyte(static_cast<uint8_t>(slot));
    return p;
}

void onBuyBack(Context& cx, Request& rq) {
    const int slot = rq.i8();
    if (!rq.ok()) return;
    const Role role = requireRole(cx);
    std::optional<Sold> found;
    for (const auto& s : soldOf(cx.store(), role.id))
        if (s.item.cell == slot) found = s;
    const auto cell = items::freeCell(cx.store(), role.id);
    if (!found || role.silver < found->price || !cell) {
        cx.send(buyBackAnswer(1, slot));
        return;
    }
    items::Item back = found->item;
    back.container = items::kBag;
    back.cell = *cell;
    items::put(cx.store(), role.id, back);
    cx.store().exec("DELETE FROM role_sold_item WHERE role_id = ? AND slot = ?", role.id, slot);
    cx.store().exec("UPDATE role SET silver = silver - ? WHERE id = ?", found->price, role.id);
    cx.send(items::createPacket(back));
    sendMoney(cx, role);
    cx.send(buyBackAnswer(0, slot));
}

}  // namespace

HandlerSet shopSaleHandlers() {
    HandlerSet set;
    set.name = "shop sale";
    set.table = {
        {PT_NPCSHOP_SELL, onSell},
        {PT_NPCSHOP_GET_SOLD_ITEMLIST, onGetSoldItemList},
        {PT_NPCSHOP_BUYBACK_ITEM, onBuyBack},
    };
    return set;
}

}  // namespace tools::world
