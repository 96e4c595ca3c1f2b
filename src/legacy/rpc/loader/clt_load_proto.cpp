// The remote-call loader of the load order. The connection carries no remote calls: nothing
// asks for call descriptions, so the module loads and registers none.
#include "src/legacy/ModuleRegistry.hpp"

static KzModuleRegistrar registrar("legacy.rpc.loader.clt_load_proto", [] { return std::any{}; });
