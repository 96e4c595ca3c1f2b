#pragma once
// The sprite sheets loaded before the game layer's modules: {picture, frame file}, both
// relative to "res/images/".
#include <string>
#include <vector>

struct LaunchAsset {
    std::string picture;
    std::string frames;
};

namespace LaunchAssets {
const std::vector<LaunchAsset>& list();
}  // namespace LaunchAssets
