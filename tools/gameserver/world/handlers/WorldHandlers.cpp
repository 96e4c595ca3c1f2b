// The world: the entry of a role, its values and partners, the town's NPCs, movement.
#include <algorithm>

#include "platform/native/protocol/Protocol.hpp"
#include "src/legacy/Common/KzAttrCode.hpp"
#include "src/legacy/Data/prop_npc.hpp"
#include "src/legacy/Data/prop_quest.hpp"
#include "src/legacy/Data/prop_scenes.hpp"
#include "src/legacy/Data/prop_world_map.hpp"
#include "tools/gameserver/world/Guilds.hpp"
#include "tools/gameserver/world/Skills.hpp"
#include "tools/gameserver/world/Stages.hpp"
#include "tools/gameserver/world/Values.hpp"
#include "tools/gameserver/world/Walk.hpp"
#include "tools/gameserver/world/World.hpp"
#include "tools/gameserver/world/handlers/Handlers.hpp"
#include "tools/gameserver/world/handlers/VipState.hpp"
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
korin::Packet ownValues(const Role& role, const std::vector<Pair>& more) {
    using namespace KzAttrCode;
    korin::Packet p(ST_SET_NVAL);
    p.writeUint(asUint(objectIdOfRole(role.id)));
    std::vector<Pair> pairs{{LV, role.level},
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
                   {POWER, role.power}};
    pairs.insert(pairs.end(), more.begin(), more.end());
    writePairs(p, pairs);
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
    std::vector<Pair> values{
        {LV, role.level}, {EXP, role.exp}, {LEVEL_UP_EXP, Content::levelUpExp(role.level)}};
    for (const auto& v : growthPartnerValues(cx, role)) values.push_back(v);
    writePairs(p, values);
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

// ---- the area of interest: a role in view in a town sees the nearest others in view there ----

// The most other players one link is shown: a full town must not flood a client with figures.
constexpr size_t kAoiBound = 50;

// Attribute values of another player in view that the world does not keep yet.
constexpr uint8_t kAoiSpeed = 200;

// ST_PLAYER_ENTER_AOI: a role as the players around it see it.
korin::Packet enterAoiPacket(Store& store, const Role& role) {
    korin::Packet p(ST_PLAYER_ENTER_AOI);
    p.writeUint(asUint(objectIdOfRole(role.id)));
    p.writeUint(asUint(role.x));
    p.writeUint(asUint(role.y));
    p.writeUint(asUint(role.id));
    p.writeUbyte(asUbyte(role.level));
    p.writeUbyte(kAoiSpeed);
    p.writeInt(0);  // hit points: the client shows every player at full health
    p.writeInt(0);
    p.writeInt(0);    // achievement title
    p.writeInt(0);    // clothing
    p.writeInt(0);    // mount
    p.writeUbyte(0);  // weapon upgrade
    p.writeUbyte(0);  // clothing upgrade
    p.writeUint(0);   // arena rank
    p.writeUint(teamLedBy(store, role.id));
    p.writeUbyte(asUbyte(role.sex));
    p.writeUint(asUint(role.job));  // a player figure's model is its job
    p.writeString(role.name);
    p.writeString("");  // guild name
    p.writeUint(asUint(values::combatPower(store, role.id, role.level)));
    return p;
}

korin::Packet leavePacket(int64_t roleId) {
    korin::Packet p(ST_OBJ_LEAVE);
    p.writeUint(asUint(objectIdOfRole(roleId)));
    return p;
}

// The other links whose roles stand in view in the town (their stored scene), with the roles.
std::vector<std::pair<int, Role>> othersInView(World& world, int64_t sceneId, int exceptLink) {
    std::vector<std::pair<int, Role>> out;
    for (const auto& [link, s] : world.sessions()) {
        if (link == exceptLink || s.role == 0 || !s.inView || s.stage != 0) continue;
        auto other = roles::find(world.store(), s.role);
        if (other && other->sceneId == sceneId) out.emplace_back(link, *other);
    }
    return out;
}

// The roles of `town` nearest to `me` (by tile distance, then role id), `kAoiBound` at most.
std::set<int64_t> nearestTo(const Role& me, const std::vector<std::pair<int, Role>>& town) {
    std::vector<std::pair<int64_t, int64_t>> byDistance;  // squared distance, role id
    for (const auto& [link, other] : town) {
        if (other.id == me.id) continue;
        const int64_t dx = other.x - me.x, dy = other.y - me.y;
        byDistance.emplace_back(dx * dx + dy * dy, other.id);
    }
    const size_t n = std::min(kAoiBound, byDistance.size());
    std::partial_sort(byDistance.begin(), byDistance.begin() + static_cast<std::ptrdiff_t>(n),
                      byDistance.end());
    std::set<int64_t> out;
    for (size_t i = 0; i < n; ++i) out.insert(byDistance[i].second);
    return out;
}

// Brings what every link in view in the town was shown to the nearest roles there now: the
// ones that dropped out of its nearest leave, the ones that came in enter. Runs outside a
// request's transaction (after its commit), on the stored positions.
void refreshTown(World& world, int64_t sceneId, int exceptLink = 0) {
    const auto town = othersInView(world, sceneId, exceptLink);
    std::map<int64_t, const Role*> byId;
    for (const auto& [link, role] : town) byId[role.id] = &role;
    for (const auto& [link, me] : town) {
        Session* s = world.session(link);
        if (!s) continue;
        const std::set<int64_t> nearest = nearestTo(me, town);
        for (int64_t gone : s->shown)
            if (!nearest.count(gone)) world.send(link, leavePacket(gone));
        for (int64_t id : nearest)
            if (!s->shown.count(id)) world.send(link, enterAoiPacket(world.store(), *byId.at(id)));
        s->shown = nearest;
    }
}

// The links that were shown the role, told it left (for a role that left the town's view or
// the world, before the rest of the town is refreshed).
void hideFromOthers(World& world, int64_t roleId, int exceptLink) {
    for (auto& [link, s] : world.sessions()) {
        if (link == exceptLink || !s.shown.erase(roleId)) continue;
        world.send(link, leavePacket(roleId));
    }
}

// The role comes into the town's view: it learns of the nearest there and they of it. The
// client has just built the town, so it holds no other figure yet.
void enterView(Context& cx, const Role& role) {
    if (!cx.content().isTown(role.sceneId)) return;
    cx.session.inView = true;
    cx.session.shown.clear();
    World& world = cx.world;
    const int64_t scene = role.sceneId;
    cx.afterCommit([&world, scene] { refreshTown(world, scene); });
    dayRewardTownView(cx, role);
}

// The role leaves the view of its town (a teleport, a stage, the link gone).
void leaveView(Context& cx, const Role& role) {
    if (!cx.session.inView) return;
    cx.session.inView = false;
    cx.session.shown.clear();
    World& world = cx.world;
    const int64_t scene = role.sceneId, id = role.id;
    const int link = cx.session.link;
    cx.afterCommit([&world, scene, id, link] {
        hideFromOthers(world, id, link);
        refreshTown(world, scene);
    });
}

// ---- requests ----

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
    for (auto& p : growthJoinPackets(cx, role)) cx.send(std::move(p));
    // The companions, once the role has any (the client starts a login with none; an empty
    // list is its two zero counts).
    if (auto brothers = brotherListPacket(cx, role); brothers.body().size() > 8) cx.send(std::move(brothers));
    cx.send(ownValues(role, pvpValues(cx, role)));
    // The skills without the skill window's request: a cross-server registration reads them.
    cx.send(skillListPacket(cx, role));
    for (auto& p : dailyJoinPackets(cx, role)) cx.send(std::move(p));
    cx.send(vip::giftInfoPacket(cx.store(), role));
    // The quests first: the NPC list that follows shows their markers.
    cx.send(questListPacket(cx, role));
    cx.send(npcs(cx, role.sceneId));
    for (auto& p : questJoinPackets(cx, role)) cx.send(std::move(p));
    for (auto& p : socialJoinPackets(cx, role)) cx.send(std::move(p));
    for (auto& p : pvpJoinPackets(cx, role)) cx.send(std::move(p));
    if (cx.session.resumed) {
        cx.session.resumed = false;
        cx.send(korin::Packet(ST_JOIN_GAME_END));
        cx.send(reconnectAnswer(0));
    }
    enterView(cx, role);
}

