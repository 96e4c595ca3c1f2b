#pragma once
// Writing painted pictures: a sprite sheet (the frames packed in rows into one PNG, plus its
// property-list frame file in format 2, textureFileName beside it) or a single picture.
#include <string>
#include <vector>

#include "tools/assetgen/Picture.hpp"

namespace assetgen {

// `plistPath` is the frame file's path; the picture is the same path ending in ".png".
// `copies`: more paths the packed picture is written to (a ".jpg" is a JPEG).
// false (and *error) when a file cannot be written or nothing is to be written.
bool writeSheetFile(const std::string& plistPath, const std::vector<Picture>& frames, std::string* error,
                    const std::vector<std::string>& copies = {});
// A canvas as a PNG, or a JPEG for a path ending in ".jpg"; its folder is made.
bool saveCanvas(const Canvas& canvas, const std::string& path, std::string* error);
// A PNG, or a JPEG for a path ending in ".jpg".
bool writePictureFile(const std::string& path, const Picture& picture, std::string* error);

}  // namespace assetgen
