#pragma once
// The fighter model's rows from the game's data tables: propMonPartner (look and skills),
// propPartnerData (behaviour), propFirstBattle (the opening battle's values) and propSkill
// (mana, cool-down and damage ratio). Every battle field hands one to its fighter models.
//
// Rows are converted on first use and kept, so the pointers answered stay valid for the
// adapter's life; the tables themselves are read-only after load.
#include <map>
#include <vector>

#include "src/legacy/Model/KzAttackerTables.hpp"

struct KzSpawnRow;

class KzDataAttackerTables : public KzAttackerTables {
public:
    // The adapter every battle uses.
    static const KzDataAttackerTables& shared();

    const KzAttackerUnitRow* unit(int64_t sn) const override;
    const KzAttackerPartnerRow* partner(int64_t sn) const override;
    const KzAttackerFirstBattleRow* first_battle(int64_t sn) const override;
    std::optional<KzAttackerSkillRow> skill(int64_t resid, int64_t skill_id, int64_t level) const override;
    // a + (level - 1) * b of the base row's Ratio.
    std::optional<double> skill_ratio(int64_t resid, int64_t skill_id, int64_t level) const override;

    // A monster group's spawn rows as the fighter model reads them, in spawn order; empty
    // for a group without a row.
    static std::vector<KzWaveEntry> wave_entries(int64_t group_id);
    static KzWaveEntry wave_entry(const KzSpawnRow& row);

private:
    mutable std::map<int64_t, KzAttackerUnitRow> units_;
    mutable std::map<int64_t, KzAttackerPartnerRow> partners_;
    mutable std::map<int64_t, KzAttackerFirstBattleRow> firsts_;
};