// PT_GET_ALL_NPC: the town's NPCs again (after a battle the server did not teleport from).
void onGetAllNpc(Context& cx, Request&) {
    const Role role = requireRole(cx);
    cx.send(npcs(cx, role.sceneId));
    // Back from a stage on its own (a reconnection inside it): the role is in its town again.
    if (cx.session.stage != 0) {
        cx.session.stage = 0;
        enterView(cx, role);
    }
}

// PT_PLAYER_MOVE (uint column, uint row, uint move type): where the own character stopped.
// The store keeps the tile a walk from the stored one gets to (a blocked or cut-off tile
// ends the walk at the last walkable tile on the way); the players in view see it walk there.
void onPlayerMove(Context& cx, Request& rq) {
    const uint32_t column = rq.u32();
    const uint32_t row = rq.u32();
    rq.u32();  // move type
    if (!rq.ok()) return;
    const Role role = requireRole(cx);
    if (cx.session.stage != 0) cx.refuse("战斗中");
    const auto& scene = prop_scenes().get(role.sceneId);
    if (column < 1 || row < 1 || column > static_cast<uint32_t>(scene.tile_width) ||
        row > static_cast<uint32_t>(scene.tile_height))
        cx.refuse("位置无效");
    const walk::Tile at =
        walk::reached(scene, {role.x, role.y}, {static_cast<int>(column), static_cast<int>(row)});
    const auto x = static_cast<uint32_t>(at.column), y = static_cast<uint32_t>(at.row);
    roles::setPosition(cx.store(), role.id, role.sceneId, at.column, at.row);
    if (!cx.session.inView) return;
    const auto town = othersInView(cx.world, role.sceneId, cx.session.link);
    for (const auto& [link, other] : town) {
        const Session* s = cx.world.session(link);
        if (!s || !s->shown.count(role.id)) continue;
        korin::Packet move(ST_OBJ_MOVE);
        move.writeUint(asUint(objectIdOfRole(role.id)));
        move.writeUint(1);  // object type: a player
        move.writeUint(x);
        move.writeUint(y);
        cx.sendTo(link, std::move(move));
    }
    // Everyone sees everyone while the town holds no more than the bound; past it, a step can
    // change who is nearest.
    if (town.size() > kAoiBound) {
        World& world = cx.world;
        const int64_t sceneId = role.sceneId;
        cx.afterCommit([&world, sceneId] { refreshTown(world, sceneId); });
    }
}

