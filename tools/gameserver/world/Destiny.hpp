#pragma once
// A role's fate orbs in the store (tables role_destiny and role_destiny_state of schema.sql):
// the orb bag of 15 cells, the orbit of the role's character with 10 slots that open with the
// character's level, the gaze stage 1 to 6 and the star stones. Every function runs inside
// the caller's transaction.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/native/Packet.hpp"
#include "tools/gameserver/world/Store.hpp"

struct KzPropDestinyRow;

namespace tools::world::destiny {

inline constexpr int kBag = 1;    // the orb bag
inline constexpr int kOrbit = 2;  // the character's orbit
inline constexpr int kBagCells = 15;
inline constexpr int kOrbitSlots = 10;
inline constexpr int kMaxLevel = 10;
inline constexpr int kTopStage = 6;  // lit with gold; gazed at like stage 5

struct Orb {
    int container = kBag;
    int cell = 0;
    int64_t id = 0;  // propDestiny key, also the item id
    int level = 1;
    int64_t exp = 0;  // within the level

    const KzPropDestinyRow* row() const;
};

// A freshly gazed or bought orb of that kind: level 1 with the row's SelfExp.
Orb fresh(int64_t id, int container, int cell);

struct Gazing {
    int stage = 1;
    int64_t fragments = 0;  // star stones
};
Gazing gazing(Store& store, int64_t role);
void setGazing(Store& store, int64_t role, const Gazing& g);

std::vector<Orb> list(Store& store, int64_t role, int container);
std::optional<Orb> at(Store& store, int64_t role, int container, int cell);
void put(Store& store, int64_t role, const Orb& orb);
void remove(Store& store, int64_t role, int container, int cell);
// The lowest bag cell without an orb.
std::optional<int> freeCell(Store& store, int64_t role);

// ---- the rules ----
// The orbit slots open at the character's level: none below the fate orbs' unlock level,
// then one more every 5 levels, up to all ten.
int openSlots(int level);
// The experience that takes the orb to its next level: 2^(level - 1) x UpExp.
int64_t upExp(const Orb& orb);
// What a swallowed orb gives: its experience and that of every level it passed.
int64_t worth(const Orb& orb);
// The orb after swallowing that much experience: levels rise while the experience covers
// them, up to the top level (where the experience rests at 0).
Orb grown(Orb orb, int64_t exp);
// The attribute an orb adds (its first level's bonus); 0 without a row.
int attribute(const Orb& orb);
// One orb dropped on another: the refusal ("等级已达到最高级" when either is at the top
// level, "不能合并" for two experience orbs), or the orb that results. The higher grade
// swallows; at equal grades the dragged orb does when its experience is at least the other's.
// The result lies where the target lay.
struct Merge {
    std::optional<std::string> refusal;
    Orb result;
};
Merge merge(const Orb& dragged, const Orb& target);

// One gaze at a stage: the orb kind drawn (or the star stone) and the stage after it. The
// stage's row gives the chance of each group and of each step (up one, back one to four,
// or staying); a stage past 5 gazes as 5.
struct Gaze {
    int64_t id = 0;
    int nextStage = 1;
};
Gaze gaze(int stage);
// The silver a gaze at the stage costs (the lit stage 6 costs none: its gold lit it).
int64_t gazeSilver(int stage);
// The gold that lights stage 6.
int64_t goldStagePrice();
// The star stones one star-stone result gives at the stage.
int64_t stonesPerGaze(int stage);

// ---- the client's wire forms ----
// The orb block: index, id, level, exp (uint each).
void writeBlock(korin::Packet& p, const Orb& orb);
// ST_DESTINY_INFO: stage ubyte, star stones uint, the bag's orbs.
korin::Packet infoPacket(Store& store, int64_t role);

}  // namespace tools::world::destiny
