/*
 * Keeps a role's orbs and gaze state in the store and holds the rules for gazing, levelling and
 * merging. The rules work on values and the property tables alone and never touch the store: a
 * caller loads orbs with at or list, applies a rule, then writes the outcome back with put, remove
 * or setGazing. Levelling rests on one cost function, upExp, which worth adds up and grown spends,
 * so experience passes from orb to orb by the same scale.
 */
#include "tools/gameserver/world/Destiny.hpp"

#include <algorithm>
#include <random>

#include "platform/native/protocol/Protocol.hpp"
#include "src/legacy/Data/KzIdConst.hpp"
#include "src/legacy/Data/prop_destiny.hpp"
#include "src/legacy/Data/prop_destiny_prac.hpp"
#include "src/legacy/Data/prop_open.hpp"

namespace tools::world::destiny {
namespace {

// Clamps before narrowing, so a value out of range does not wrap: -5 is sent as 0.
uint32_t wire(int64_t v) {
    return static_cast<uint32_t>(std::clamp<int64_t>(v, 0, UINT32_MAX));
}

std::mt19937& rng() {
    static std::mt19937 engine{std::random_device{}()};
    return engine;
}

// A number in 0 .. 9999 (the tables' chances are ten-thousandths).
int64_t roll() {
    return std::uniform_int_distribution<int64_t>(0, 9999)(rng());
}

const KzPropDestinyPracRow* stageRow(int stage) {
    return propDestinyPrac().get(std::clamp(stage, 1, kTopStage));
}

}  // namespace

int openSlots(int level) {
    // Worked out on the first call and kept for the life of the process; 50 stands in when the
    // table has no row for the unlock.
    static const int openLevel = [] {
        propOpen();
        const auto key = KzIdConst::resolve("SYS_FATE");
        const auto* row = key ? propOpen().get(*key) : nullptr;
        return row ? static_cast<int>(row->OpenValue) : 50;
    }();
    if (level < openLevel) return 0;
    // With an unlock level of 50: level 50 to 54 gives 1 slot, 55 gives 2, and 95 gives (95 - 50)
    // / 5 + 1 = 10, where it stays.
    return std::min(kOrbitSlots, (level - openLevel) / 5 + 1);
}

int64_t upExp(const Orb& orb) {
    const auto* r = orb.row();
    if (!r) return 0;
    // The clamp keeps the shift between 0 and 40, since a negative shift is undefined. With UpExp
    // 100, level 1 needs 100 and level 3 needs 400.
    return (int64_t{1} << std::clamp(orb.level - 1, 0, 40)) * r->UpExp;
}

int64_t worth(const Orb& orb) {
    int64_t total = orb.exp;
    // Walks a copy down to level 1, adding the cost of each level passed. Level 3 with 50 exp and
    // UpExp 100 is worth 50 + 200 + 100 = 350.
    for (Orb below = orb; below.level > 1;) {
        --below.level;
        total += upExp(below);
    }
    return total;
}

Orb grown(Orb orb, int64_t exp) {
    orb.exp += exp;
    // The reverse of worth: 350 given to an empty level 1 orb with UpExp 100 pays 100, then 200,
    // and ends at level 3 with 50. The test for a cost above 0 stops an orb without a row from
    // rising for nothing.
    while (orb.level < kMaxLevel && upExp(orb) > 0 && orb.exp >= upExp(orb)) {
        orb.exp -= upExp(orb);
        ++orb.level;
    }
    if (orb.level >= kMaxLevel) orb.exp = 0;
    return orb;
}

int attribute(const Orb& orb) {
    const auto* r = orb.row();
    return r && !r->DestParam.empty() ? r->DestParam.front().attr : 0;
}

// Only computes the outcome: the caller still has to remove the dragged orb from its old cell and
// put the result.
Merge merge(const Orb& dragged, const Orb& target) {
    Merge m;
    const auto* a = dragged.row();
    const auto* b = target.row();
    if (!a || !b) {
        m.refusal = "星魂不存在";
        return m;
    }
    if (dragged.level >= kMaxLevel || target.level >= kMaxLevel) {
        m.refusal = "等级已达到最高级";
        return m;
    }
    // Colour 0 is refused only when both orbs have it.
    if (a->Color == 0 && b->Color == 0) {
        m.refusal = "不能合并";
        return m;
    }
    // At equal colour the exp within the level decides, and the levels are not compared; with 120
    // against 120 the dragged orb wins.
    const bool draggedWins = a->Color != b->Color ? a->Color > b->Color : dragged.exp >= target.exp;
    const Orb& winner = draggedWins ? dragged : target;
    const Orb& loser = draggedWins ? target : dragged;
    // The winner keeps its kind, level and exp and gains the loser's full worth, so the result may
    // rise several levels at once.
    m.result = grown(winner, worth(loser));
    m.result.container = target.container;
    m.result.cell = target.cell;
    return m;
}

Gaze gaze(int stage) {
    Gaze g;
    // Set before the lookup, so that a missing row leaves the stage as it was and the id at 0.
    g.nextStage = std::clamp(stage, 1, kTopStage);
    const auto* row = stageRow(stage);
    if (!row) return g;
    int64_t pick = roll();
    size_t group = 0;
    // Each group's chance is taken off the roll until the rest falls inside one. With chances
    // 5000, 3000 and 2000, a roll of 6200 leaves 1200, which is below 3000: the second group. The
    // last group takes whatever remains, even if the chances add up to less than 10000.
    for (; group + 1 < row->rate.size() && pick >= row->rate[group]; ++group) pick -= row->rate[group];
    const auto& ids = row->goods[group];
    if (!ids.empty()) g.id = ids[std::uniform_int_distribution<size_t>(0, ids.size() - 1)(rng())];
    // Up one, back one to four, or stay (the rest of the chances).
    const int from = std::min(stage, 5);
    const int64_t steps[] = {row->UpRate, row->BackOneRate, row->BackTwoRate, row->BackThreeRate,
                             row->BackFourRate};
    // A second roll, so the step does not depend on the orb drawn. With 3000 for up and 2000 for
    // back one, a roll of 4500 leaves 1500: back one.
    int64_t move = roll();
    if (move < steps[0]) {
        // Rising ends at 5, so gazing from stage 5 or lower never reaches stage 6.
        g.nextStage = std::min(from + 1, 5);
        return g;
    }
    move -= steps[0];
    for (int back = 1; back <= 4; ++back) {
        if (move < steps[back]) {
            g.nextStage = std::max(1, from - back);
            return g;
        }
        move -= steps[back];
    }
    g.nextStage = std::clamp(stage, 1, kTopStage);
    return g;
}

int64_t gazeSilver(int stage) {
    const auto* row = stageRow(stage);
    return row ? row->RefreshSilver : 0;
}

int64_t goldStagePrice() {
    const auto* row = stageRow(kTopStage);
    return row ? row->RefreshGold : 0;
}

int64_t stonesPerGaze(int stage) {
    // Stage 3 gives 15; stage 6 gives the most, 30.
    return 5 * std::clamp(stage, 1, kTopStage);
}

const KzPropDestinyRow* Orb::row() const {
    return propDestiny().get(id);
}

Orb fresh(int64_t id, int container, int cell) {
    Orb orb;
    orb.container = container;
    orb.cell = cell;
    orb.id = id;
    // row() looks up by id, so the id must be set first. An unknown id leaves exp at 0.
    if (const auto* r = orb.row()) orb.exp = r->SelfExp;
    return orb;
}

Gazing gazing(Store& store, int64_t role) {
    auto st = store.prepare("SELECT stage, fragments FROM role_destiny_state WHERE role_id = ?");
    st.bindAll(role);
    Gazing g;
    // A role without a row gets the defaults, stage 1 and no stones; stored values are brought
    // into range here, so users of the stage need not check it.
    if (st.step()) {
        g.stage = static_cast<int>(std::clamp<int64_t>(st.integer(0), 1, kTopStage));
        g.fragments = std::max<int64_t>(0, st.integer(1));
    }
    return g;
}

void setGazing(Store& store, int64_t role, const Gazing& g) {
    // Writes both fields together; to change one, read with gazing first and pass the other back
    // unchanged.
    store.exec("INSERT OR REPLACE INTO role_destiny_state (role_id, stage, fragments) VALUES (?, ?, ?)", role,
               static_cast<int64_t>(g.stage), g.fragments);
}

std::vector<Orb> list(Store& store, int64_t role, int container) {
    auto st = store.prepare(
        "SELECT cell, orb_id, level, exp FROM role_destiny WHERE role_id = ? AND container = ? ORDER BY "
        "cell");
    st.bindAll(role, static_cast<int64_t>(container));
    std::vector<Orb> out;
    while (st.step()) {
        Orb orb;
        orb.container = container;
        orb.cell = static_cast<int>(st.integer(0));
        orb.id = st.integer(1);
        orb.level = static_cast<int>(st.integer(2));
        orb.exp = st.integer(3);
        out.push_back(orb);
    }
    return out;
}

std::optional<Orb> at(Store& store, int64_t role, int container, int cell) {
    for (const Orb& orb : list(store, role, container))
        if (orb.cell == cell) return orb;
    return std::nullopt;
}

void put(Store& store, int64_t role, const Orb& orb) {
    store.exec(
        "INSERT OR REPLACE INTO role_destiny (role_id, container, cell, orb_id, level, exp) VALUES (?, ?, ?, "
        "?, ?, ?)",
        role, static_cast<int64_t>(orb.container), static_cast<int64_t>(orb.cell), orb.id,
        static_cast<int64_t>(orb.level), orb.exp);
}

void remove(Store& store, int64_t role, int container, int cell) {
    store.exec("DELETE FROM role_destiny WHERE role_id = ? AND container = ? AND cell = ?", role,
               static_cast<int64_t>(container), static_cast<int64_t>(cell));
}

std::optional<int> freeCell(Store& store, int64_t role) {
    std::vector<bool> taken(kBagCells + 1, false);
    // Cells outside 1 to kBagCells are passed over, which keeps the index inside the vector.
    for (const Orb& orb : list(store, role, kBag))
        if (orb.cell >= 1 && orb.cell <= kBagCells) taken[orb.cell] = true;
    for (int cell = 1; cell <= kBagCells; ++cell)
        if (!taken[cell]) return cell;
    return std::nullopt;
}

void writeBlock(korin::Packet& p, const Orb& orb) {
    p.writeUint(wire(orb.cell));
    p.writeUint(wire(orb.id));
    p.writeUint(wire(orb.level));
    p.writeUint(wire(orb.exp));
}

korin::Packet infoPacket(Store& store, int64_t role) {
    const Gazing g = gazing(store, role);
    const auto bag = list(store, role, kBag);
    korin::Packet p(ST_DESTINY_INFO);
    p.writeUbyte(static_cast<uint8_t>(g.stage));
    p.writeUint(wire(g.fragments));
    p.writeUint(static_cast<uint32_t>(bag.size()));
    for (const Orb& orb : bag) writeBlock(p, orb);
    return p;
}

}  // namespace tools::world::destiny
