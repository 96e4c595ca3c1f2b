// Character growth: bag and equipment, another player's details, recruiting, the forge
// (strengthen, gem inlay and upgrade, gem merge, engrave) and the costume.
//
// Every request is checked against the role's things in the store and the content tables
// (costs, levels, what fits where) before anything changes; a refusal undoes the request and
// the client shows its text. Changes of the character's worn things are followed by the values
// that changed (ST_PARTNER_VAL, combat power included), changes of money by the role's new
// amounts (ST_SET_NVAL).
#include <algorithm>
#include <string>

#include "platform/native/protocol/Protocol.hpp"
#include "src/legacy/Common/KzAttrCode.hpp"
#include "src/legacy/Count/define_count_ctrl.hpp"
#include "src/legacy/Data/KzIdConst.hpp"
#include "src/legacy/Data/define_stove.hpp"
#include "src/legacy/Data/prop_item.hpp"
#include "src/legacy/Data/prop_stone_cost.hpp"
#include "src/legacy/Data/prop_stove_engrave.hpp"
#include "src/legacy/Data/prop_strengthen.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "tools/gameserver/world/Counters.hpp"
#include "tools/gameserver/world/Items.hpp"
#include "tools/gameserver/world/Roles.hpp"
#include "tools/gameserver/world/Values.hpp"
#include "tools/gameserver/world/handlers/Handlers.hpp"
#include "tools/gameserver/world/handlers/WorldEntry.hpp"

