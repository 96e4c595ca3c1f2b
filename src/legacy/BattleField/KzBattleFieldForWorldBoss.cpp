/*
 * Registers the module's name with a builder that yields nothing.
 */
#include "src/legacy/BattleField/KzBattleFieldForWorldBoss.hpp"

#include <any>

#include "src/legacy/ModuleRegistry.hpp"

static KzModuleRegistrar registrar(KzBattleFieldForWorldBoss::MODULE, [] { return std::any{}; });
