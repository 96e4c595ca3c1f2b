// Companions: the role buys a companion of propBrother once with gold, then sets it to fight
// or to rest. Every change is followed by the role's whole companion list (ST_BROTHER_LIST),
// which is all the client shows; the list also answers PT_BROTHER_LIST and goes to the client
// at every entry into the world. The companions set to fight go into every stage battle.
#include <optional>
#include <string>
#include <vector>

#include "platform/native/protocol/Protocol.hpp"
#include "src/legacy/Data/prop_brother.hpp"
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

std::optional<bool> fightingOf(Context& cx, const Role& role, int64_t brother) {
    auto fighting = cx.store().number(
        "SELECT fighting FROM role_brother WHERE role_id = ? AND brother_id = ?", role.id, brother);
    if (!fighting) return std::nullopt;
    return *fighting != 0;
}

}  // namespace

// ST_BROTHER_LIST: the owned companions, then those set to fight, each in id order.
korin::Packet brotherListPacket(Context& cx, const Role& role) {
    std::vector<uint32_t> owned, fighting;
    auto st = cx.store().prepare(
        "SELECT brother_id, fighting FROM role_brother WHERE role_id = ? ORDER BY brother_id");
    st.bindAll(role.id);
    while (st.step()) {
        owned.push_back(static_cast<uint32_t>(st.integer(0)));
        if (st.integer(1) != 0) fighting.push_back(static_cast<uint32_t>(st.integer(0)));
    }
    korin::Packet p(ST_BROTHER_LIST);
    p.writeInt(static_cast<int32_t>(owned.size()));
    for (uint32_t id : owned) p.writeUint(id);
    p.writeInt(static_cast<int32_t>(fighting.size()));
    for (uint32_t id : fighting) p.writeUint(id);
    return p;
}

std::vector<int64_t> fightingBrothers(Context& cx, const Role& role) {
    std::vector<int64_t> out;
    auto st = cx.store().prepare(
        "SELECT brother_id FROM role_brother WHERE role_id = ? AND fighting != 0 ORDER BY brother_id");
    st.bindAll(role.id);
    while (st.step())
        if (propBrother().get(st.integer(0))) out.push_back(st.integer(0));
    return out;
}

namespace {

// PT_BROTHER_LIST (no fields).
void onList(Context& cx, Request&) {
    const Role role = requireRole(cx);
    cx.send(brotherListPacket(cx, role));
}

// PT_BROTHER_BUY (uint companion id): once per companion, for its CostGold.
void onBuy(Context& cx, Request& rq) {
    const int64_t brother = rq.u32();
    if (!rq.ok()) return;
    const Role role = requireRole(cx);
    const auto* row = propBrother().get(brother);
    if (!row) cx.refuse("伙伴不存在");
    if (fightingOf(cx, role, brother)) cx.refuse("已拥有该伙伴");
    payGold(cx, role, row->CostGold);
    cx.store().exec("INSERT INTO role_brother (role_id, brother_id, fighting) VALUES (?, ?, 0)", role.id,
                    brother);
    cx.send(korin::Packet(ST_BROTHER_BUY));
    sendMoney(cx, role);
    cx.send(brotherListPacket(cx, role));
}

// PT_BROTHER_FIGHT (uint companion id, uint flag: 1 fight, 0 rest), for an owned companion.
void onFight(Context& cx, Request& rq) {
    const int64_t brother = rq.u32();
    const uint32_t flag = rq.u32();
    if (!rq.ok()) return;
    const Role role = requireRole(cx);
    if (!fightingOf(cx, role, brother)) cx.refuse("尚未拥有该伙伴");
    cx.store().exec("UPDATE role_brother SET fighting = ? WHERE role_id = ? AND brother_id = ?",
                    flag != 0 ? 1 : 0, role.id, brother);
    cx.send(korin::Packet(ST_BROTHER_FIGHT));
    cx.send(brotherListPacket(cx, role));
}

}  // namespace

HandlerSet companionHandlers() {
    HandlerSet set;
    set.name = "companions";
    set.table = {
        {PT_BROTHER_LIST, onList},
        {PT_BROTHER_BUY, onBuy},
        {PT_BROTHER_FIGHT, onFight},
    };
    return set;
}

}  // namespace tools::world
