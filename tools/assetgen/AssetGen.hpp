#pragma once
// Placeholder art for tests: a sheet of square cells, one per frame name, written as
// <folder>/<name>.png plus <folder>/<name>.plist (format 2, textureFileName <name>.png), and
// plain pictures. The build's art for every name the data uses comes from `assetgen all`
// (Inventory.hpp, Sheets.hpp).
#include <string>
#include <vector>

namespace assetgen {

// false (and *error) when a file cannot be written or a name is unusable.
bool writeSheet(const std::string& folder, const std::string& name, const std::vector<std::string>& frames,
                int cell, std::string* error = nullptr);
bool writePicture(const std::string& path, int width, int height, std::string* error = nullptr);

}  // namespace assetgen
