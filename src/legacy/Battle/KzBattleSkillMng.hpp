#pragma once
// The factory of every skill of a fighter. The class of a (model id, symbol) pair comes
// from the skill-class registry (KzSkillClassRegistry): a plain KzBattleSkill unless the
// model data registered another class. Every skill made is held by the manager until free.
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "src/legacy/Battle/KzBattleAnimationSet.hpp"

class KzBattleRole;
class KzBattleSkill;

namespace KzBattleSkillMng {

using SkillMap = std::map<int, std::shared_ptr<KzBattleSkill>>;

// (`register` is a C++ keyword, hence the suffix.) `skill_class` is a class name of the
// registry (KzSkillClassRegistry::PLAIN_SKILL or REPEAT_SKILL).
void register_class(int kind, int symbol, const std::string& skill_class);
void unregister_class(int kind, int symbol);

// One skill per symbol that `animates` has a clip for, in list order; `skill_class`, when
// given, overrides the registry for every symbol. A symbol without a clip is logged and
// skipped.
SkillMap create(KzBattleRole* owner, const std::vector<int>& symbols, const KzBattleAnimationSet& animates,
                const std::optional<std::string>& skill_class = std::nullopt);

// Gives up the manager's hold on every skill of the maps it still holds.
void free(std::initializer_list<const SkillMap*> maps);
bool is_held(const KzBattleSkill* skill);
size_t held_count();

}  // namespace KzBattleSkillMng
