// The event names are compile-time; loading the module only marks it loaded in the order.
#include "src/legacy/Battle/KzBattleEvent.hpp"

#include "src/legacy/ModuleRegistry.hpp"

static KzModuleRegistrar registrar("legacy.Battle.KzBattleEvent", [] { return std::any{}; });
