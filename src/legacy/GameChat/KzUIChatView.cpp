/*
 * Only registers the module's place in the load order; it builds nothing.
 */
#include "src/legacy/GameChat/KzUIChatView.hpp"

#include <any>

#include "src/legacy/ModuleRegistry.hpp"

static KzModuleRegistrar registrar(KzUIChatView::MODULE, [] { return std::any{}; });
