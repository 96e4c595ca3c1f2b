// The definitions are compile-time; loading the module only marks it loaded in the order.
#include "src/legacy/BattleField/KzBattleFieldType.hpp"

#include "src/legacy/ModuleRegistry.hpp"

static KzModuleRegistrar registrar("legacy.BattleField.KzBattleFieldType", [] { return std::any{}; });
