// The definitions are compile-time; loading the module only marks it loaded in the order.
#include "src/legacy/BattleField/KzBattleFieldState.hpp"

#include "src/legacy/ModuleRegistry.hpp"

static KzModuleRegistrar registrar("legacy.BattleField.KzBattleFieldState", [] { return std::any{}; });