namespace tools::world {
namespace {

using items::Item;

// Experience one engrave stone gives, and one gold engraving.
constexpr int kStoneEngraveExp = 10;
constexpr int kGoldEngraveExp = 30;
// Gems of one level that make one of the next, in a merge and in a hole's upgrade (the one in
// the hole counts).
constexpr int kGemsPerLevel = 3;
// The result byte of a done item change.
constexpr uint8_t kDone = 1;
// The equipment slots of a character.
constexpr int64_t kFirstSlot = 1;
constexpr int64_t kLastSlot = 6;

int64_t constant(const char* name) {
    return KzIdConst::resolve(name).value_or(-1);
}

Role requireRole(Context& cx) {
    if (cx.session.role == 0 || !cx.session.joined) cx.refuse("请先进入游戏");
    auto role = roles::find(cx.store(), cx.session.role);
    if (!role) cx.refuse("角色不存在");
    items::ensure(cx.store(), role->id);
    return *role;
}

// The role's own character is its one partner; its partner id is the role id.
void requirePartner(Context& cx, const Role& role, int64_t partnerId) {
    if (partnerId != role.id) cx.refuse("伙伴不存在");
}

const KzPropItemRow& requireRow(Context& cx, int64_t itemId) {
    const auto* row = propItem().get(itemId);
    if (!row) cx.refuse("物品不存在");
    return *row;
}

Item requireBagItem(Context& cx, const Role& role, int cell) {
    auto it = items::at(cx.store(), role.id, items::kBag, cell);
    if (!it) cx.refuse("物品不存在");
    return *it;
}

Item requireWorn(Context& cx, const Role& role, int64_t slot) {
    if (slot < kFirstSlot || slot > kLastSlot) cx.refuse("装备位置无效");
    auto it = items::at(cx.store(), role.id, items::kEquip, static_cast<int>(slot));
    if (!it) cx.refuse("该位置没有装备");
    return *it;
}

std::vector<values::Pair> valuesOf(Context& cx, const Role& role) {
    return values::character(role.level, items::list(cx.store(), role.id, items::kEquip));
}

// ST_PARTNER_VAL for every value of the character that the change moved.
void sendChangedValues(Context& cx, const Role& role, const std::vector<values::Pair>& before) {
    for (const auto& [code, value] : values::changed(before, valuesOf(cx, role)))
        sendPartnerValue(cx, role, code, value);
}

void paySilver(Context& cx, const Role& role, int64_t amount) {
    if (role.silver < amount) cx.refuse("金币不足");
    cx.store().exec("UPDATE role SET silver = silver - ? WHERE id = ?", amount, role.id);
}

void sendCells(Context& cx, const Role& role, const std::vector<items::CellCount>& cells) {
    for (auto& p : items::cellPackets(cx.store(), role.id, cells)) cx.send(std::move(p));
}

// ---- bag and equipment ----

// PT_EQUIP_ITEM (byte bag cell, byte slot, uint partner): the bag's piece goes into the slot,
// the piece worn there into its bag cell.
void onEquipItem(Context& cx, Request& rq) {
    const int cell = rq.u8();
    const int slot = rq.u8();
    const uint32_t partner = rq.u32();
    if (!rq.ok()) return;
    const Role role = requireRole(cx);
    requirePartner(cx, role, partner);
    Item piece = requireBagItem(cx, role, cell);
    const auto& row = requireRow(cx, piece.itemId);
    if (!piece.isEquip()) cx.refuse("该物品不能装备");
    if (row.ItemKind2 != slot || slot < kFirstSlot || slot > kLastSlot) cx.refuse("装备位置不符");
    if (const auto refusal = item_equip_refusal(row, role.job, role.level)) cx.refuse(*refusal);
    const auto before = valuesOf(cx, role);
    auto former = items::at(cx.store(), role.id, items::kEquip, slot);
    items::remove(cx.store(), role.id, items::kBag, cell);
    piece.container = items::kEquip;
    piece.cell = slot;
    items::put(cx.store(), role.id, piece);
    if (former) {
        former->container = items::kBag;
        former->cell = cell;
        items::put(cx.store(), role.id, *former);
    }
    korin::Packet p(ST_EQUIP_ITEM);
    p.writeUbyte(kDone);
    p.writeUint(partner);
    p.writeUbyte(static_cast<uint8_t>(cell));
    p.writeUbyte(static_cast<uint8_t>(slot));
    cx.send(std::move(p));
    sendChangedValues(cx, role, before);
}

// PT_UNEQUIP_ITEM (byte slot, uint partner): the worn piece goes into the first free bag cell.
void onUnequipItem(Context& cx, Request& rq) {
    const int slot = rq.u8();
    const uint32_t partner = rq.u32();
    if (!rq.ok()) return;
    const Role role = requireRole(cx);
    requirePartner(cx, role, partner);
    Item piece = requireWorn(cx, role, slot);
    const auto cell = items::freeCell(cx.store(), role.id);
    if (!cell) cx.refuse("背包已满");
    const auto before = valuesOf(cx, role);
    items::remove(cx.store(), role.id, items::kEquip, slot);
    piece.container = items::kBag;
    piece.cell = *cell;
    items::put(cx.store(), role.id, piece);
    korin::Packet p(ST_UNEQUIP_ITEM);
    p.writeUbyte(kDone);
    p.writeUint(partner);
    p.writeUbyte(static_cast<uint8_t>(slot));
    p.writeUbyte(static_cast<uint8_t>(*cell));
    cx.send(std::move(p));
    sendChangedValues(cx, role, before);
}

// PT_USE_ITEM (byte bag cell, uint partner): a box opens into the bag; silver in it is paid
// out.
void onUseItem(Context& cx, Request& rq) {
    const int cell = rq.u8();
    const uint32_t partner = rq.u32();
    if (!rq.ok()) return;
    const Role role = requireRole(cx);
    requirePartner(cx, role, partner);
    const Item box = requireBagItem(cx, role, cell);
    const auto& row = requireRow(cx, box.itemId);
    if (row.ItemKind2 != constant("IK2_TREASURE") || row.contents.empty()) cx.refuse("该物品不能使用");
    std::vector<items::CellCount> cells = items::take(cx.store(), role.id, box.itemId, 1).value();
    int64_t silver = 0;
    for (const auto& c : row.contents) {
        if (c.id == constant("II_MONEY_SILVER_1")) {
            silver += c.count;
            continue;
        }
        auto given = items::give(cx.store(), role.id, c.id, static_cast<int>(c.count));
        if (!given) cx.refuse("背包已满");
        cells.insert(cells.end(), given->begin(), given->end());
    }
    if (silver) cx.store().exec("UPDATE role SET silver = silver + ? WHERE id = ?", silver, role.id);
    sendCells(cx, role, cells);
    if (silver) sendMoney(cx, role);
}

// PT_DELETE_ITEM (byte container, byte cell, int count): that many of a droppable stack go.
void onDeleteItem(Context& cx, Request& rq) {
    const int container = rq.u8();
    const int cell = rq.u8();
    const int32_t count = rq.i32();
    if (!rq.ok()) return;
    const Role role = requireRole(cx);
    if (container != items::kBag) cx.refuse("只能丢弃背包中的物品");
    Item it = requireBagItem(cx, role, cell);
    if (!requireRow(cx, it.itemId).CanDrop) cx.refuse("该物品不能丢弃");
    if (count <= 0 || count > it.count) cx.refuse("数量无效");
    it.count -= count;
    if (it.count == 0)
        items::remove(cx.store(), role.id, items::kBag, cell);
    else
        items::put(cx.store(), role.id, it);
    cx.send(items::cellPacket(cell, it.count));
}

// PT_ADJUST_ITEM (byte container): the bag sorted, answered with the whole bag.
void onAdjustItem(Context& cx, Request& rq) {
    const int container = rq.u8();
    if (!rq.ok()) return;
    const Role role = requireRole(cx);
    if (container != items::kBag) cx.refuse("只能整理背包");
    items::sortBag(cx.store(), role.id);
    cx.send(items::bagPacket(cx.store(), role.id));
}

// PT_GET_PLAYER_DETAILS (uint player id): that player's character, values and equipment.
void onGetPlayerDetails(Context& cx, Request& rq) {
    const uint32_t id = rq.u32();
    if (!rq.ok()) return;
    requireRole(cx);
    const auto other = roles::find(cx.store(), id);
    if (!other) cx.refuse("玩家不存在");
    items::ensure(cx.store(), other->id);
    const auto worn = items::list(cx.store(), other->id, items::kEquip);
    korin::Packet p(ST_OTHER_ALL_PTN);
    p.writeUbyte(static_cast<uint8_t>(other->job));
    p.writeUbyte(static_cast<uint8_t>(other->vip));
    p.writeUint(0);     // arena rank
    p.writeString("");  // guild
    p.writeUbyte(1);    // partners: the character
    p.writeUint(static_cast<uint32_t>(other->id));
    p.writeUint(static_cast<uint32_t>(other->id));
    p.writeString(other->name);
    p.writeUint(static_cast<uint32_t>(cx.content().modelOfCombatant(other->job)));
    p.writeUint(static_cast<uint32_t>(other->job));
    p.writeUbyte(static_cast<uint8_t>(other->job));
    p.writeUbyte(0);  // momentum
    p.writeUint(0);   // skill
    p.writeUbyte(1);  // the main character
    auto pairs = values::character(other->level, worn);
    pairs.insert(pairs.begin(), {KzAttrCode::LV, other->level});
    p.writeUbyte(static_cast<uint8_t>(pairs.size()));
    for (const auto& [code, value] : pairs) {
        p.writeUshort(code);
        p.writeInt(static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)));
    }
    p.writeUbyte(0);  // orbs
    p.writeUbyte(static_cast<uint8_t>(items::kEquip));
    p.writeUbyte(0);
    p.writeUbyte(static_cast<uint8_t>(worn.size()));
    for (const auto& piece : worn) items::writeBlock(p, piece);
    cx.send(std::move(p));
}

