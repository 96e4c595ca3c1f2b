/*
 * Registers the module name with an empty value; the constants need none.
 */
#include "src/legacy/Battle/KzBattleRoleState.hpp"

#include "src/legacy/ModuleRegistry.hpp"

static KzModuleRegistrar registrar("legacy.Battle.KzBattleRoleState", [] { return std::any{}; });
