/*
 * Turns the part-scores of a won stage into a grade, using one row of weights and threshold lists.
 * stage_weighted_total mixes the three part-scores by their percent weights, and stage_grade takes
 * the result. Both lean on the checks made in parse_row.
 */
#include "src/legacy/Data/prop_stage_close.hpp"

#include "src/legacy/Data/KzDataModule.hpp"

namespace {

KzPropStageCloseRow parse_row(const KzDataRecord& r, int64_t) {
    KzPropStageCloseRow row;
    row.Id = r.require_int("Id");
    row.AttackContinueScore = KzThresholdList::parse(r.field("AttackContinueScore"));
    row.AttackContinueRate = r.require_int("AttackContinueRate");
    row.TimeScore = KzThresholdList::parse(r.field("TimeScore"));
    row.TimeRate = r.require_int("TimeRate");
    row.LeftHpScore = KzThresholdList::parse(r.field("LeftHpScore"));
    row.LeftHpRate = r.require_int("LeftHpRate");
    row.Evaluate = KzThresholdList::parse(r.field("Evaluate"));
    // The grade lookup relies on totals between 0 and 1000: weights summing to 100.
    if (row.AttackContinueRate + row.TimeRate + row.LeftHpRate != 100)
        r.field("LeftHpRate").fail("weights must sum to 100");
    // stage_grade falls back to the last Evaluate row, so there must be one.
    if (row.Evaluate.empty()) r.field("Evaluate").fail("expected at least one grade");
    return row;
}

const KzDataModuleRegistrar<KzPropStageClose> reg("prop_stage_close", {}, [](const KzDataRecord& doc) {
    return KzPropStageClose::parse(doc, parse_row);
});

}  // namespace

const KzPropStageClose& propStageClose() {
    return KzDataModule::require<KzPropStageClose>("prop_stage_close");
}

double stage_weighted_total(const KzPropStageCloseRow& row, double hp_score, double time_score,
                            double combo_score) {
    // With weights 50, 30 and 20 and scores of 800, 900 and 1000 the total is 400 + 270 + 200 =
    // 870.
    return hp_score * static_cast<double>(row.LeftHpRate) / 100.0 +
           time_score * static_cast<double>(row.TimeRate) / 100.0 +
           combo_score * static_cast<double>(row.AttackContinueRate) / 100.0;
}

int64_t stage_grade(const KzPropStageCloseRow& row, double weighted_total) {
    if (auto grade = row.Evaluate.lookup(weighted_total)) return *grade;
    // Reached when lookup finds no threshold for the total; second is the grade of the {limit,
    // grade} pair.
    return row.Evaluate.rows().back().second;
}