// The highest main quest the role has reached: the current one, else the one after the last
// finished (the client's lists hold it as acceptable or current).
int64_t reachedQuest(const Role& role) {
    return std::max(role.currentTaskId, role.maxFinishMainTaskId + 1);
}

// Whether the role may travel to the scene: a city of the world map whose opening quest it
// has reached (the rule the client checks before it asks).
bool cityOpen(const Role& role, int64_t sceneId) {
    for (const auto& [row, city] : propWorldMap()) {
        if (city.SceneResId != sceneId) continue;
        return city.Task <= reachedQuest(role);
    }
    return false;
}

// Where a role arrives in a town: beside the portal back to the town it came from, a few
// steps inside, else at the town's entry.
TilePoint arrivalIn(Context& cx, int64_t sceneId, int64_t fromScene) {
    const auto& record = prop_scenes().get(sceneId);
    for (const auto& portal : record.entercity) {
        if (portal.id != fromScene) continue;
        const int inward = portal.x * 2 < record.tile_width ? 3 : -3;
        return TilePoint{static_cast<int>(portal.x) + inward, static_cast<int>(portal.y)};
    }
    return cx.content().entryOf(sceneId);
}

// The tiles an NPC's figure takes in its town: the client counts a figure whose feet are within
// 60 pixels to either side of the NPC's point, 65 below or 145 above as standing on the NPC
// (letting go of the joystick there opens its dialogue). On 40-pixel tiles that is a tile to
// either side, from a row below to three rows above.
constexpr int kNpcColumnsAside = 1, kNpcRowsBelow = 1, kNpcRowsAbove = 3;

// The tile a role put into a town at `at` stands on: the nearest walkable one that no NPC's
// figure takes (a walk to an NPC ends on the NPC's own tile; put back there, the figure would
// stand in the NPC's).
TilePoint clearOfNpcs(const Content& content, int64_t sceneId, TilePoint at) {
    if (!content.isTown(sceneId)) return at;
    std::vector<walk::Tile> taken;
    for (const auto& npc : content.npcsOf(sceneId))
        for (int dx = -kNpcColumnsAside; dx <= kNpcColumnsAside; ++dx)
            for (int dy = -kNpcRowsAbove; dy <= kNpcRowsBelow; ++dy)
                taken.push_back({npc.tile.x + dx, npc.tile.y + dy});
    const walk::Tile t = walk::nearestFree(prop_scenes().get(sceneId), {at.x, at.y}, taken);
    return TilePoint{t.column, t.row};
}

korin::Packet teleportPacket(int64_t sceneId, int x, int y) {
    korin::Packet p(ST_NTF_TELEPORT);
    p.writeUint(asUint(sceneId));
    p.writeUint(asUint(x));
    p.writeUint(asUint(y));
    p.writeUbyte(0);  // teleport mode
    return p;
}

