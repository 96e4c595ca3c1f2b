#pragma once
// The sprite sheets loaded before the game layer's modules: {picture, frame file}, both
// relative to "res/images/"; and the pictures the login screen draws on its first frame,
// decoded ahead while the launcher waits for its version check.
#include <string>
#include <vector>

struct LaunchAsset {
    std::string picture;
    std::string frames;
};

namespace LaunchAssets {
const std::vector<LaunchAsset>& list();
// Relative to "res/images/", the smallest first.
const std::vector<std::string>& firstScreenPictures();
}  // namespace LaunchAssets
