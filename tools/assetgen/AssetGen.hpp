#pragma once
// Placeholder art so every screen can show before real pictures exist: a sheet is a grid of
// square cells, one per frame name, each a distinct flat colour with a dark border, written
// as <folder>/<name>.png plus <folder>/<name>.plist (format 2, textureFileName <name>.png).
#include <string>
#include <vector>

namespace assetgen {

// false (and *error) when a file cannot be written or a name is unusable.
bool writeSheet(const std::string& folder, const std::string& name, const std::vector<std::string>& frames,
                int cell, std::string* error = nullptr);
bool writePicture(const std::string& path, int width, int height, std::string* error = nullptr);

}  // namespace assetgen
