#pragma once
// One AI's parameters: the unit's propAi level (reaction times, alert distance, movement
// rates), its propAiAttackRate profile (attack / random-move alternation), its behaviour
// columns of propPartnerData and the fixed path its model was placed with. Immutable.
#include <cstdint>
#include <optional>
#include <vector>

#include "src/legacy/Data/prop_ai_attack_rate.hpp"

class KzAttackerModel;

// One element of a fixed path: a point (x1, z1), or, as the last element, the area whose
// corners are (x1, z1) and (x2, z2).
struct KzAIPathElement {
    double x1 = 0, z1 = 0, x2 = 0, z2 = 0;
};

class KzAIConfig {
public:
    using PriorList = std::vector<int>;

    // Eight fixed paths (index 0 is path 1): three points and a final area each.
    static const std::vector<std::vector<KzAIPathElement>>& MovePath();
    // The two priority lists of the normal tree's root (index 0 is list 1).
    static const std::vector<PriorList>& PriorStateList();

    // `ai_id`, when given, takes the place of the unit's AiId. The unit must have rows in
    // propMonPartner and propPartnerData (asserted).
    KzAIConfig(int64_t unit_id, const KzAttackerModel* model, std::optional<int64_t> ai_id = std::nullopt);

    int64_t get_underattack_time() const { return underattack_time_; }
    int64_t get_pre_attack_time() const { return pre_attack_time_; }
    int64_t get_post_attack_time() const { return post_attack_time_; }
    double get_alert_distance() const { return alert_distance_; }
    int64_t get_broadwise_rate() const { return broadwise_rate_; }
    int64_t get_round_back_rate() const { return round_back_rate_; }
    const KzAIChangeRate& get_change_rate_after_attack() const { return change_rate_after_attack_; }
    const KzAIChangeRate& get_change_rate_after_random_move() const { return change_rate_after_random_move_; }
    const std::vector<PriorList>& get_prior_state_list() const { return *prior_state_list_; }
    const PriorList& get_init_prior() const { return *init_prior_; }
    int get_select_target_type() const { return select_target_type_; }
    int get_can_use_skill() const { return can_use_skill_; }
    int get_can_move() const { return can_move_; }
    int get_can_oblique_attack() const { return can_oblique_attack_; }
    const std::vector<KzAIPathElement>& get_move_path() const { return move_path_; }

    int64_t underattack_time_ = 0;
    int64_t pre_attack_time_ = 0;
    int64_t post_attack_time_ = 0;
    double alert_distance_ = 0;
    int64_t broadwise_rate_ = 0;
    int64_t round_back_rate_ = 0;
    KzAIChangeRate change_rate_after_attack_;
    KzAIChangeRate change_rate_after_random_move_;
    const std::vector<PriorList>* prior_state_list_;
    const PriorList* init_prior_;
    int select_target_type_ = 0;
    int can_use_skill_ = 0;
    int can_move_ = 0;
    int can_oblique_attack_ = 0;
    std::vector<KzAIPathElement> move_path_;
};
