/*
 * Gathers one unit's AI parameters from the data tables. The constructor finds the unit's rows,
 * uses the last row of a table when a level or attack profile is unknown, and copies the values
 * out. Priority lists are shared by pointer among all configs, while the fixed path is copied into
 * each.
 */
#include "src/legacy/AI/KzAIConfig.hpp"

#include "platform/engine/base/Assert.hpp"
#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/Data/prop_ai.hpp"
#include "src/legacy/Data/prop_mon_partner.hpp"
#include "src/legacy/Data/prop_partner_data.hpp"
#include "src/legacy/Model/KzAttackerModel.hpp"
#include "src/legacy/ModuleRegistry.hpp"

const std::vector<std::vector<KzAIPathElement>>& KzAIConfig::MovePath() {
    // Walks towards smaller x at a constant z, then ends in an area given by two corners.
    auto left = [](double z, double cx1, double cz1, double cx2, double cz2) {
        return std::vector<KzAIPathElement>{
            {1600, z, 1600, z}, {960, z, 960, z}, {480, z, 480, z}, {cx1, cz1, cx2, cz2}};
    };
    // Walks towards larger x; the last element repeats one point, so its area has no size until
    // the arrival test widens it.
    auto right = [](double z) {
        return std::vector<KzAIPathElement>{
            {420, z, 420, z}, {650, z, 650, z}, {960, z, 960, z}, {1220, z, 1220, z}};
    };
    // The order is the numbering: the entry at index 2 is path 3, so inserting or moving entries
    // changes the route of units already placed.
    static const std::vector<std::vector<KzAIPathElement>> paths = {
        left(340, 300, 220, 420, 320),
        left(260, 300, 220, 160, 280),
        left(180, 300, 220, 160, 160),
        left(100, 300, 220, 420, 120),
        right(70),
        right(200),
        right(330),
        right(460),
    };
    return paths;
}

const std::vector<KzAIConfig::PriorList>& KzAIConfig::PriorStateList() {
    // Configs keep pointers into this static vector, so it must stay unchanged once built. Given
    // to set_child_prior, the second list makes child 7 (value 6) run before child 6 (value 7).
    static const std::vector<PriorList> lists = {{1, 2, 3, 4, 5, 6, 7}, {1, 2, 3, 4, 5, 7, 6}};
    return lists;
}

KzAIConfig::KzAIConfig(int64_t unit_id, const KzAttackerModel* model, std::optional<int64_t> ai_id)
    : prior_state_list_(&PriorStateList()), init_prior_(&PriorStateList()[0]) {
    const KzPropMonPartnerRow* unit = propMonPartner().get(unit_id);
    const KzPropPartnerDataRow* behaviour = propPartnerData().get(unit_id);
    korin::kzAssert(unit && behaviour, "ai config: unit " + std::to_string(unit_id) + " has no table rows");

    const KzPropAi& levels = propAi();
    const int64_t level_key = ai_id.value_or(unit->AiId);
    const KzPropAiRow* level = levels.get(level_key);
    if (!level) {
        trace("ai id:" + std::to_string(level_key) + " not exist");
        // Must precede rbegin(), which has no row to give on an empty table.
        korin::kzAssert(!levels.empty(), "propAi has no rows");
        level = &levels.rows().rbegin()->second;
    }
    const KzPropAiAttackRate& profiles = propAiAttackRate();
    const KzPropAiAttackRateRow* profile = profiles.get(unit->AiAttackRate);
    if (!profile) {
        trace("ai attack_rate id:" + std::to_string(unit->AiAttackRate) + " not exist");
        korin::kzAssert(!profiles.empty(), "propAiAttackRate has no rows");
        profile = &profiles.rows().rbegin()->second;
    }

    underattack_time_ = level->UnderattackTime;
    pre_attack_time_ = level->PreAttackTime;
    post_attack_time_ = level->PostAttackTime;
    alert_distance_ = level->AlertDistance;
    broadwise_rate_ = level->BroadwiseRate;
    round_back_rate_ = level->RoundBackRate;
    change_rate_after_attack_ = profile->ChangeRateAfterAttack;
    change_rate_after_random_move_ = profile->ChangeRateAfterRandomMove;
    // A FirstRandomMove of 1 picks list 2; any other value picks list 1.
    init_prior_ = &PriorStateList()[profile->FirstRandomMove == 1 ? 1 : 0];

    select_target_type_ = behaviour->SelectTargetType;
    can_use_skill_ = behaviour->CanUseSkill ? 1 : 0;
    can_move_ = behaviour->CanMove ? 1 : 0;
    can_oblique_attack_ = behaviour->XieAttack ? 1 : 0;

    const int64_t path = model ? model->get_attack_path() : 0;
    // Path numbers start at 1: 3 takes index 2, while 0, 9 or a null model leave move_path_ empty,
    // and KzHavePath then fails.
    if (path >= 1 && path <= static_cast<int64_t>(MovePath().size()))
        move_path_ = MovePath()[static_cast<size_t>(path - 1)];
}

static KzModuleRegistrar registrar("legacy.AI.KzAIConfig", [] { return std::any{}; });
