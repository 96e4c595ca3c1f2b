#pragma once
// Every picture the shipped data names, with where it must live: read from the model files
// and the model sheet index (frames of every action), the scene sheet index and the scene
// records (backgrounds), the game layer's layout records (textures at their sizes), the
// resource-name tables, the common utilities' window backgrounds and the skill-icon table
// (shared window frames and icons, all in the sheet loaded at launch), the world map's city
// list (its own sheet), the resource list (single pictures), and the sheets, pictures and
// frames the game layer's code names as literals; and every sound file named in the data or
// the code. Paths are relative to the resource root
// ("res/images/...").
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tools/assetgen/Picture.hpp"
#include "tools/assetgen/Sounds.hpp"

namespace assetgen {

struct Inventory {
    // The sheet every shared frame goes into: loaded before the game layer starts. Once every
    // frame is listed, its frames are shared out into pages by the screens that draw them
    // (each page's picture is decoded when first drawn): the login screens keep this sheet,
    // the role screens, the battle and the town (with its windows) get a page of their own.
    static constexpr const char* COMMON_SHEET = "res/images/common/common.plist";
    static constexpr const char* ROLE_PAGE = "res/images/common/common_role.plist";
    static constexpr const char* BATTLE_PAGE = "res/images/common/common_battle.plist";
    static constexpr const char* TOWN_PAGE = "res/images/common/common_town.plist";

    std::map<std::string, std::vector<Picture>> sheets;  // frame file -> frames
    std::map<std::string, Picture> pictures;             // single picture file -> picture
    // Sheets whose picture is also written under another name (sheet -> picture files).
    std::map<std::string, std::vector<std::string>> sheetCopies;
    // Every sound the data modules and the game layer's code name ("res/audios/...") and its kind.
    std::map<std::string, SoundKind> sounds;
    // Every bitmap font the code and the layouts name (".fnt" path) and the characters its
    // labels draw (UTF-8).
    std::map<std::string, std::string> fonts;

    // Adds a frame to a sheet unless the sheet has that name already.
    void addFrame(const std::string& sheet, Picture picture);
    bool hasFrame(const std::string& sheet, const std::string& name) const;
    std::size_t frameCount() const;
};

// Reads the data below the source tree; throws std::runtime_error naming a file that
// cannot be read.
Inventory collect(const std::filesystem::path& sourceRoot);

}  // namespace assetgen
