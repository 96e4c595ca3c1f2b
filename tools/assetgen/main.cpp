// assetgen sheet <folder> <name> <cell> <frame>...   |   assetgen picture <path> <width> <height>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/assetgen/AssetGen.hpp"

int main(int argc, char** argv) {
    std::string error;
    std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "sheet" && argc > 5) {
        std::vector<std::string> frames(argv + 5, argv + argc);
        if (assetgen::writeSheet(argv[2], argv[3], frames, std::atoi(argv[4]), &error)) return 0;
    } else if (mode == "picture" && argc == 5) {
        if (assetgen::writePicture(argv[2], std::atoi(argv[3]), std::atoi(argv[4]), &error)) return 0;
    } else {
        error = "usage: assetgen sheet <folder> <name> <cell> <frame>... | assetgen picture <path> <w> <h>";
    }
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
}
