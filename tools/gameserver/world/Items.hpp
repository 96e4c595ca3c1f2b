#pragma once
// A role's things in the store (tables role_growth and role_item of schema.sql): the bag of 100
// cells of which the first valid cells hold items, the equipment of the role's character by
// slot 1 to 6 with each piece's strengthen level, engraving and two gem holes, and whether the
// costume is worn. Every function runs inside the caller's transaction; the handlers check a
// request against this state and the content before they change anything.
#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "platform/native/Packet.hpp"
#include "tools/gameserver/world/Store.hpp"

namespace tools::world::items {

// The containers of role_item; they are the client's container types.
inline constexpr int kBag = 1;    // BACKPACK_TYPE_BAG
inline constexpr int kEquip = 2;  // BACKPACK_TYPE_EQUIP
inline constexpr int kBagCells = 100;
// The cells a new role may use; the others open with level or VIP.
inline constexpr int kStartCells = 30;

struct Item {
    int container = kBag;
    int cell = 0;
    int64_t itemId = 0;
    int count = 1;
    int bind = 1;
    int strengthen = 1;              // equipment: strengthen level, 1 unstrengthened
    int engrave = 1;                 // equipment: engrave level 1..50
    int engraveExp = 0;              // within the level
    std::array<int64_t, 2> holes{};  // gem item ids, 0 for an empty hole

    // Whether the item is equipment (its row's ItemKind1), which carries the forge fields.
    bool isEquip() const;
};

// A change of one bag cell: its new count (0: the cell is empty now).
struct CellCount {
    int cell = 0;
    int count = 0;
};

// Makes the role's growth row when it has none (a role of an older data folder).
void ensure(Store& store, int64_t role);
// The things a new role starts with: bag cells, a few pieces of equipment, gems, engrave
// stones and a box, so every growth feature can be tried from the start.
void seedNewRole(Store& store, int64_t role);

int validCells(Store& store, int64_t role);
bool dressed(Store& store, int64_t role);
void setDressed(Store& store, int64_t role, bool on);

// A container's items in cell order.
std::vector<Item> list(Store& store, int64_t role, int container);
std::optional<Item> at(Store& store, int64_t role, int container, int cell);
// Stores the item in its container and cell, replacing what lay there.
void put(Store& store, int64_t role, const Item& item);
void remove(Store& store, int64_t role, int container, int cell);
// The lowest usable bag cell that holds nothing.
std::optional<int> freeCell(Store& store, int64_t role);
// The items of that id over every bag cell.
int countOf(Store& store, int64_t role, int64_t itemId);
// Takes n items of that id from the bag, lowest cells first; nothing (and no change) when the
// bag holds fewer. Answers the cells it changed.
std::optional<std::vector<CellCount>> take(Store& store, int64_t role, int64_t itemId, int n);
// Adds n items of that id to the bag: existing stacks up to the item's stack size first, then
// free cells; equipment never stacks. Nothing when they do not fit: the caller refuses the
// request then, which undoes what was added.
std::optional<std::vector<CellCount>> give(Store& store, int64_t role, int64_t itemId, int n);
// Sorts the bag: stacks of one item merged up to the stack size, equipment first, then by
// item id, packed from cell 1.
void sortBag(Store& store, int64_t role);

// ---- the client's wire forms ----
// The item block of one item (its cell as index).
void writeBlock(korin::Packet& p, const Item& item);
// ST_ITEM_BAG of the bag (partner 0) or of the character's equipment (partner = role id).
korin::Packet bagPacket(Store& store, int64_t role);
korin::Packet equipPacket(Store& store, int64_t role);
// ST_DELETE_ITEM of the bag: the cell's new count.
korin::Packet cellPacket(int cell, int count);
// ST_CREATE_ITEM of a bag cell holding `count` of the item.
korin::Packet createPacket(const Item& item);
// The answers that tell the client a list of changed bag cells: a created stack for every cell
// that holds items, the new count for every emptied one.
std::vector<korin::Packet> cellPackets(Store& store, int64_t role, const std::vector<CellCount>& cells);

}  // namespace tools::world::items
