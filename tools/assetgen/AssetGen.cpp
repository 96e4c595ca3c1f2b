/*
 * Turns simple requests into Picture records of kind Panel and passes them to the sheet and
 * picture writers, whose result it returns. A sheet request is checked first, so a refused one
 * writes nothing.
 */
#include "tools/assetgen/AssetGen.hpp"

#include "tools/assetgen/Sheets.hpp"

namespace assetgen {

bool writeSheet(const std::string& folder, const std::string& name, const std::vector<std::string>& frames,
                int cell, std::string* error) {
    if (frames.empty() || cell < 4 || cell > 512) {
        if (error) *error = "need frames and a cell of 4..512";
        return false;
    }
    // A slash would move the output to another folder, and an empty name would leave a file called
    // just ".plist".
    if (name.empty() || name.find('/') != std::string::npos) {
        if (error) *error = "bad sheet name";
        return false;
    }
    std::vector<Picture> pictures;
    for (const auto& frame : frames) {
        Picture p;
        p.name = frame, p.kind = Kind::Panel, p.width = p.height = cell;
        pictures.push_back(p);
    }
    return writeSheetFile(folder + "/" + name + ".plist", pictures, error);
}

bool writePicture(const std::string& path, int width, int height, std::string* error) {
    Picture p;
    p.name = "picture", p.kind = Kind::Panel, p.width = width, p.height = height;
    return writePictureFile(path, p, error);
}

}  // namespace assetgen
