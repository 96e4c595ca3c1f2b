// Fate orbs: the orb bag, the character's orbit, star gazing and merging.
//
// Gazing at the role's stage costs that stage's silver and gives an orb into the lowest free
// bag cell, or star stones; the stage then moves by the stage row's chances. The gold stage
// (stage 6) is lit for gold from stages 1 to 4. A one-key gaze gazes again while the bag has
// room and the silver lasts. A move takes an orb from a bag cell or an orbit slot to another:
// onto an empty place it moves, onto an orb the two merge and the result lies at the target.
// The orbit is the character's (its partner id is the role id); its slots open with the
// level, and it holds graded orbs of different attributes only. A refused move is answered
// with result 0 and the reason, so the chart takes drags again.
#include <algorithm>
#include <string>

#include "platform/native/protocol/Protocol.hpp"
#include "src/legacy/Data/KzIdConst.hpp"
#include "src/legacy/Data/prop_destiny.hpp"
#include "tools/gameserver/world/Destiny.hpp"
#include "tools/gameserver/world/Roles.hpp"
#include "tools/gameserver/world/handlers/Handlers.hpp"
#include "tools/gameserver/world/handlers/WorldEntry.hpp"

namespace tools::world {
namespace {

using destiny::Orb;

// The move types of PT_DESTINY_MOVE: bag to bag, bag to orbit, orbit to orbit, orbit to bag.
constexpr int kBagToBag = 1, kBagToOrbit = 2, kOrbitToOrbit = 3, kOrbitToBag = 4;
// A one-key gaze gazes at most this often.
constexpr int kOneKeyGazes = 60;

Role requireRole(Context& cx) {
    if (cx.session.role == 0 || !cx.session.joined) cx.refuse("请先进入游戏");
    auto role = roles::find(cx.store(), cx.session.role);
    if (!role) cx.refuse("角色不存在");
    return *role;
}

int64_t starStoneId() {
    propDestiny();
    return KzIdConst::resolve("II_DI_52").value_or(-1);
}

uint32_t wire(int64_t v) {
    return static_cast<uint32_t>(std::clamp<int64_t>(v, 0, UINT32_MAX));
}

korin::Packet orbitPacket(Store& store, int64_t role, uint32_t partner) {
    korin::Packet p(ST_DESTINY_EQUIP_INFO);
    p.writeUint(partner);
    const auto orbit = partner == static_cast<uint32_t>(role) ? destiny::list(store, role, destiny::kOrbit)
                                                              : std::vector<Orb>{};
    p.writeUint(static_cast<uint32_t>(orbit.size()));
    for (const Orb& orb : orbit) destiny::writeBlock(p, orb);
    return p;
}

void onDestinyInfo(Context& cx, Request&) {
    const Role role = requireRole(cx);
    cx.send(destiny::infoPacket(cx.store(), role.id));
}

void onDestinyEquipInfo(Context& cx, Request& rq) {
    const uint32_t partner = rq.u32();
    if (!rq.ok()) return;
    const Role role = requireRole(cx);
    cx.send(orbitPacket(cx.store(), role.id, partner));
}

// One gaze of the role at its stage, paid and stored: the stage after it, the kind drawn and
// the bag cell of the orb or the new star-stone total.
struct GazeEntry {
    int stage = 0;
    int64_t id = 0;
    int64_t index = 0;
};

GazeEntry gazeOnce(Context& cx, Role& role) {
    auto g = destiny::gazing(cx.store(), role.id);
    const int64_t price = destiny::gazeSilver(g.stage);
    if (role.silver < price) cx.refuse("金币不足");
    const auto cell = destiny::freeCell(cx.store(), role.id);
    if (!cell) cx.refuse("星魂背包已满");
    const auto drawn = destiny::gaze(g.stage);
    GazeEntry entry;
    entry.id = drawn.id;
    if (drawn.id == starStoneId()) {
        g.fragments += destiny::stonesPerGaze(g.stage);
        entry.index = g.fragments;
    } else {
        destiny::put(cx.store(), role.id, destiny::fresh(drawn.id, destiny::kBag, *cell));
        entry.index = *cell;
    }
    g.stage = drawn.nextStage;
    entry.stage = g.stage;
    destiny::setGazing(cx.store(), role.id, g);
    role.silver -= price;
    cx.store().exec("UPDATE role SET silver = ? WHERE id = ?", role.silver, role.id);
    return entry;
}

void onGazeStar(Context& cx, Request&) {
    Role role = requireRole(cx);
    const GazeEntry e = gazeOnce(cx, role);
    korin::Packet p(ST_DESTINY_GAZE_STAR);
    p.writeUbyte(1);
    p.writeUbyte(static_cast<uint8_t>(e.stage));
    p.writeUint(wire(e.id));
    p.writeUint(wire(e.index));
    cx.send(std::move(p));
    sendMoney(cx, role);
    dailyActionDone(cx, role, DAILY_STAR);
}

void onOneKeyGazeStar(Context& cx, Request&) {
    Role role = requireRole(cx);
    std::vector<GazeEntry> entries{gazeOnce(cx, role)};  // the first must succeed
    while (static_cast<int>(entries.size()) < kOneKeyGazes &&
           role.silver >= destiny::gazeSilver(destiny::gazing(cx.store(), role.id).stage) &&
           destiny::freeCell(cx.store(), role.id))
        entries.push_back(gazeOnce(cx, role));
    korin::Packet p(ST_DESTINY_ONEKEY_GAZESTAR_NEW);
    p.writeUbyte(static_cast<uint8_t>(entries.size()));
    for (const auto& e : entries) {
        p.writeUbyte(static_cast<uint8_t>(e.stage));
        p.writeUint(wire(e.id));
        p.writeUint(wire(e.index));
    }
    cx.send(std::move(p));
    sendMoney(cx, role);
    dailyActionDone(cx, role, DAILY_STAR);
}

// A refused one-key gaze ends the chart's gazing too.
void refuseOneKeyGaze(Context& cx, const std::string& why) {
    cx.send(korin::Packet(ST_DESTINY_ONEKEY_GAZE_END));
    refuseWithHint(cx, why);
}

void onGoldStage(Context& cx, Request&) {
    const Role role = requireRole(cx);
    auto g = destiny::gazing(cx.store(), role.id);
    if (g.stage >= 5) cx.refuse("天之痕已点亮");
    payGold(cx, role, destiny::goldStagePrice());
    g.stage = destiny::kTopStage;
    destiny::setGazing(cx.store(), role.id, g);
    korin::Packet p(ST_DESTINY_GOLD_STAGE);
    p.writeUbyte(static_cast<uint8_t>(g.stage));
    cx.send(std::move(p));
    sendMoney(cx, role);
}

// Whether the orbit may hold the orb at the slot, besides the orbs at the places `ignored`.
void requireWearable(Context& cx, const Role& role, const Orb& orb, std::initializer_list<int> ignored) {
    const auto* row = orb.row();
    if (!row || row->Color == 0) cx.refuse((row ? row->Name : std::string("星魂")) + "不能装备");
    for (const Orb& worn : destiny::list(cx.store(), role.id, destiny::kOrbit)) {
        if (std::find(ignored.begin(), ignored.end(), worn.cell) != ignored.end()) continue;
        if (destiny::attribute(worn) == destiny::attribute(orb)) cx.refuse("你已经装备了同种属性星魂");
    }
}

void onMove(Context& cx, Request& rq) {
    const int type = rq.u8();
    const int src = static_cast<int>(std::min<uint32_t>(rq.u32(), 1000));
    const int dst = static_cast<int>(std::min<uint32_t>(rq.u32(), 1000));
    const uint32_t partner = rq.u32();
    if (!rq.ok()) return;
    const Role role = requireRole(cx);
    if (type < kBagToBag || type > kOrbitToBag) cx.refuse("移动类型错误");
    const int from = type == kBagToBag || type == kBagToOrbit ? destiny::kBag : destiny::kOrbit;
    const int to = type == kBagToBag || type == kOrbitToBag ? destiny::kBag : destiny::kOrbit;
    if ((from == destiny::kOrbit || to == destiny::kOrbit) && partner != static_cast<uint32_t>(role.id))
        cx.refuse("伙伴不存在");
    auto inRange = [](int container, int index) {
        return index >= 1 &&
               index <= (container == destiny::kBag ? destiny::kBagCells : destiny::kOrbitSlots);
    };
    if (!inRange(from, src) || !inRange(to, dst) || (from == to && src == dst)) cx.refuse("位置错误");
    if (to == destiny::kOrbit && dst > destiny::openSlots(role.level)) cx.refuse("星魂位未开启");
    const auto moving = destiny::at(cx.store(), role.id, from, src);
    if (!moving) cx.refuse("星魂不存在");
    const auto target = destiny::at(cx.store(), role.id, to, dst);

    Orb result;
    if (target) {
        const auto m = destiny::merge(*moving, *target);
        if (m.refusal) cx.refuse(*m.refusal);
        result = m.result;
    } else {
        result = *moving;
        result.container = to;
        result.cell = dst;
    }
    if (to == destiny::kOrbit) requireWearable(cx, role, result, {dst, from == destiny::kOrbit ? src : 0});
    destiny::remove(cx.store(), role.id, from, src);
    destiny::put(cx.store(), role.id, result);

    korin::Packet p(ST_DESTINY_MOVE);
    p.writeUbyte(to == destiny::kBag ? 1 : 2);
    destiny::writeBlock(p, result);
    p.writeUint(to == destiny::kOrbit ? partner : 0);
    cx.send(std::move(p));
}

// The chart waits for the reply to its move: a refusal is a reply of result 0.
void refuseMove(Context& cx, const std::string& why) {
    korin::Packet p(ST_DESTINY_MOVE);
    p.writeUbyte(0);
    p.writeUint(0);
    cx.send(std::move(p));
    refuseWithHint(cx, why);
}

// The best graded orb of the bag swallows the others in cell order while it is below the top
// level; orbs left over stay, and a bag list follows then.
void onOneKeyMerge(Context& cx, Request&) {
    const Role role = requireRole(cx);
    auto bag = destiny::list(cx.store(), role.id, destiny::kBag);
    const Orb* best = nullptr;
    for (const Orb& orb : bag) {
        const auto* r = orb.row();
        if (!r || r->Color == 0 || orb.level >= destiny::kMaxLevel) continue;
        const auto* b = best ? best->row() : nullptr;
        if (!best || r->Color > b->Color || (r->Color == b->Color && orb.exp > best->exp)) best = &orb;
    }
    if (!best || bag.size() < 2) cx.refuse("没有可吞噬的星魂");
    Orb merged = *best;
    bool left = false;
    for (const Orb& orb : bag) {
        if (orb.cell == merged.cell) continue;
        if (merged.level >= destiny::kMaxLevel || !orb.row()) {
            left = true;
            continue;
        }
        merged = destiny::grown(merged, destiny::worth(orb));
        destiny::remove(cx.store(), role.id, destiny::kBag, orb.cell);
    }
    destiny::put(cx.store(), role.id, merged);
    korin::Packet p(ST_DESTINY_ONEKEY_MERGE);
    p.writeUbyte(1);
    destiny::writeBlock(p, merged);
    cx.send(std::move(p));
    if (left) cx.send(destiny::infoPacket(cx.store(), role.id));
}

void refuseOneKeyMerge(Context& cx, const std::string& why) {
    korin::Packet p(ST_DESTINY_ONEKEY_MERGE);
    p.writeUbyte(0);
    cx.send(std::move(p));
    refuseWithHint(cx, why);
}

}  // namespace

HandlerSet destinyHandlers() {
    HandlerSet set;
    set.name = "destiny";
    set.table = {
        {PT_DESTINY_INFO, onDestinyInfo},
        {PT_DESTINY_EQUIP_INFO, onDestinyEquipInfo},
        {PT_DESTINY_GAZE_STAR, onGazeStar},
        {PT_DESTINY_ONEKEY_GAZESTAR, onOneKeyGazeStar, refuseOneKeyGaze},
        {PT_DESTINY_GOLD_STAGE, onGoldStage},
        {PT_DESTINY_MOVE, onMove, refuseMove},
        {PT_DESTINY_ONEKEY_MERGE, onOneKeyMerge, refuseOneKeyMerge},
    };
    return set;
}

}  // namespace tools::world
