// VIP: the pending VIP gifts and their claims, and the stamina purchase.
//
// A role's pending gifts are the gift of every VIP level from 1 to its own that it has not
// claimed, and the first-recharge gift (0) once it has paid in any gold and not claimed it.
// The server sends the list at the role's entry into the world (ST_VIP_GIFT_INFO) and after
// every claim (ST_VIP_GET_GIFT), as the levels joined by commas. A claim puts the gift's
// item (VIP_REWARD_ITEM) into the bag; -1 claims every pending gift at once.
//
// Stamina: 10 gold buy 20 stamina, answered by the role's new stamina and gold (ST_SET_NVAL).
//
// Treasure hunt: page p (VIP level p) holds the first 12 prizes of the p-th VIP magic-drop row,
// each with kTreasureStock draws at first. Entering opens the panel on the link and sends every
// page's ring and the role's finds (newest first); the status and own-record requests ask for
// them again, and the all-record request for the latest finds of everyone. A search of page p
// needs VIP p and one token of p, draws a cell that has draws left at random, gives its item,
// answers the prize and tells every other player whose panel is open
// (ST_VIP_TREASURE_BROADCAST). A refused search is answered with the hint and a search answer
// without a prize (item 0, count 0), which frees the client's search button.
#include <algorithm>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "platform/native/protocol/Protocol.hpp"
#include "src/legacy/Common/KzAttrCode.hpp"
#include "src/legacy/Data/KzIdConst.hpp"
#include "src/legacy/Data/prop_vip_magic_drop.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Vip/KzVipRewardItem.hpp"
#include "tools/gameserver/world/Items.hpp"
#include "tools/gameserver/world/Roles.hpp"
#include "tools/gameserver/world/World.hpp"
#include "tools/gameserver/world/handlers/Handlers.hpp"
#include "tools/gameserver/world/handlers/VipState.hpp"
#include "tools/gameserver/world/handlers/WorldEntry.hpp"

