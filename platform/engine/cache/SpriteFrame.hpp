#pragma once
// One picture of a sprite sheet. `rect` is where the (trimmed) picture lies in the texture,
// in pixels from the texture's top-left corner, with the picture's own (unrotated) width and
// height; when `rotated` the picture is stored turned 90 degrees clockwise, so it covers
// rect.size.height x rect.size.width texture pixels. `offset` moves the trimmed picture's
// centre from the centre of the untrimmed picture of `originalSize` (y up).
#include <memory>
#include <string>

#include "platform/engine/core/Geometry.hpp"
#include "platform/engine/texture/Texture.hpp"

namespace engine {

class SpriteFrame {
public:
    static std::shared_ptr<SpriteFrame> create(std::shared_ptr<Texture> texture, const Rect& rect,
                                               bool rotated = false, const Vec2& offset = {},
                                               const Size& originalSize = {});
    // The whole texture as one frame.
    static std::shared_ptr<SpriteFrame> createWithTexture(std::shared_ptr<Texture> texture);

    const std::shared_ptr<Texture>& getTexture() const { return texture_; }
    const Rect& getRect() const { return rect_; }
    bool isRotated() const { return rotated_; }
    const Vec2& getOffset() const { return offset_; }
    const Size& getOriginalSize() const { return originalSize_; }
    // The frame's name in its sheet ("" for frames made directly).
    const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }

private:
    std::shared_ptr<Texture> texture_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
    std::string name_;
};

}  // namespace engine
