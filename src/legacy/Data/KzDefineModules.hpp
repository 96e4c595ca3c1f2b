#pragma once
// The id-constant modules whose content is a plain list of whole-number constants. Each is
// registered with the module registry under its name ("legacy.Data.define_item"); loading
// it defines its constants in KzIdConst, and its kept result is the module's constants.
// (define_stove also holds lists and has its own module; define_battle holds reals.)
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace KzDefineModules {

using Constants = std::map<std::string, int64_t>;

// define_ik, define_monster, define_mon_partner, define_item, define_quest, define_store,
// define_open, define_destiny, define_npc.
const std::vector<std::string>& names();
// The constants of one of those modules, loading it on first use.
const Constants& require(const std::string& name);

}  // namespace KzDefineModules
