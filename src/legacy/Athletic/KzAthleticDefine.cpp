/*
 * Builds the arena background's path from the resource folder once, on the first call; later calls
 * return the same string by reference.
 */
#include "src/legacy/Athletic/KzAthleticDefine.hpp"

#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/ModuleRegistry.hpp"

namespace KzAthleticDefine {

const std::string& ATHLETIC_BACKGROUND_PATH() {
    static const std::string path = std::string(RESOURCE_PATH) + "athletic/athletic.png";
    return path;
}

}  // namespace KzAthleticDefine

static KzModuleRegistrar registrar("legacy.Athletic.KzAthleticDefine", [] { return std::any{}; });
