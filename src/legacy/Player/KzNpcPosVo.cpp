// The definitions are compile-time; loading the module only marks it loaded in the order.
#include "src/legacy/Player/KzNpcPosVo.hpp"

#include "src/legacy/ModuleRegistry.hpp"

static KzModuleRegistrar registrar("legacy.Player.KzNpcPosVo", [] { return std::any{}; });