// PT_REQ_TELEPORT_BY_RESID (uint scene id): to another town, through an exit or for a quest.
void onReqTeleport(Context& cx, Request& rq) {
    const int64_t target = rq.u32();
    if (!rq.ok()) return;
    const Role role = requireRole(cx);
    if (cx.session.stage != 0) cx.refuse("战斗中");
    if (!cx.content().isTown(target) || !cityOpen(role, target)) cx.refuse("还未开启");
    const TilePoint at = clearOfNpcs(cx.content(), target, arrivalIn(cx, target, role.sceneId));
    leaveView(cx, role);
    roles::setPosition(cx.store(), role.id, target, at.x, at.y);
    cx.send(teleportPacket(target, at.x, at.y));
}

// PT_NTF_TELEPORT_COMPLETE (uint, always -3): the client has built the scene it was sent to.
// In a town the town's state follows; inside a stage the battle side answers.
void onTeleportComplete(Context& cx, Request& rq) {
    rq.u32();
    if (!rq.ok()) return;
    const Role role = requireRole(cx);
    if (cx.session.stage != 0) {
        stageTeleportComplete(cx, role);
        return;
    }
    cx.send(npcs(cx, role.sceneId));
    enterView(cx, role);
}

// A stage-list answer: n × {stage id, rank, last entry, entries, extra entries}.
korin::Packet stageListPacket(uint16_t reply, const std::vector<StageEntry>& list) {
    korin::Packet p(reply);
    p.writeUint(static_cast<uint32_t>(list.size()));
    for (const auto& e : list) {
        p.writeUint(asUint(e.stageId));
        p.writeUint(asUint(e.rank));
        p.writeUint(asUint(e.lastEnter));
        p.writeUint(asUint(e.times));
        p.writeUint(asUint(e.incrTimes));
    }
    return p;
}

// PT_STAGE_LIST_BY_RESID (uint scene id): the stages of a town's dungeon run.
void onStageListByResid(Context& cx, Request& rq) {
    const int64_t scene = rq.u32();
    if (!rq.ok()) return;
    const Role role = requireRole(cx);
    cx.send(
        stageListPacket(ST_STAGE_LIST_BY_RESID, stages::townList(cx.store(), role.id, role.level, scene)));
}

template <uint16_t Reply, StageKind Kind>
void onKindStageList(Context& cx, Request&) {
    requireRole(cx);
    cx.send(stageListPacket(Reply, stages::openList(cx.store(), cx.session.role, Kind, 0)));
}

// A refused list still ends the wait: an empty list of that kind.
template <uint16_t Reply>
void refuseStageList(Context& cx, const std::string&) {
    korin::Packet p(Reply);
    p.writeUint(0);
    cx.send(std::move(p));
}

// ---- between requests ----

// The level grants of the control file: the role's level is set, its experience starts again,
// and a role in play sees its values and the level-up, as do the players around it.
void grantLevels(World& world) {
    for (const auto& grant : world.control().takeLevels()) {
        auto role = roles::find(world.store(), grant.role);
        if (!role) {
            world.log("[ERR] level grant for role " + std::to_string(grant.role) + ", which does not exist");
            continue;
        }
        world.store().begin();
        roles::setLevel(world.store(), role->id, grant.level, 0);
        world.store().commit();
        world.log("role " + std::to_string(role->id) + " is now level " + std::to_string(grant.level));
        const int link = world.linkOfRole(role->id);
        const Session* s = link ? world.session(link) : nullptr;
        if (!s || !s->joined) continue;
        const int before = role->level;
        role->level = grant.level;
        role->exp = 0;
        world.actFor(*s, [&](Context& cx) { sendLevelUp(cx, *role, before); });
    }
}

// A link gone: the players around its role see it leave.
void leaveWorld(World& world, const Session& gone) {
    if (gone.role == 0 || !gone.inView || gone.stage != 0) return;
    auto role = roles::find(world.store(), gone.role);
    if (!role) return;
    hideFromOthers(world, role->id, gone.link);
    refreshTown(world, role->sceneId, gone.link);
}

}  // namespace

void enterTownView(Context& cx, const Role& role) {
    enterView(cx, role);
}

void leaveTownView(Context& cx, const Role& role) {
    leaveView(cx, role);
}

void leaveTownViewOf(World& world, Session& session, const Role& role) {
    if (!session.inView) return;
    session.inView = false;
    session.shown.clear();
    hideFromOthers(world, role.id, session.link);
    refreshTown(world, role.sceneId);
}

