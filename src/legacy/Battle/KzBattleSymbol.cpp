/*
 * Registers the module name with an empty value; the constants live in the header.
 */
#include "src/legacy/Battle/KzBattleSymbol.hpp"

#include "src/legacy/ModuleRegistry.hpp"

static KzModuleRegistrar registrar("legacy.Battle.KzBattleSymbol", [] { return std::any{}; });
