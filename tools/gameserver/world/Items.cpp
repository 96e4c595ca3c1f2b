/*
 * Stores a role's items one row per cell and turns them into the client's packets. Bag changes go
 * through take and give, which load the bag, write each cell they alter and return those cells;
 * cellPackets then reads the same cells back to tell the client their final state. Item properties
 * such as kind and stack size are looked up in the item table by id and are not stored with the
 * item. Several functions that look like plain reads first call ensure, which may insert the
 * growth row.
 */
#include "tools/gameserver/world/Items.hpp"

#include <algorithm>
#include <string>

#include "platform/native/protocol/Protocol.hpp"
#include "src/legacy/Data/KzIdConst.hpp"
#include "src/legacy/Data/prop_item.hpp"
#include "src/legacy/GlobalDefine.hpp"

namespace tools::world::items {
namespace {

// The order is shared: read picks columns by position and put binds its values in the same order
// after role_id. A new column must be added in all three places, with one more placeholder in put.
const std::string kColumns =
    "container, cell, item_id, count, bind, strengthen_level, engrave_level, engrave_exp, hole1, hole2";

Item read(const Store::Statement& st) {
    Item it;
    it.container = static_cast<int>(st.integer(0));
    it.cell = static_cast<int>(st.integer(1));
    it.itemId = st.integer(2);
    it.count = static_cast<int>(st.integer(3));
    it.bind = static_cast<int>(st.integer(4));
    it.strengthen = static_cast<int>(st.integer(5));
    it.engrave = static_cast<int>(st.integer(6));
    it.engraveExp = static_cast<int>(st.integer(7));
    it.holes = {st.integer(8), st.integer(9)};
    return it;
}

int64_t constant(const char* name) {
    // An unknown name becomes -1.
    return KzIdConst::resolve(name).value_or(-1);
}

// Items of one id that fit in one cell.
int stackSize(int64_t itemId) {
    const auto* row = propItem().get(itemId);
    if (!row) return 1;
    if (row->ItemKind1 == constant("IK1_EQUIP")) return 1;
    // Never below 1, so give places at least one item in each cell it fills.
    return static_cast<int>(std::max<int64_t>(1, row->PackMax));
}

// A role's first things: (item constant, count) in the bag, then pieces worn.
struct Start {
    const char* item;
    int count;
};
// Enough silver for the first strengthen levels and one gem in a hole.
constexpr int64_t kStartSilver = 100000;
constexpr Start kStartBag[] = {
    {"II_EQUIP_WEAPON_QINGFENG_06", 1},
    {"II_EQ_CAP_01", 1},
    {"II_EQ_NECK_01", 1},
    {"II_EQ_CLO_01", 1},
    {"II_EQ_RING_01", 1},
    {"II_EQ_SHOE_01", 1},
    {"II_YELLOWSTONE01", 5},
    {"II_PURPLESTONE01", 3},
    {"II_WEAPONFUSHI", 20},
    {"II_TOUKUIFUSHI", 10},
    {"II_GIFT_FIRST_01", 1},
    {"II_TOOL_MEDICINAL_01", 10},
};

}  // namespace

bool Item::isEquip() const {
    const auto* row = propItem().get(itemId);
    return row && row->ItemKind1 == constant("IK1_EQUIP");
}

void ensure(Store& store, int64_t role) {
    store.exec("INSERT OR IGNORE INTO role_growth (role_id, valid_cells) VALUES (?, ?)", role, kStartCells);
}

void seedNewRole(Store& store, int64_t role) {
    ensure(store, role);
    // give needs the growth row for its count of usable cells, which ensure has made just before.
    for (const auto& s : kStartBag) give(store, role, constant(s.item), s.count);
    store.exec("UPDATE role SET silver = silver + ? WHERE id = ?", kStartSilver, role);
}

int validCells(Store& store, int64_t role) {
    // This read can insert a row, so that roles without one get the starting number of cells.
    ensure(store, role);
    return static_cast<int>(
        store.number("SELECT valid_cells FROM role_growth WHERE role_id = ?", role).value_or(kStartCells));
}

bool dressed(Store& store, int64_t role) {
    ensure(store, role);
    return store.number("SELECT dressed FROM role_growth WHERE role_id = ?", role).value_or(0) != 0;
}

void setDressed(Store& store, int64_t role, bool on) {
    // An UPDATE changes nothing when the row is missing, so the row is made first.
    ensure(store, role);
    store.exec("UPDATE role_growth SET dressed = ? WHERE role_id = ?", on ? 1 : 0, role);
}

std::vector<Item> list(Store& store, int64_t role, int container) {
    auto st = store.prepare("SELECT " + kColumns +
                            " FROM role_item WHERE role_id = ? AND container = ? ORDER BY cell");
    st.bindAll(role, container);
    // Rows are gathered before returning, so callers may put or remove cells while they walk the
    // result.
    std::vector<Item> out;
    while (st.step()) out.push_back(read(st));
    return out;
}

std::optional<Item> at(Store& store, int64_t role, int container, int cell) {
    auto st = store.prepare("SELECT " + kColumns +
                            " FROM role_item WHERE role_id = ? AND container = ? AND cell = ?");
    st.bindAll(role, container, cell);
    if (!st.step()) return std::nullopt;
    return read(st);
}

void put(Store& store, int64_t role, const Item& it) {
    // Replaces the whole row, so pass an item with all its fields filled, best one loaded by at or
    // list. Moving an item also needs its old cell removed.
    store.exec("INSERT OR REPLACE INTO role_item (role_id, " + kColumns +
                   ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
               role, it.container, it.cell, it.itemId, it.count, it.bind, it.strengthen, it.engrave,
               it.engraveExp, it.holes[0], it.holes[1]);
}

void remove(Store& store, int64_t role, int container, int cell) {
    store.exec("DELETE FROM role_item WHERE role_id = ? AND container = ? AND cell = ?", role, container,
               cell);
}

std::optional<int> freeCell(Store& store, int64_t role) {
    const int usable = validCells(store, role);
    // Index 0 stays unused, as cells count from 1. Items lying beyond the usable cells are passed
    // over, which keeps the index in range.
    std::vector<bool> taken(static_cast<size_t>(usable) + 1, false);
    for (const auto& it : list(store, role, kBag))
        if (it.cell >= 1 && it.cell <= usable) taken[static_cast<size_t>(it.cell)] = true;
    for (int cell = 1; cell <= usable; ++cell)
        if (!taken[static_cast<size_t>(cell)]) return cell;
    return std::nullopt;
}

int countOf(Store& store, int64_t role, int64_t itemId) {
    return static_cast<int>(
        store
            .number("SELECT SUM(count) FROM role_item WHERE role_id = ? AND container = ? AND item_id = ?",
                    role, kBag, itemId)
            .value_or(0));
}

std::optional<std::vector<CellCount>> take(Store& store, int64_t role, int64_t itemId, int n) {
    // The total is checked before anything is written, so a refusal leaves the bag as it was.
    // Taking 0 succeeds with an empty list.
    if (n < 0 || countOf(store, role, itemId) < n) return std::nullopt;
    std::vector<CellCount> changed;
    for (auto it : list(store, role, kBag)) {
        if (n == 0) break;
        if (it.itemId != itemId) continue;
        // Taking 7 from cells holding 5 and 4 empties the first and leaves 2 in the second. An
        // emptied cell loses its row but is still reported, with count 0.
        const int used = std::min(n, it.count);
        n -= used;
        it.count -= used;
        if (it.count == 0)
            remove(store, role, kBag, it.cell);
        else
            put(store, role, it);
        changed.push_back({it.cell, it.count});
    }
    return changed;
}

std::optional<std::vector<CellCount>> give(Store& store, int64_t role, int64_t itemId, int n) {
    // An id without a row in the item table is refused before anything is written.
    if (n < 0 || !propItem().get(itemId)) return std::nullopt;
    const int stack = stackSize(itemId);
    std::vector<CellCount> changed;
    for (auto it : list(store, role, kBag)) {
        if (n == 0) break;
        // Equipment has a stack size of 1, so a piece already counts as full here and each new one
        // goes to a cell of its own.
        if (it.itemId != itemId || it.count >= stack) continue;
        // With a stack size of 99, giving 10 to a cell of 95 adds 4; the other 6 go to a free cell
        // below.
        const int added = std::min(n, stack - it.count);
        it.count += added;
        n -= added;
        put(store, role, it);
        changed.push_back({it.cell, it.count});
    }
    while (n > 0) {
        // Asked again on every turn, because the put below has filled the previous answer.
        const auto cell = freeCell(store, role);
        if (!cell) return std::nullopt;  // the caller's transaction is undone by its refusal
        Item it;
        it.cell = *cell;
        it.itemId = itemId;
        it.count = std::min(n, stack);
        n -= it.count;
        put(store, role, it);
        changed.push_back({it.cell, it.count});
    }
    return changed;
}

void sortBag(Store& store, int64_t role) {
    auto all = list(store, role, kBag);
    // The old rows must go first: the packed bag may need fewer cells, and put replaces only the
    // cells it writes, so leftovers would appear twice.
    store.exec("DELETE FROM role_item WHERE role_id = ? AND container = ?", role, kBag);
    // Puts items of one id next to each other, which the merging below depends on. The stable sort
    // keeps equal items in their former cell order.
    std::stable_sort(all.begin(), all.end(), [](const Item& a, const Item& b) {
        const bool ea = a.isEquip(), eb = b.isEquip();
        if (ea != eb) return ea;
        return a.itemId < b.itemId;
    });
    std::vector<Item> packed;
    for (auto& it : all) {
        if (!packed.empty() && !it.isEquip() && packed.back().itemId == it.itemId) {
            // With a stack size of 99, stacks of 60 and 50 become 99 and 11. A stack moved over
            // completely has count 0 and is dropped.
            const int room = stackSize(it.itemId) - packed.back().count;
            const int moved = std::min(room, it.count);
            packed.back().count += moved;
            it.count -= moved;
        }
        if (it.count > 0) packed.push_back(it);
    }
    int cell = 0;
    for (auto& it : packed) {
        it.cell = ++cell;
        put(store, role, it);
    }
}

void writeBlock(korin::Packet& p, const Item& it) {
    const bool equip = it.isEquip();
    p.writeUbyte(static_cast<uint8_t>(equip ? ITEM_ST_EQUIP : ITEM_ST_NORMAL));
    p.writeInt(static_cast<int32_t>(it.itemId));
    p.writeUbyte(static_cast<uint8_t>(it.cell));
    // The count has one byte here, so a stack of 300 is shown as 255; createPacket sends it as a
    // uint.
    p.writeUbyte(static_cast<uint8_t>(std::clamp(it.count, 0, 255)));
    p.writeUbyte(static_cast<uint8_t>(it.bind));
    // The block's length depends on the kind byte written first: plain items end here, while
    // equipment goes on with its forge fields.
    if (!equip) return;
    p.writeUint(static_cast<uint32_t>(it.strengthen));
    p.writeUbyte(static_cast<uint8_t>(it.engrave));
    p.writeUint(static_cast<uint32_t>(it.engraveExp));
    p.writeUbyte(2);
    for (int64_t gem : it.holes) {
        p.writeUint(static_cast<uint32_t>(gem));
        p.writeUbyte(static_cast<uint8_t>(gem_level(gem)));
    }
}

namespace {

korin::Packet listPacket(Store& store, int64_t role, uint32_t partner, int container) {
    const auto items = list(store, role, container);
    korin::Packet p(ST_ITEM_BAG);
    p.writeUint(partner);
    p.writeUbyte(static_cast<uint8_t>(container));
    // The number of usable cells is meaningful for the bag only; equipment sends 0.
    p.writeUbyte(static_cast<uint8_t>(container == kBag ? validCells(store, role) : 0));
    p.writeUbyte(static_cast<uint8_t>(items.size()));
    for (const auto& it : items) writeBlock(p, it);
    return p;
}

}  // namespace

korin::Packet bagPacket(Store& store, int64_t role) {
    return listPacket(store, role, 0, kBag);
}

korin::Packet equipPacket(Store& store, int64_t role) {
    return listPacket(store, role, static_cast<uint32_t>(role), kEquip);
}

korin::Packet cellPacket(int cell, int count) {
    korin::Packet p(ST_DELETE_ITEM);
    p.writeUbyte(1);  // result: done
    p.writeUbyte(static_cast<uint8_t>(kBag));
    p.writeUbyte(static_cast<uint8_t>(cell));
    p.writeInt(count);
    return p;
}

korin::Packet createPacket(const Item& it) {
    korin::Packet p(ST_CREATE_ITEM);
    p.writeUbyte(1);  // result: done
    p.writeUbyte(static_cast<uint8_t>(kBag));
    p.writeUint(static_cast<uint32_t>(it.itemId));
    p.writeUint(static_cast<uint32_t>(it.bind));
    const bool equip = it.isEquip();
    // Here bind and kind are uints, where writeBlock sends single bytes, so the two layouts cannot
    // share code.
    p.writeUint(static_cast<uint32_t>(equip ? ITEM_ST_EQUIP : ITEM_ST_NORMAL));
    if (equip) {
        p.writeUint(static_cast<uint32_t>(it.strengthen));
        p.writeUbyte(static_cast<uint8_t>(it.engrave));
        p.writeUint(static_cast<uint32_t>(it.engraveExp));
        p.writeUbyte(2);
        for (int64_t gem : it.holes) {
            p.writeUint(static_cast<uint32_t>(gem));
            p.writeUbyte(static_cast<uint8_t>(gem_level(gem)));
        }
    }
    p.writeUint(1);
    p.writeUbyte(static_cast<uint8_t>(it.cell));
    p.writeUint(static_cast<uint32_t>(it.count));
    return p;
}

std::vector<korin::Packet> cellPackets(Store& store, int64_t role, const std::vector<CellCount>& cells) {
    std::vector<korin::Packet> out;
    for (const auto& c : cells) {
        // Reads the present state and ignores the count in the list, so call this after all
        // changes are written. A cell listed twice yields two packets with the same final state.
        if (auto it = at(store, role, kBag, c.cell))
            out.push_back(createPacket(*it));
        else
            out.push_back(cellPacket(c.cell, 0));
    }
    return out;
}

}  // namespace tools::world::items
