#include "src/legacy/Network/KzNetMsg.hpp"

#include "src/legacy/ModuleRegistry.hpp"

// The table is constant data: loading the module defines nothing further.
static KzModuleRegistrar registrar("legacy.Network.KzNetMsg", [] { return std::any{}; });
