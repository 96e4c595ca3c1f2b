// assetgen all <source-root> <output-root>   every picture, font and sound the data names (see Inventory.hpp)
// assetgen sheet <folder> <name> <cell> <frame>...   |   assetgen picture <path> <width> <height>
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/assetgen/AssetGen.hpp"
#include "tools/assetgen/Fonts.hpp"
#include "tools/assetgen/Inventory.hpp"
#include "tools/assetgen/Sheets.hpp"

namespace {

// Writes everything, then the manifest (one line per frame or picture: kind, file, name) last,
// so a build that stopped half-way is redone.
int generateAll(const std::string& source, const std::string& output) {
    namespace fs = std::filesystem;
    // The three-step order matters: an exception from collect ends the run with status 1 before a
    // writer has been called.
    assetgen::Inventory inv;
    try {
        inv = assetgen::collect(source);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "assetgen: %s\n", e.what());
        return 1;
    }
    std::string error, manifest;
    for (const auto& [sheet, frames] : inv.sheets) {
        std::vector<std::string> copies;
        // The copies are given relative to the output root like the sheet itself, so they get the
        // same prefix and go to the writer together with it.
        if (auto it = inv.sheetCopies.find(sheet); it != inv.sheetCopies.end())
            for (const auto& copy : it->second) copies.push_back((fs::path(output) / copy).string());
        if (!assetgen::writeSheetFile((fs::path(output) / sheet).string(), frames, &error, copies)) {
            std::fprintf(stderr, "assetgen: %s\n", error.c_str());
            return 1;
        }
        // A manifest line has three fields, and a sheet gives one line per frame. Pictures, sounds
        // and fonts have no frame name and put "-" in the third field.
        for (const auto& f : frames)
            manifest += std::string(assetgen::kindName(f.kind)) + " " + sheet + " " + f.name + "\n";
    }
    for (const auto& [path, picture] : inv.pictures) {
        if (!assetgen::writePictureFile((fs::path(output) / path).string(), picture, &error)) {
            std::fprintf(stderr, "assetgen: %s\n", error.c_str());
            return 1;
        }
        manifest += std::string(assetgen::kindName(picture.kind)) + " " + path + " -\n";
    }
    for (const auto& [path, kind] : inv.sounds) {
        if (!assetgen::writeSoundFile((fs::path(output) / path).string(), path, kind, &error)) {
            std::fprintf(stderr, "assetgen: %s\n", error.c_str());
            return 1;
        }
        // The prefix keeps sound kinds apart from picture kinds in the manifest's first field.
        manifest += std::string("sound-") + assetgen::soundKindName(kind) + " " + path + " -\n";
    }
    for (const auto& [path, characters] : inv.fonts) {
        // Damage numbers: large enough to read over a fight.
        if (!assetgen::writeBitmapFont((fs::path(output) / path).string(), characters, 30, &error)) {
            std::fprintf(stderr, "assetgen: %s\n", error.c_str());
            return 1;
        }
        manifest += "font " + path + " -\n";
    }
    // Opened only after the writers have succeeded: an earlier return leaves the manifest of a
    // previous build as it was. Binary mode keeps the line ends as plain "\n" on Windows too.
    std::ofstream out(fs::path(output) / "assetgen-manifest.txt", std::ios::binary);
    out << manifest;
    std::printf("assetgen: %zu sheets (%zu frames), %zu pictures and %zu sounds in %s\n", inv.sheets.size(),
                inv.frameCount(), inv.pictures.size(), inv.sounds.size(), output.c_str());
    // A manifest that could not be opened gives status 1 here, although the summary line has been
    // printed by then.
    return out.good() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    // Without arguments the mode is empty, matches nothing below and ends in the usage text.
    std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "all" && argc == 4) return generateAll(argv[2], argv[3]);
    // More than five arguments means at least one frame: "sheet out hero 64 a b" has argc 7, and
    // the frames are a and b.
    if (mode == "sheet" && argc > 5) {
        std::vector<std::string> frames(argv + 5, argv + argc);
        if (assetgen::writeSheet(argv[2], argv[3], frames, std::atoi(argv[4]), &error)) return 0;
    } else if (mode == "picture" && argc == 5) {
        if (assetgen::writePicture(argv[2], std::atoi(argv[3]), std::atoi(argv[4]), &error)) return 0;
    } else {
        // A known mode with the wrong number of arguments lands here as well.
        error =
            "usage: assetgen all <source> <output> | assetgen sheet <folder> <name> <cell> <frame>... | "
            "assetgen picture <path> <w> <h>";
    }
    // Reached by a failed writer, which filled error itself, and by wrong usage.
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
}