// PT_PTN_INVITE (uint partner number): this world offers no partner for recruiting.
void onPartnerInvite(Context& cx, Request& rq) {
    rq.u32();
    if (!rq.ok()) return;
    requireRole(cx);
    cx.refuse("没有可招募的伙伴");
}

// ---- the forge ----

// PT_STRENGTHEN (uint partner, uint slot): one strengthen level for its silver; past the top
// of its tier the piece becomes the next tier's item.
void onStrengthen(Context& cx, Request& rq) {
    const uint32_t partner = rq.u32();
    const uint32_t slot = rq.u32();
    if (!rq.ok()) return;
    const Role role = requireRole(cx);
    requirePartner(cx, role, partner);
    Item piece = requireWorn(cx, role, slot);
    const auto step = strengthen_step(propStrengthen(), piece.itemId, piece.strengthen);
    if (!step) cx.refuse("该装备不能强化");
    if (const auto refusal = strengthen_refusal(*step, piece.strengthen, role.level, role.silver))
        cx.refuse(*refusal);
    const auto before = valuesOf(cx, role);
    paySilver(cx, role, step->cost);
    piece.itemId = step->target_id;
    piece.strengthen = static_cast<int>(step->level);
    items::put(cx.store(), role.id, piece);
    korin::Packet p(ST_STRENGTHEN_INFO);
    p.writeUint(slot);
    p.writeUint(static_cast<uint32_t>(piece.itemId));
    p.writeUint(static_cast<uint32_t>(piece.strengthen));
    cx.send(std::move(p));
    sendMoney(cx, role);
    sendChangedValues(cx, role, before);
    dailyActionDone(cx, role, DAILY_STRENGTHEN);
}

struct HoleState {
    int status = 0;
    int currentNum = 0;
    int64_t gem = 0;  // the gem the hole's next action works with
};

