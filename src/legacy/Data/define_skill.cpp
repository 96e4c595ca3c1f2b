// The skill symbols (module define_skill), as the skill table's keys and the fighters' action
// symbols use them: the jump attack (it has no skill-table row), the three normal attacks and
// the four special skills.
#include "src/legacy/Data/KzDefineModule.hpp"

namespace {

const KzDefineModuleRegistrar define_reg("define_skill");

}  // namespace
