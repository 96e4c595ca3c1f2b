#include "src/legacy/Common/KzResourcePath.hpp"

#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/ModuleRegistry.hpp"

namespace KzResourcePath {

// Built once at static initialization from RESOURCE_PATH; the prefix that Configure::load may take
// from the host record does not reach it.
const std::string FRAME_PATH = std::string(RESOURCE_PATH) + "frameui/frameui.png";

}  // namespace KzResourcePath

static KzModuleRegistrar registrar("legacy.Common.KzResourcePath", [] { return std::any{}; });
