/*
 * Registers the module name with an empty value; the lookup is inline in the header.
 */
#include "src/legacy/Battle/KzBattleSkillType.hpp"

#include "src/legacy/ModuleRegistry.hpp"

static KzModuleRegistrar registrar("legacy.Battle.KzBattleSkillType", [] { return std::any{}; });
