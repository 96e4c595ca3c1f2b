// The world: the entry of a role, its values and partners, the town's NPCs, movement.
#include <algorithm>

#include "platform/native/protocol/Protocol.hpp"
#include "src/legacy/Data/prop_npc.hpp"
#include "src/legacy/Data/prop_scenes.hpp"
#include "src/legacy/Model/KzAttrCode.hpp"
#include "tools/gameserver/world/World.hpp"
#include "tools/gameserver/world/handlers/Handlers.hpp"
#include "tools/gameserver/world/handlers/WorldEntry.hpp"

namespace tools::world {
namespace {

// Whole-number fields travel in fixed widths; a stored value outside a field's range is sent
// at the field's nearest end rather than wrapped.
int32_t asInt(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}
uint32_t asUint(int64_t v) {
    return static_cast<uint32_t>(std::clamp<int64_t>(v, 0, UINT32_MAX));
}
uint8_t asUbyte(int64_t v) {
    return static_cast<uint8_t>(std::clamp<int64_t>(v, 0, UINT8_MAX));
}

// Map pixels per second of every town walk; the speed field carries it.
constexpr uint16_t kWalkSpeed = 400;
// The server line a role plays on.
constexpr uint8_t kServerLine = 1;
// NPCs of the towns, all of one kind and level.
constexpr uint8_t kNpcType = 1;
constexpr uint8_t kNpcLevel = 1;

using Pair = std::pair<uint16_t, int64_t>;

void writePairs(korin::Packet& p, const std::vector<Pair>& pairs) {
    p.writeUbyte(static_cast<uint8_t>(pairs.size()));
    for (const auto& [code, value] : pairs) {
        p.writeUshort(code);
        p.writeInt(asInt(value));
    }
}

// The own character's values after the entry (ST_SET_NVAL).
korin::Packet ownValues(const Role& role) {
    using namespace KzAttrCode;
    korin::Packet p(ST_SET_NVAL);
    p.writeUint(asUint(objectIdOfRole(role.id)));
    writePairs(p, {{LV, role.level},
                   {EXP, role.exp},
                   {LEVEL_UP_EXP, Content::levelUpExp(role.level)},
                   {GOLD, role.gold},
                   {BIND_GOLD, role.bindGold},
                   {SILVER, role.silver},
                   {BIND_SILVER, role.bindSilver},
                   {PAY_GOLD, role.payGold},
                   {XIUWEI, role.xiuwei},
                   {REPUTATION, role.reputation},
                   {VIP, role.vip},
                   {POWER, role.power}});
    return p;
}

// The role's partners (ST_ALL_PARTNER_NVAL): the character itself is the main one.
korin::Packet partners(Context& cx, const Role& role) {
    using namespace KzAttrCode;
    korin::Packet p(ST_ALL_PARTNER_NVAL);
    p.writeUbyte(1);
    p.writeUint(asUint(role.id));  // partner id: the main partner is the role
    p.writeUint(asUint(role.id));
    p.writeString(role.name);
    p.writeUint(asUint(cx.content().modelOfCombatant(role.job)));
    p.writeUint(asUint(role.job));  // a player character's combatant id is its job
    p.writeUbyte(asUbyte(role.job));
    p.writeUbyte(0);  // momentum
    p.writeUint(0);   // skill
    p.writeUbyte(1);  // the main partner
    writePairs(p, {{LV, role.level}, {EXP, role.exp}, {LEVEL_UP_EXP, Content::levelUpExp(role.level)}});
    p.writeUbyte(0);  // souls
    return p;
}

// The town's NPCs (ST_ALL_NPC).
korin::Packet npcs(Context& cx, int64_t sceneId) {
    const auto places = cx.content().npcsOf(sceneId);
    korin::Packet p(ST_ALL_NPC);
    p.writeUbyte(static_cast<uint8_t>(places.size()));
    for (const auto& place : places) {
        const auto& row = *propNpc().get(place.npcId);
        p.writeUint(objectIdOfNpc(place.npcId));
        p.writeUint(asUint(place.npcId));
        p.writeString(row.NpcHeadRes);
        p.writeString(std::to_string(place.model));
        p.writeUbyte(kNpcType);
        p.writeString(row.NpcName);
        p.writeString(row.Title);
        p.writeUbyte(kNpcLevel);
        p.writeUbyte(0);  // realm
        p.writeUint(asUint(place.tile.x));
        p.writeUint(asUint(place.tile.y));
    }
    return p;
}

Role requireRole(Context& cx) {
    if (cx.session.role == 0) cx.refuse("请先选择角色");
    auto role = roles::find(cx.store(), cx.session.role);
    if (!role) cx.refuse("角色不存在");
    return *role;
}

// PT_JOIN_GAME: the town has loaded; the entry ends and the town's state follows. A session
// resumed after a drop gets the town's state first, while the client still counts itself as
// reconnecting and so clears the NPCs it shows before it takes the list; the join's end and
// the reconnection's answer close the resumption.
void onJoinGame(Context& cx, Request&) {
    const Role role = requireRole(cx);
    if (role.newCreate) roles::clearNewCreate(cx.store(), role.id);
    cx.session.joined = true;
    if (!cx.session.resumed) cx.send(korin::Packet(ST_JOIN_GAME_END));
    cx.send(partners(cx, role));
    cx.send(ownValues(role));
    cx.send(npcs(cx, role.sceneId));
    if (cx.session.resumed) {
        cx.session.resumed = false;
        cx.send(korin::Packet(ST_JOIN_GAME_END));
        cx.send(reconnectAnswer(0));
    }
}

// PT_GET_ALL_NPC: the town's NPCs again (after a battle the server did not teleport from).
void onGetAllNpc(Context& cx, Request&) {
    const Role role = requireRole(cx);
    cx.send(npcs(cx, role.sceneId));
}

// PT_PLAYER_MOVE (uint column, uint row, uint move type): where the own character stopped.
void onPlayerMove(Context& cx, Request& rq) {
    const uint32_t x = rq.u32();
    const uint32_t y = rq.u32();
    rq.u32();  // move type
    if (!rq.ok()) return;
    const Role role = requireRole(cx);
    const auto& scene = prop_scenes().get(role.sceneId);
    if (x < 1 || y < 1 || x > static_cast<uint32_t>(scene.tile_width) ||
        y > static_cast<uint32_t>(scene.tile_height))
        cx.refuse("位置无效");
    roles::setPosition(cx.store(), role.id, role.sceneId, static_cast<int>(x), static_cast<int>(y));
}

}  // namespace

korin::Packet reconnectAnswer(int32_t flag) {
    korin::Packet p(SPT_CLIENT_RECONNECT);
    p.writeInt(flag);
    return p;
}

int32_t objectIdOfRole(int64_t roleId) {
    return asInt(roleId);
}

uint32_t objectIdOfNpc(int64_t npcId) {
    // NPC objects live above every player id.
    return 0x40000000u + asUint(npcId);
}

korin::Packet enterScenePacket(Context& cx, const Role& role) {
    korin::Packet p(ST_ENTER_SCENE);
    p.writeInt(objectIdOfRole(role.id));
    p.writeInt(asInt(role.sceneId));
    p.writeInt(role.x);
    p.writeInt(role.y);
    p.writeUint(asUint(role.id));
    p.writeString(role.name);
    p.writeString(role.account);
    p.writeUbyte(asUbyte(role.level));
    p.writeInt(asInt(role.reputation));
    p.writeInt(0);    // weapon
    p.writeInt(0);    // clothing
    p.writeInt(0);    // mount
    p.writeUbyte(0);  // weapon upgrade
    p.writeUbyte(0);  // clothing upgrade
    p.writeUshort(kWalkSpeed);
    p.writeUbyte(asUbyte(role.sex));
    p.writeUbyte(asUbyte(role.job));
    p.writeInt(asInt(role.exp));
    p.writeInt(asInt(Content::levelUpExp(role.level)));
    p.writeInt(asInt(role.gold));
    p.writeInt(asInt(role.bindGold));
    p.writeInt(asInt(role.payGold));
    p.writeInt(asInt(role.silver));
    p.writeInt(asInt(role.bindSilver));
    p.writeInt(asInt(role.xiuwei));
    p.writeInt(asInt(role.vip));
    p.writeInt(0);   // GM level
    p.writeUint(0);  // skills: none yet
    p.writeUint(asUint(cx.content().maxLevel()));
    p.writeUint(asUint(cx.store().number("SELECT value FROM server_fact WHERE name = 'opened'").value_or(0)));
    p.writeUint(asUint(Context::now()));  // service timer
    p.writeInt(0);                        // guild id
    p.writeString("");                    // guild name
    p.writeInt(0);                        // guild position
    p.writeInt(0);                        // realm
    p.writeUbyte(kServerLine);
    p.writeUint(0);  // magic count
    p.writeUint(0);  // refresh cool-down
    p.writeUint(0);  // blood type
    p.writeUint(0);  // blood item
    p.writeUint(0);  // blood item count
    p.writeUint(asUint(role.onlineSeconds));
    p.writeUint(asUint(role.maxPassStageId));
    p.writeUint(0);  // formation
    p.writeUint(0);  // arena rank
    p.writeUint(0);  // slaves
    p.writeUint(asUint(role.maxFinishMainTaskId));
    p.writeUint(asUint(role.currentTaskId));
    p.writeUint(0);  // current stage
    p.writeUint(0);  // buffs: none
    p.writeUbyte(role.newCreate ? 1 : 0);
    return p;
}

HandlerSet worldHandlers() {
    HandlerSet set;
    set.name = "world";
    set.table = {
        {PT_JOIN_GAME, onJoinGame},
        {PT_GET_ALL_NPC, onGetAllNpc},
        {PT_PLAYER_MOVE, onPlayerMove},
    };
    return set;
}

}  // namespace tools::world
