/*
 * Builds sprite frames from a texture, a rectangle and trim data; the whole-texture variant goes
 * through the same create call.
 */
#include "platform/engine/cache/SpriteFrame.hpp"

namespace engine {

std::shared_ptr<SpriteFrame> SpriteFrame::create(std::shared_ptr<Texture> texture, const Rect& rect, bool rotated,
                                                 const Vec2& offset, const Size& originalSize) {
    auto f = std::make_shared<SpriteFrame>();
    f->texture_ = std::move(texture);
    f->rect_ = rect;
    f->rotated_ = rotated;
    f->offset_ = offset;
    // A source size without two positive sides counts as not given: 0x0 with a 32x48 rect becomes
    // 32x48.
    f->originalSize_ = (originalSize.width > 0 && originalSize.height > 0) ? originalSize : rect.size;
    return f;
}

std::shared_ptr<SpriteFrame> SpriteFrame::createWithTexture(std::shared_ptr<Texture> texture) {
    if (!texture) return nullptr;
    Rect r(0, 0, texture->getPixelsWide(), texture->getPixelsHigh());
    return create(std::move(texture), r);
}

}  // namespace engine
