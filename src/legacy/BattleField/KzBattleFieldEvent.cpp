// The definitions are compile-time; loading the module only marks it loaded in the order.
#include "src/legacy/BattleField/KzBattleFieldEvent.hpp"

#include "src/legacy/ModuleRegistry.hpp"

static KzModuleRegistrar registrar("legacy.BattleField.KzBattleFieldEvent", [] { return std::any{}; });
