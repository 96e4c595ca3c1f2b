// The constants are compile-time; loading the module only marks it loaded in the order.
#include "src/legacy/GlobalDefine.hpp"

#include "src/legacy/ModuleRegistry.hpp"

static KzModuleRegistrar registrar("legacy.GlobalDefine", [] { return std::any{}; });
