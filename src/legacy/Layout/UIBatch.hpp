#pragma once
// A container whose engine node is a sprite batch of the texture file `path` with room for
// `capacity` sprites (both required). Its children must be sprites of that texture.
#include "src/legacy/Layout/UILayer.hpp"

class UIBatch : public UILayer {
public:
    // UILayoutError when a key is missing or the texture cannot be loaded.
    explicit UIBatch(UIRecord data);

    std::string path_;
    int capacity_ = 0;
};
