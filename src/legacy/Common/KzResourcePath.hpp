#pragma once
// Texture paths under the picture root RESOURCE_PATH ("res/images/").
#include <string>

namespace KzResourcePath {

// The texture of the common window sheet, for the windows' batch nodes.
extern const std::string FRAME_PATH;

}  // namespace KzResourcePath
