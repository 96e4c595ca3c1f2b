/*
 * Only registers the module's name, with an empty value.
 */
#include "src/legacy/Hook/KzHookModel.hpp"

#include "src/legacy/ModuleRegistry.hpp"

static KzModuleRegistrar registrar("legacy.Hook.KzHookModel", [] { return std::any{}; });
