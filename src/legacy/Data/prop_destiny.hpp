#pragma once
// propDestiny: the fate orbs, keyed by the orb's item id.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "src/legacy/Data/KzDataForms.hpp"
#include "src/legacy/Data/KzDataTable.hpp"

struct KzPropDestinyRow {
    int64_t ID = 0;
    std::string Name;
    int64_t Color = 0;               // grade; 0 an experience orb
    std::vector<KzBonus> DestParam;  // entry L - 1 is the bonus at orb level L (ten entries)
    int64_t UpExp = 0;               // experience of level L to L + 1: 2^(L - 1) * UpExp
    int64_t SelfExp = 0;
    int64_t ResID = 0;
};

using KzPropDestiny = KzDataTable<KzPropDestinyRow>;
const KzPropDestiny& propDestiny();

// ---- rules by which the fate-orb screens read the orb table ----

// Orbs run from level 1 to this.
inline constexpr int64_t DESTINY_MAX_LEVEL = 10;

// The experience that takes an orb from `level` to the next: 2^(level - 1) x UpExp; nothing at
// the top level.
std::optional<int64_t> destiny_up_exp(const KzPropDestinyRow& row, int64_t level);
// The same as the orb tip shows it: the number, or "???" at the top level.
std::string destiny_up_exp_text(const KzPropDestinyRow& row, int64_t level);

// One orb taking part in a merge.
struct KzDestinyOrb {
    const KzPropDestinyRow* row = nullptr;
    int64_t level = 1;
    int64_t exp = 0;
};
// The outcome of dropping the dragged orb on another: a refusal ("等级已达到最高级" when either
// is at the top level, "不能合并" when both are experience orbs), or the swallower and the
// question "<winner> 将吞噬 <loser> ?". The higher grade swallows; at equal grades the dragged
// orb swallows when its experience is at least the other's.
struct KzDestinyMerge {
    std::optional<std::string> refusal;
    bool dragged_swallows = false;
    std::string question;
};
KzDestinyMerge destiny_merge(const KzDestinyOrb& dragged, const KzDestinyOrb& other);

// Why a partner wearing `worn` may not put the orb on: "<name>不能装备" for an experience orb,
// "你已经装备了同种属性星魂" when a worn orb's first bonus names the same attribute; nothing
// when it may.
std::optional<std::string> destiny_wear_refusal(const KzPropDestinyRow& orb,
                                                const std::vector<const KzPropDestinyRow*>& worn);
