/*
 * Registers the module name with an empty value; the constants need none.
 */
#include "src/legacy/Battle/KzBattleRoleType.hpp"

#include "src/legacy/ModuleRegistry.hpp"

static KzModuleRegistrar registrar("legacy.Battle.KzBattleRoleType", [] { return std::any{}; });
