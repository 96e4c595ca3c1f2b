/*
 * Registers the costume model's module name with an empty value.
 */
#include "src/legacy/Dress/KzDressModel.hpp"

#include "src/legacy/ModuleRegistry.hpp"

static KzModuleRegistrar registrar("legacy.Dress.KzDressModel", [] { return std::any{}; });
