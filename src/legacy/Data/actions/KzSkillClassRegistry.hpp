#pragma once
// Which skill class builds the clip of a (model id, symbol) pair. The repeating-skill
// registry, module "legacy.Data.action_skill_class" ("legacy/Data/action_skill_class.json",
// 46 pairs), registers "KzBattleRepeatSkill" for the second-part clips built as repeating
// skills; every other pair answers "KzBattleSkill". The battle engine's skill factory
// consults class_for() when it builds a fighter's skills. Registrations last for the run.
#include <map>
#include <string>

namespace KzSkillClassRegistry {

inline constexpr const char* PLAIN_SKILL = "KzBattleSkill";
inline constexpr const char* REPEAT_SKILL = "KzBattleRepeatSkill";

// Records the class for the pair, replacing an earlier one.
void register_class(int kind, int symbol, const std::string& skill_class);
void unregister_class(int kind, int symbol);
// The registered class, else PLAIN_SKILL.
const std::string& class_for(int kind, int symbol);
// Every registration: model id -> symbol -> class.
const std::map<int, std::map<int, std::string>>& registrations();
void clear();

// Reads and validates the registry file, then registers every pair; throws KzDataError
// (and registers nothing) when a field is missing or mistyped. Answers the pair count.
int load();

}  // namespace KzSkillClassRegistry