void putBackInTown(Context& cx, Role& role) {
    const TilePoint at = clearOfNpcs(cx.content(), role.sceneId, TilePoint{role.x, role.y});
    if (at.x == role.x && at.y == role.y) return;
    role.x = at.x;
    role.y = at.y;
    roles::setPosition(cx.store(), role.id, role.sceneId, role.x, role.y);
}

korin::Packet teleportNotice(int64_t sceneId, int x, int y) {
    return teleportPacket(sceneId, x, y);
}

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
    p.writeInt(0);  // GM level
    skills::writeList(cx.store(), role.id, role.job, p);
    p.writeUint(asUint(cx.content().maxLevel()));
    p.writeUint(asUint(cx.store().number("SELECT value FROM server_fact WHERE name = 'opened'").value_or(0)));
    p.writeUint(asUint(Context::now()));  // service timer
    const auto guild = guilds::of(cx.store(), role.id);
    p.writeInt(guild ? asInt(guild->guildId) : 0);
    p.writeString(guild ? guild->guildName : "");
    p.writeInt(guild ? guild->position : 0);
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

void sendLevelUp(Context& cx, const Role& role, int before) {
    using namespace KzAttrCode;
    const std::vector<Pair> level{
        {LV, role.level}, {EXP, role.exp}, {LEVEL_UP_EXP, Content::levelUpExp(role.level)}};
    // The own character's values first: the level-up reads the level they carry.
    korin::Packet own(ST_SET_NVAL);
    own.writeUint(asUint(objectIdOfRole(role.id)));
    writePairs(own, level);
    cx.send(std::move(own));
    for (const auto& [code, value] : level) sendPartnerValue(cx, role, code, value);
    sendLevelValues(cx, role, before);
    korin::Packet up(ST_LEVEL_UP);
    up.writeUint(asUint(role.level));
    cx.send(std::move(up));
    if (levelGiftReached(before, role.level)) cx.send(rewardInfoPacket(cx, role));
    // The players shown the role see its new level and combat power.
    const int64_t power = values::combatPower(cx.store(), role.id, role.level);
    for (const auto& [link, s] : cx.world.sessions()) {
        if (link == cx.session.link || !s.shown.count(role.id)) continue;
        for (const auto& [code, value] : std::vector<Pair>{{LV, role.level}, {GS, power}}) {
            korin::Packet seen(ST_SET_VAL);
            seen.writeUint(asUint(objectIdOfRole(role.id)));
            seen.writeUshort(code);
            seen.writeInt(asInt(value));
            cx.sendTo(link, std::move(seen));
        }
    }
}

void sendPartnerValue(Context& cx, const Role& role, uint16_t code, int64_t value) {
    korin::Packet p(ST_PARTNER_VAL);
    p.writeUint(asUint(role.id));  // the main partner is the role
    p.writeUshort(code);
    p.writeInt(asInt(value));
    cx.send(std::move(p));
}

HandlerSet worldHandlers() {
    HandlerSet set;
    set.name = "world";
    set.table = {
        {PT_JOIN_GAME, onJoinGame},
        {PT_GET_ALL_NPC, onGetAllNpc},
        {PT_PLAYER_MOVE, onPlayerMove},
        {PT_REQ_TELEPORT_BY_RESID, onReqTeleport},
        {PT_NTF_TELEPORT_COMPLETE, onTeleportComplete},
        {PT_STAGE_LIST_BY_RESID, onStageListByResid, refuseStageList<ST_STAGE_LIST_BY_RESID>},
        {PT_ELITE_STAGE_LIST, onKindStageList<ST_ELITE_STAGE_LIST, StageKind::ELITE>,
         refuseStageList<ST_ELITE_STAGE_LIST>},
        {PT_MW_STAGE_LIST, onKindStageList<ST_MW_STAGE_LIST, StageKind::MW>,
         refuseStageList<ST_MW_STAGE_LIST>},
        {PT_BATTLEFIELD_STAGE_LIST, onKindStageList<ST_BATTLEFIELD_STAGE_LIST, StageKind::BATTLEFIELD>,
         refuseStageList<ST_BATTLEFIELD_STAGE_LIST>},
        {PT_TANGSHENG_STAGE_LIST, onKindStageList<ST_TANGSHENG_STAGE_LIST, StageKind::TANGSHENG>,
         refuseStageList<ST_TANGSHENG_STAGE_LIST>},
        {PT_QISHIER_STAGE_LIST, onKindStageList<ST_QISHIER_STAGE_LIST, StageKind::QISHIER>,
         refuseStageList<ST_QISHIER_STAGE_LIST>},
    };
    set.tick = grantLevels;
    set.leave = leaveWorld;
    return set;
}

}  // namespace tools::world
