#pragma once
// The record handed to the next battle scene. Rules are named by their class
// ("KzBattleRuleForAssist", "KzBattleRuleForTeam"); the battle field makes them.
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

struct KzBattleBundle {
    static constexpr const char* RULE_FOR_ASSIST = "KzBattleRuleForAssist";
    static constexpr const char* RULE_FOR_TEAM = "KzBattleRuleForTeam";

    std::optional<int> job;
    std::optional<std::vector<std::string>> rules;
    // Further keys of other callers (world PvP: dpid, battle_id, battle_type, name).
    nlohmann::json extra = nlohmann::json::object();
};
