#pragma once
// The creators of the battle screen's classes: the battle map, the timer, the three state
// panels, the gamepad's wheel and buttons and the drama bar background. The layout records
// name them; the module registers, for every class the data lists in
// layout_custom_classes, the creator built from the C++ class of that name.
#include <string>
#include <vector>

namespace KzBattleLayout {

// The class names this module has a creator for.
std::vector<std::string> class_names();
// Registers the creators of the listed classes; a listed class without one is an "[ERR]".
void register_creators();

}  // namespace KzBattleLayout
