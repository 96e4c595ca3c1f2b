#pragma once
// The table rows the fighter model reads, and the look-ups that answer them. The battle
// field hands the model an implementation over the game's data tables; tests give their
// own rows.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A unit row (propMonPartner).
struct KzAttackerUnitRow {
    int64_t ResId = 0;
    int Type = 0;  // KzBattleRoleType: 0 player, 1 monster, 2 boss
    double Scale = 1;
    std::vector<int64_t> Skill;
};

// A partner row (propPartnerData).
struct KzAttackerPartnerRow {
    std::string Name;
    int64_t Level = 0;
    int64_t SkillLevel = 0;
    double ProtectedTime = 0;  // seconds
    int SkillCostEnabled = 0;
};

// A first-battle row (propFirstBattle).
struct KzAttackerFirstBattleRow {
    double Hp = 0;
    double MELEE_ATK = 0, MELEE_DEF = 0, MAGIC_ATK = 0, MAGIC_DEF = 0;
    double CRITICAL = 0, CRITICAL_DEF = 0, CRITICAL_ATK = 0, SUNDER_ARMOR = 0, AVOID_INJURY = 0;
};

// What a skill record needs of a skill-table row.
struct KzAttackerSkillRow {
    double Mp = 0;
    double CD = 0;  // seconds
};

// One entry of a monster group's MonList.
struct KzWaveEntry {
    int64_t unit = 0;               // 1 unit row id
    double column = 0;              // 2 tile column
    double row = 0;                 // 3 tile row counted from the bottom
    bool team_one = false;          // 4 true: team 1, false: team -1
    int face = 1;                   // 5
    int64_t mon_index = 0;          // 6
    int64_t attack_path = 0;        // 7
    double defend_speed = 0;        // 8
    bool always_on_ground = false;  // 9
    double scale = 1;               // 10 (1: the unit row's scale)
};

class KzAttackerTables {
public:
    virtual ~KzAttackerTables() = default;
    virtual const KzAttackerUnitRow* unit(int64_t sn) const = 0;
    virtual const KzAttackerPartnerRow* partner(int64_t sn) const = 0;
    virtual const KzAttackerFirstBattleRow* first_battle(int64_t sn) const = 0;
    // The skill-table row of (model id, skill id, level), nothing when there is none.
    virtual std::optional<KzAttackerSkillRow> skill(int64_t resid, int64_t skill_id, int64_t level) const = 0;
    // The damage ratio of a skill at a level, nothing when the table has none.
    virtual std::optional<double> skill_ratio(int64_t resid, int64_t skill_id, int64_t level) const = 0;
};