// What a hole can do now. An empty hole takes the highest gem of the bag that fits the slot
// (or names the slot's first gem when the bag has none); a filled hole rises one level with
// three gems of its level, the one in the hole among them, up to the inlay level limit.
HoleState holeState(Context& cx, const Role& role, const Item& piece, int hole) {
    const auto& stove = define_stove();
    const int64_t inlaid = piece.holes[static_cast<size_t>(hole - 1)];
    HoleState s;
    if (inlaid) {
        s.gem = inlaid;
        s.currentNum = items::countOf(cx.store(), role.id, inlaid) + 1;
        const bool top =
            gem_level(inlaid) >= STOVE_MAX_INLAY_LEVEL || !propItem().get(gem_next_level(inlaid));
        s.status = !top && s.currentNum >= kGemsPerLevel ? stove.STOVE_INLAY_CAN_UPGRADE
                                                         : stove.STOVE_INLAY_CANNOT_UPGRADE;
        return s;
    }
    const int64_t stone = constant("IK1_STONE");
    for (const auto& it : items::list(cx.store(), role.id, items::kBag)) {
        const auto* row = propItem().get(it.itemId);
        if (!row || row->ItemKind1 != stone || row->ItemKind2 != piece.cell) continue;
        if (!s.gem || gem_level(it.itemId) > gem_level(s.gem)) s.gem = it.itemId;
    }
    if (s.gem) {
        s.status = stove.STOVE_INLAY_CAN_INLAY;
        s.currentNum = items::countOf(cx.store(), role.id, s.gem);
        return s;
    }
    s.status = stove.STOVE_INLAY_CANNOT_INLAY;
    for (const auto& [id, row] : propItem())
        if (row.ItemKind1 == stone && row.ItemKind2 == piece.cell && gem_level(id) == 1) {
            s.gem = id;
            break;
        }
    return s;
}

korin::Packet inlayInfoPacket(Context& cx, const Role& role) {
    const auto worn = items::list(cx.store(), role.id, items::kEquip);
    korin::Packet p(ST_INLAY_INFO);
    p.writeUint(static_cast<uint32_t>(role.id));
    p.writeUbyte(static_cast<uint8_t>(worn.size()));
    for (const auto& piece : worn) {
        p.writeUint(static_cast<uint32_t>(piece.cell));
        for (int hole = 1; hole <= 2; ++hole) {
            const HoleState s = holeState(cx, role, piece, hole);
            p.writeUbyte(static_cast<uint8_t>(s.status));
            p.writeUint(static_cast<uint32_t>(s.currentNum));
            p.writeUint(static_cast<uint32_t>(s.gem));
            p.writeUbyte(static_cast<uint8_t>(gem_level(s.gem)));
        }
    }
    return p;
}

// PT_INLAY_INFO (uint partner): the holes of every worn piece.
void onInlayInfo(Context& cx, Request& rq) {
    const uint32_t partner = rq.u32();
    if (!rq.ok()) return;
    const Role role = requireRole(cx);
    requirePartner(cx, role, partner);
    cx.send(inlayInfoPacket(cx, role));
}

// PT_INLAY and PT_INLAY_UPGRADE (uint partner, uint slot, byte hole): the hole takes its gem
// (a gem of the bag and the gem's price), or its gem rises a level (two more gems of its level
// and the next level's price). The answer names the hole's gem; the hole states follow.
void onHoleAction(Context& cx, Request& rq, bool upgrade) {
    const uint32_t partner = rq.u32();
    const uint32_t slot = rq.u32();
    const int hole = rq.i8();
    if (!rq.ok()) return;
    const Role role = requireRole(cx);
    requirePartner(cx, role, partner);
    Item piece = requireWorn(cx, role, slot);
    if (hole != 1 && hole != 2) cx.refuse("宝石孔无效");
    const auto& stove = define_stove();
    const HoleState s = holeState(cx, role, piece, hole);
    if (s.status != (upgrade ? stove.STOVE_INLAY_CAN_UPGRADE : stove.STOVE_INLAY_CAN_INLAY))
        cx.refuse(upgrade ? "升级所需要的宝石不足" : "没有可镶嵌的宝石");
    const int64_t result = upgrade ? gem_next_level(s.gem) : s.gem;
    const auto price = stone_price(propStoneCost(), result);
    if (!price) cx.refuse("宝石不能再升级");
    const auto before = valuesOf(cx, role);
    if (price->silver)
        paySilver(cx, role, price->amount);
    else
        payGold(cx, role, price->amount);
    const auto used = items::take(cx.store(), role.id, s.gem, upgrade ? kGemsPerLevel - 1 : 1);
    if (!used) cx.refuse("宝石不足");
    piece.holes[static_cast<size_t>(hole - 1)] = result;
    items::put(cx.store(), role.id, piece);
    korin::Packet p(upgrade ? ST_INLAY_UPGRADE : ST_INLAY);
    p.writeUint(partner);
    p.writeUint(slot);
    p.writeUbyte(static_cast<uint8_t>(hole));
    p.writeUint(static_cast<uint32_t>(result));
    p.writeUbyte(static_cast<uint8_t>(gem_level(result)));
    cx.send(std::move(p));
    sendCells(cx, role, *used);
    sendMoney(cx, role);
    cx.send(inlayInfoPacket(cx, role));
    sendChangedValues(cx, role, before);
}

