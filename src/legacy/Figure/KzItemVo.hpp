#pragma once
// The record of one item stack: a bag cell, an equipment slot, a buy-back entry or a store
// good. Records are shared by reference: the list that holds one keys it by its index_, and
// the forge changes the equipment fields of a worn record in place, so every window holding
// the same record sees the change.
//
// The item block is its wire form: save type ubyte, item id int, index ubyte, count ubyte,
// bind ubyte, and only for the save type ITEM_ST_EQUIP the strengthen level uint, engrave
// level ubyte, engrave experience uint, hole count ubyte and per hole the gem id uint and gem
// level ubyte. A record of anything else carries no equipment fields at all.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace korin {
class Packet;
class PacketReader;
}  // namespace korin

// The six equipment slots of a partner (its equip_list_ keys); an equipment item fits the
// slot equal to its ItemKind2.
namespace equip_index {
inline constexpr int NECK = 1;
inline constexpr int CAP = 2;
inline constexpr int WEAPON = 3;
inline constexpr int CLOTH = 4;
inline constexpr int RING = 5;
inline constexpr int SHOE = 6;
inline constexpr int COUNT = 6;
}  // namespace equip_index

class KzItemVo {
public:
    struct Hole {
        int id_ = 0;  // gem item id, 0 for an empty hole
        int level_ = 0;
        bool operator==(const Hole&) const = default;
    };

    int save_type_ = 0;
    int id_ = 0;
    int index_ = 0;
    int item_num_ = 0;
    int item_bind_ = 0;
    // Equipment only; unset for other items.
    std::optional<int> strengthen_level_;
    std::optional<int> engrave_level_;
    std::optional<int> engrave_exp_;
    int hole_num_ = 0;
    std::vector<Hole> hole_list_;  // holes 1..hole_num_ at positions 0..hole_num_-1
    // Store goods only: the good's key in the store table.
    std::optional<int> good_id_;

    bool is_equip_block() const { return strengthen_level_.has_value(); }
    // The hole (1 or 2); nullptr when the record has no such hole.
    Hole* hole(int number);
    const Hole* hole(int number) const;
};

using KzItemVoPtr = std::shared_ptr<KzItemVo>;

// Reads one item block. The caller checks the reader's isBad() before using the record.
KzItemVoPtr read_item_block(korin::PacketReader& in);
// Writes the record as an item block (the equipment part only for ITEM_ST_EQUIP).
void write_item_block(korin::Packet& out, const KzItemVo& item);
// The fewest bytes an item block takes: a list count is trusted only that far.
inline constexpr size_t ITEM_BLOCK_MIN_BYTES = 8;
