#pragma once
// The grading row of a won stage (row 1): the part-score tables, their weights in percent
// and the grade thresholds. Grade 1 is the best.
#include <cstdint>

#include "src/legacy/Data/KzDataTable.hpp"
#include "src/legacy/Data/KzThresholdList.hpp"

struct KzPropStageCloseRow {
    int64_t Id = 0;
    KzThresholdList AttackContinueScore;  // {highest-combo limit, score}
    int64_t AttackContinueRate = 0;
    KzThresholdList TimeScore;  // {battle-seconds limit, score}
    int64_t TimeRate = 0;
    KzThresholdList LeftHpScore;  // {remaining hit points in percent limit, score}
    int64_t LeftHpRate = 0;
    KzThresholdList Evaluate;  // {weighted-total limit, grade}
};

using KzPropStageClose = KzDataTable<KzPropStageCloseRow>;

const KzPropStageClose& propStageClose();

// The weighted total of the three part-scores the server reports, in real arithmetic.
double stage_weighted_total(const KzPropStageCloseRow& row, double hp_score, double time_score,
                            double combo_score);
// The grade of a weighted total: the Evaluate rule, with a total at or above the last limit
// (the perfect 1000) taking the last row's grade.
int64_t stage_grade(const KzPropStageCloseRow& row, double weighted_total);
