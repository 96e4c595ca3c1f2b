/*
 * Only registers the module name; the constants live in the header.
 */
#include "src/legacy/Guild/define_guild.hpp"

#include "src/legacy/ModuleRegistry.hpp"

static KzModuleRegistrar registrar("legacy.Guild.define_guild", [] { return std::any{}; });