namespace tools::world {

namespace vip {

std::vector<int> pendingGifts(Store& store, const Role& role) {
    std::vector<int> out;
    auto claimed = [&](int gift) {
        return store.number("SELECT 1 FROM role_vip_gift WHERE role_id = ? AND gift = ?", role.id, gift)
            .has_value();
    };
    if (role.payGold > 0 && !claimed(0)) out.push_back(0);
    for (int level = 1; level <= role.vip && level <= MAX_VIP_LV; ++level)
        if (!claimed(level)) out.push_back(level);
    return out;
}

std::string giftText(const std::vector<int>& gifts) {
    std::string text;
    for (const int g : gifts) text += (text.empty() ? "" : ",") + std::to_string(g);
    return text;
}

korin::Packet giftInfoPacket(Store& store, const Role& role) {
    korin::Packet p(ST_VIP_GIFT_INFO);
    p.writeString(giftText(pendingGifts(store, role)));
    return p;
}

}  // namespace vip

namespace {

constexpr int kPowerPrice = 10, kPowerAmount = 20;

Role requireRole(Context& cx) {
    if (cx.session.role == 0 || !cx.session.joined) cx.refuse("请先进入游戏");
    auto role = roles::find(cx.store(), cx.session.role);
    if (!role) cx.refuse("角色不存在");
    return *role;
}

// PT_VIP_GET_GIFT (int gift level, -1 every pending gift).
void onVipGetGift(Context& cx, Request& rq) {
    const int32_t gift = rq.i32();
    if (!rq.ok()) return;
    const Role role = requireRole(cx);
    const std::vector<int> pending = vip::pendingGifts(cx.store(), role);
    std::vector<int> claim;
    if (gift == -1) {
        claim = pending;
    } else if (std::find(pending.begin(), pending.end(), gift) != pending.end()) {
        claim.push_back(gift);
    }
    if (claim.empty()) cx.refuse("没有可领取的礼包");
    std::vector<items::CellCount> cells;
    for (const int g : claim) {
        const auto item = KzIdConst::resolve(VIP_REWARD_ITEM[g]);
        if (!item) cx.refuse("礼包不存在");
        auto changed = items::give(cx.store(), role.id, *item, 1);
        if (!changed) cx.refuse("背包已满");
        cells.insert(cells.end(), changed->begin(), changed->end());
        cx.store().exec("INSERT INTO role_vip_gift (role_id, gift) VALUES (?, ?)", role.id, g);
    }
    for (auto& p : items::cellPackets(cx.store(), role.id, cells)) cx.send(std::move(p));
    korin::Packet done(ST_VIP_GET_GIFT);
    done.writeInt(gift);
    done.writeString(vip::giftText(vip::pendingGifts(cx.store(), role)));
    cx.send(std::move(done));
}

// PT_BUY_POWER (no fields).
void onBuyPower(Context& cx, Request&) {
    const Role role = requireRole(cx);
    payGold(cx, role, kPowerPrice);
    cx.store().exec("UPDATE role SET power = power + ? WHERE id = ?", kPowerAmount, role.id);
    sendValues(cx, role, {{KzAttrCode::POWER, role.power + kPowerAmount}, {KzAttrCode::GOLD, role.gold - kPowerPrice}});
}

// ---- treasure hunt ----

constexpr int kTreasureCells = 12, kTreasureStock = 10, kTreasureRecords = 20;

std::vector<int64_t> prizesOf(int page) {
    std::vector<int64_t> out;
    for (const auto& [id, row] : propVipMagicDrop().rows())
        if (row.VipLevel == page) out = row.DropList;
    if (out.size() > kTreasureCells) out.resize(kTreasureCells);
    return out;
}

int64_t remainOf(Store& store, int64_t role, int page, int cell) {
    return store.number("SELECT remain FROM role_treasure_cell WHERE role_id = ? AND page = ? AND cell = ?", role, page,
                        cell)
        .value_or(kTreasureStock);
}

korin::Packet treasureStatus(Store& store, int64_t role) {
    korin::Packet p(ST_VIP_TREASURE_STATUS);
    p.writeUint(1);
    for (int page = 1; page <= MAX_VIP_LV; ++page) {
        p.writeUint(static_cast<uint32_t>(page));
        const auto prizes = prizesOf(page);
        for (int cell = 1; cell <= kTreasureCells; ++cell) {
            const bool has = cell <= static_cast<int>(prizes.size());
            p.writeUint(has ? static_cast<uint32_t>(prizes[static_cast<size_t>(cell - 1)]) : 0);
            p.writeUint(has ? static_cast<uint32_t>(remainOf(store, role, page, cell)) : 0);
            p.writeUint(has ? 1 : 0);
        }
    }
    return p;
}

korin::Packet treasureRecords(Store& store, int64_t role) {
    std::vector<std::pair<int64_t, int64_t>> records;
    auto st = store.prepare("SELECT item_id, count FROM role_treasure_record WHERE role_id = ? ORDER BY id DESC LIMIT ?");
    st.bindAll(role, kTreasureRecords);
    while (st.step()) records.emplace_back(st.integer(0), st.integer(1));
    korin::Packet p(ST_VIP_TREASURE_SELF_RECORD);
    p.writeUint(static_cast<uint32_t>(records.size()));
    for (const auto& [item, count] : records) {
        p.writeUint(static_cast<uint32_t>(item));
        p.writeUint(static_cast<uint32_t>(count));
    }
    return p;
}

// ST_VIP_TREASURE_ALL_RECORD: everyone's latest finds, newest first: uint n, then n times
// {string finder's name, uint item id, uint count}.
korin::Packet allTreasureRecords(Store& store) {
    std::vector<std::tuple<std::string, int64_t, int64_t>> records;
    auto st = store.prepare(
        "SELECT role.name, r.item_id, r.count FROM role_treasure_record r JOIN role ON role.id = r.role_id "
        "ORDER BY r.id DESC LIMIT ?");
    st.bindAll(kTreasureRecords);
    while (st.step()) records.emplace_back(st.text(0), st.integer(1), st.integer(2));
    korin::Packet p(ST_VIP_TREASURE_ALL_RECORD);
    p.writeUint(static_cast<uint32_t>(records.size()));
    for (const auto& [name, item, count] : records) {
        p.writeString(name);
        p.writeUint(static_cast<uint32_t>(item));
        p.writeUint(static_cast<uint32_t>(count));
    }
    return p;
}

// PT_VIP_TREASURE_ENTER (no fields).
void onTreasureEnter(Context& cx, Request&) {
    const Role role = requireRole(cx);
    cx.session.treasureView = true;
    cx.send(treasureStatus(cx.store(), role.id));
    cx.send(treasureRecords(cx.store(), role.id));
}

// PT_VIP_TREASURE_LEAVE (no fields).
void onTreasureLeave(Context& cx, Request&) {
    requireRole(cx);
    cx.session.treasureView = false;
}

// PT_VIP_TREASURE_STATUS, PT_VIP_TREASURE_SELF_RECORD, PT_VIP_TREASURE_ALL_RECORD (no fields).
void onTreasureStatus(Context& cx, Request&) {
    cx.send(treasureStatus(cx.store(), requireRole(cx).id));
}
void onTreasureSelfRecord(Context& cx, Request&) {
    cx.send(treasureRecords(cx.store(), requireRole(cx).id));
}
void onTreasureAllRecord(Context& cx, Request&) {
    requireRole(cx);
    cx.send(allTreasureRecords(cx.store()));
}

void refuseTreasureSearch(Context& cx, const std::string& why) {
    refuseWithHint(cx, why);
    korin::Packet none(ST_VIP_TREASURE_SEARCH);
    none.writeUint(0);
    none.writeUint(0);
    cx.send(std::move(none));
}

// PT_VIP_TREASURE_SEARCH (uint page).
void onTreasureSearch(Context& cx, Request& rq) {
    const int64_t page = rq.u32();
    if (!rq.ok()) return;
    const Role role = requireRole(cx);
    if (page < 1 || page > MAX_VIP_LV) cx.refuse("没有这一页");
    if (role.vip < page) cx.refuse("需要vip" + std::to_string(page));
    const int64_t token = KzIdConst::resolve("II_DAOJU_XUNBAOFU_01").value_or(0) + page - 1;
    auto took = items::take(cx.store(), role.id, token, 1);
    if (!took) cx.refuse("寻宝符不足");
    const auto prizes = prizesOf(static_cast<int>(page));
    std::vector<int> open;
    for (int cell = 1; cell <= static_cast<int>(prizes.size()); ++cell)
        if (remainOf(cx.store(), role.id, static_cast<int>(page), cell) > 0) open.push_back(cell);
    if (open.empty()) cx.refuse("宝物已被寻完");
    static std::mt19937 draw{std::random_device{}()};
    const int cell = open[std::uniform_int_distribution<size_t>(0, open.size() - 1)(draw)];
    const int64_t prize = prizes[static_cast<size_t>(cell - 1)];
    cx.store().exec(
        "INSERT INTO role_treasure_cell (role_id, page, cell, remain) VALUES (?, ?, ?, ?) "
        "ON CONFLICT (role_id, page, cell) DO UPDATE SET remain = remain - 1",
        role.id, page, cell, kTreasureStock - 1);
    auto given = items::give(cx.store(), role.id, prize, 1);
    if (!given) cx.refuse("背包已满");
    cx.store().exec("INSERT INTO role_treasure_record (role_id, item_id, count) VALUES (?, ?, 1)", role.id, prize);
    cx.store().exec(
        "DELETE FROM role_treasure_record WHERE role_id = ? AND id NOT IN "
        "(SELECT id FROM role_treasure_record WHERE role_id = ? ORDER BY id DESC LIMIT ?)",
        role.id, role.id, kTreasureRecords);
    std::vector<items::CellCount> cells = *took;
    cells.insert(cells.end(), given->begin(), given->end());
    for (auto& p : items::cellPackets(cx.store(), role.id, cells)) cx.send(std::move(p));
    korin::Packet found(ST_VIP_TREASURE_SEARCH);
    found.writeUint(static_cast<uint32_t>(prize));
    found.writeUint(1);
    cx.send(std::move(found));
    for (const auto& [link, s] : cx.world.sessions()) {
        if (link == cx.session.link || !s.joined || !s.treasureView) continue;
        korin::Packet told(ST_VIP_TREASURE_BROADCAST);
        told.writeUint(0);
        told.writeUint(static_cast<uint32_t>(cell));
        told.writeUint(static_cast<uint32_t>(prize));
        told.writeUint(1);
        told.writeString(role.name);
        cx.sendTo(link, std::move(told));
    }
}

}  // namespace

HandlerSet vipHandlers() {
    HandlerSet set;
    set.name = "vip";
    set.table = {
        {PT_VIP_GET_GIFT, onVipGetGift},
        {PT_BUY_POWER, onBuyPower},
        {PT_VIP_TREASURE_ENTER, onTreasureEnter},
        {PT_VIP_TREASURE_LEAVE, onTreasureLeave},
        {PT_VIP_TREASURE_SEARCH, onTreasureSearch, refuseTreasureSearch},
        {PT_VIP_TREASURE_STATUS, onTreasureStatus},
        {PT_VIP_TREASURE_SELF_RECORD, onTreasureSelfRecord},
        {PT_VIP_TREASURE_ALL_RECORD, onTreasureAllRecord},
    };
    return set;
}

}  // namespace tools::world