void onInlay(Context& cx, Request& rq) {
    onHoleAction(cx, rq, false);
}

void onInlayUpgrade(Context& cx, Request& rq) {
    onHoleAction(cx, rq, true);
}

// PT_INLAY_STONE_MERGE (uint bag cell, uint count): three gems of the cell's level make one of
// the next, `count` times.
void onInlayStoneMerge(Context& cx, Request& rq) {
    const uint32_t cell = rq.u32();
    const uint32_t count = rq.u32();
    if (!rq.ok()) return;
    const Role role = requireRole(cx);
    if (cell < 1 || cell > static_cast<uint32_t>(items::kBagCells)) cx.refuse("物品不存在");
    const Item gems = requireBagItem(cx, role, static_cast<int>(cell));
    const auto& row = requireRow(cx, gems.itemId);
    if (row.ItemKind1 != constant("IK1_STONE")) cx.refuse("只有宝石可以合成");
    if (!propItem().get(gem_next_level(gems.itemId))) cx.refuse("宝石已是最高级");
    if (count == 0 || count > static_cast<uint32_t>(gems.count / kGemsPerLevel)) cx.refuse("宝石不足");
    auto cells = *items::take(cx.store(), role.id, gems.itemId, static_cast<int>(count) * kGemsPerLevel);
    auto made = items::give(cx.store(), role.id, gem_next_level(gems.itemId), static_cast<int>(count));
    if (!made) cx.refuse("背包已满");
    cells.insert(cells.end(), made->begin(), made->end());
    sendCells(cx, role, cells);
    korin::Packet p(ST_INLAY_STONE_MERGE);
    p.writeUint(1);
    cx.send(std::move(p));
}

// PT_ENGRAVE (uint partner, uint slot, uint type, uint count): experience for the slot's
// engrave stones (every one offered is used) or for gold (2 x t for the t-th of the day); the
// level rises while the experience fills it, up to the top level.
void onEngrave(Context& cx, Request& rq) {
    const uint32_t partner = rq.u32();
    const uint32_t slot = rq.u32();
    const uint32_t type = rq.u32();
    const uint32_t count = rq.u32();
    if (!rq.ok()) return;
    const Role role = requireRole(cx);
    requirePartner(cx, role, partner);
    Item piece = requireWorn(cx, role, slot);
    const auto& table = propStoveEngrave();
    const int top = static_cast<int>(table.rows().rbegin()->first);
    if (piece.engrave >= top) cx.refuse("刻印已达最高级");
    const auto before = valuesOf(cx, role);
    int64_t gained = 0;
    const auto& stove = define_stove();
    if (static_cast<int>(type) == stove.STOVE_ENGRAVE_BY_STONE) {
        static const char* const kStones[] = {"II_BAOYUFUSHI", "II_TOUKUIFUSHI", "II_WEAPONFUSHI",
                                              "II_ARMORFUSHI", "II_RINGFUSHI",   "II_SHOEFUSHI"};
        const int64_t stone = constant(kStones[slot - 1]);
        if (count == 0 || count > static_cast<uint32_t>(items::countOf(cx.store(), role.id, stone)))
            cx.refuse("没有足够符石");
        sendCells(cx, role, *items::take(cx.store(), role.id, stone, static_cast<int>(count)));
        gained = int64_t{kStoneEngraveExp} * count;
    } else if (static_cast<int>(type) == stove.STOVE_ENGRAVE_BY_GOLD) {
        const int64_t done =
            counters::get(cx.store(), cx.content(), role.id, COUNT_CTRL_GOLD_ENGRAVE, Context::now());
        payGold(cx, role, 2 * (done + 1));
        counters::set(cx.store(), role.id, COUNT_CTRL_GOLD_ENGRAVE, done + 1, Context::now());
        cx.send(counters::onePacket(COUNT_CTRL_GOLD_ENGRAVE, done + 1));
        sendMoney(cx, role);
        gained = kGoldEngraveExp;
    } else {
        cx.refuse("刻印方式无效");
    }
    int64_t exp = piece.engraveExp + gained;
    while (piece.engrave < top && exp >= table.get(piece.engrave)->Exp) {
        exp -= table.get(piece.engrave)->Exp;
        ++piece.engrave;
    }
    if (piece.engrave >= top) exp = std::min<int64_t>(exp, table.get(top)->Exp);
    piece.engraveExp = static_cast<int>(exp);
    items::put(cx.store(), role.id, piece);
    korin::Packet p(ST_ENGRAVE);
    p.writeUint(partner);
    p.writeUint(slot);
    p.writeUbyte(static_cast<uint8_t>(piece.engrave));
    p.writeUint(static_cast<uint32_t>(piece.engraveExp));
    cx.send(std::move(p));
    sendChangedValues(cx, role, before);
}

