#pragma once
// The record of one fate orb: in the orb bag (cell 1-15), in a partner's orbit (slot 1-10) or
// in a gaze result. Its row of the orb table gives its name, grade (Color; 0 marks an
// experience orb, which only feeds others), attribute and experience constants.
//
// The orb block is its wire form: index, id, level, exp, each a uint. A record read from a
// block keeps the experience the server sent; a record made with an id is level 1 with the
// row's SelfExp.
#include <cstdint>
#include <memory>
#include <optional>

#include "src/legacy/Data/prop_destiny.hpp"

namespace korin {
class PacketReader;
}

class KzDestinyVo {
public:
    static constexpr int MAX_LEVEL = 10;

    KzDestinyVo() = default;
    explicit KzDestinyVo(int64_t id);

    // Looks the row up; sets exp_ to the row's SelfExp while it is unset. An id without a row
    // leaves prop_ and exp_ unset (logged).
    void init_prop();
    // Whether this orb swallows the other in a merge: the higher grade wins; at equal grades
    // this orb wins when its experience is at least the other's.
    bool cmp_destiny(const KzDestinyVo& other) const;
    // The experience the next level needs: 2^(level - 1) x UpExp; 0 without a row.
    int64_t get_up_exp() const;
    // Experience orbs (Color 0) cannot be worn.
    bool can_equip() const;
    // -2 when either orb is at the top level, -1 when both are experience orbs, else 1.
    int can_merge(const KzDestinyVo& other) const;
    // The attribute code of the first level's bonus; nothing without a row or bonuses.
    std::optional<int64_t> attribute() const;
    // The orb as its tip and the merge question read it.
    KzDestinyOrb orb() const;

    int64_t id_ = 0;
    int index_ = -1;  // -1: not placed
    int level_ = 1;
    std::optional<int64_t> exp_;
    const KzPropDestinyRow* prop_ = nullptr;
};

using KzDestinyVoPtr = std::shared_ptr<KzDestinyVo>;

// Reads one orb block and looks its row up last. The caller checks the reader's isBad().
KzDestinyVoPtr read_destiny_block(korin::PacketReader& in);
// The bytes of one orb block: a count of blocks is trusted only that far.
inline constexpr size_t DESTINY_BLOCK_BYTES = 16;
