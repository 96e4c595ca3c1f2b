#pragma once
// Files a blank sprite frame of the given size under the name, so hit boxes and trigger areas
// built from content sizes are real without any sheet on disk.
#include <string>
#include <vector>

#include "platform/engine/cache/SpriteFrameCache.hpp"
#include "platform/engine/texture/Texture.hpp"

inline void blank_frame(const std::string& name, int w, int h) {
    auto tex = engine::Texture::createWithPixels(
        w, h, std::vector<uint8_t>(static_cast<size_t>(w * h * 4), 255), "blank_" + name);
    engine::SpriteFrameCache::instance().addSpriteFrame(engine::SpriteFrame::createWithTexture(tex), name);
}