// ---- the costume ----

// PT_DRESS_UP and PT_DRESS_TAKE_OFF (no fields): the costume is worn or put away.
void onDressUp(Context& cx, Request&) {
    const Role role = requireRole(cx);
    items::setDressed(cx.store(), role.id, true);
    cx.send(korin::Packet(ST_DRESS_UP));
}

void onDressTakeOff(Context& cx, Request&) {
    const Role role = requireRole(cx);
    items::setDressed(cx.store(), role.id, false);
    cx.send(korin::Packet(ST_DRESS_TAKE_OFF));
}

}  // namespace

korin::Packet moneyPacket(const Role& role) {
    korin::Packet p(ST_SET_NVAL);
    p.writeUint(static_cast<uint32_t>(objectIdOfRole(role.id)));
    p.writeUbyte(2);
    p.writeUshort(KzAttrCode::SILVER);
    p.writeInt(static_cast<int32_t>(std::clamp<int64_t>(role.silver, INT32_MIN, INT32_MAX)));
    p.writeUshort(KzAttrCode::GOLD);
    p.writeInt(static_cast<int32_t>(std::clamp<int64_t>(role.gold, INT32_MIN, INT32_MAX)));
    return p;
}

// ST_SET_NVAL of the role's money after a payment.
void sendMoney(Context& cx, const Role& role) {
    cx.send(moneyPacket(*roles::find(cx.store(), role.id)));
}

void payGold(Context& cx, const Role& role, int64_t amount) {
    if (role.gold < amount) cx.refuse("元宝不足");
    cx.store().exec("UPDATE role SET gold = gold - ? WHERE id = ?", amount, role.id);
}

std::vector<korin::Packet> growthJoinPackets(Context& cx, const Role& role) {
    items::ensure(cx.store(), role.id);
    return {items::bagPacket(cx.store(), role.id), items::equipPacket(cx.store(), role.id)};
}

std::vector<std::pair<uint16_t, int64_t>> growthPartnerValues(Context& cx, const Role& role) {
    items::ensure(cx.store(), role.id);
    return valuesOf(cx, role);
}

void sendLevelValues(Context& cx, const Role& role, int before) {
    Role was = role;
    was.level = before;
    sendChangedValues(cx, role, valuesOf(cx, was));
}

HandlerSet growthHandlers() {
    HandlerSet set;
    set.name = "growth";
    set.table = {
        {PT_EQUIP_ITEM, onEquipItem},
        {PT_UNEQUIP_ITEM, onUnequipItem},
        {PT_USE_ITEM, onUseItem},
        {PT_DELETE_ITEM, onDeleteItem},
        {PT_ADJUST_ITEM, onAdjustItem},
        {PT_GET_PLAYER_DETAILS, onGetPlayerDetails},
        {PT_PTN_INVITE, onPartnerInvite},
        {PT_STRENGTHEN, onStrengthen},
        {PT_INLAY_INFO, onInlayInfo},
        {PT_INLAY, onInlay},
        {PT_INLAY_UPGRADE, onInlayUpgrade},
        {PT_INLAY_STONE_MERGE, onInlayStoneMerge},
        {PT_ENGRAVE, onEngrave},
        {PT_DRESS_UP, onDressUp},
        {PT_DRESS_TAKE_OFF, onDressTakeOff},
    };
    return set;
}

}  // namespace tools::world
