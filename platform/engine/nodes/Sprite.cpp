/*
 * Builds sprites from files, frames, frame names or textures, and picks the shader program that
 * fits the grey flag and the alpha mask. The factories that find a picture end in
 * createWithSpriteFrame, which hands the frame to the virtual setter. A file that fails to load
 * gives a placeholder sprite, while an unknown frame name gives nullptr.
 */
#include "platform/engine/nodes/Sprite.hpp"

#include "platform/engine/base/Log.hpp"
#include "platform/engine/cache/SpriteFrameCache.hpp"
#include "platform/engine/shader/ShaderCache.hpp"
#include "platform/engine/texture/TextureCache.hpp"

namespace engine {

Sprite::Sprite() {
    setAnchorPoint(Vec2(0.5, 0.5));
    // Written directly to the field: a virtual call in a constructor would not reach a derived
    // class's override.
    program_ = ShaderCache::instance().getGLProgram(ShaderCache::kDefault);
}

std::shared_ptr<Sprite> Sprite::create() {
    return std::make_shared<Sprite>();
}

std::shared_ptr<Sprite> Sprite::create(const std::string& file) {
    auto tex = TextureCache::instance().addImage(file);
    if (!tex) {
        // The texture cache has reported the missing picture: one line for it.
        auto s = create();
        s->setMissingPicture(file);
        return s;
    }
    return createWithSpriteFrame(SpriteFrame::createWithTexture(tex));
}

std::shared_ptr<Sprite> Sprite::createWithSpriteFrame(std::shared_ptr<SpriteFrame> frame) {
    if (!frame) return nullptr;
    auto s = create();
    s->setSpriteFrame(std::move(frame));
    return s;
}

std::shared_ptr<Sprite> Sprite::createWithSpriteFrameName(const std::string& name) {
    auto frame = SpriteFrameCache::instance().getSpriteFrameByName(name);
    if (!frame) {
        log("[ERR] [Sprite] no sprite frame \"" + name + "\"");
        return nullptr;
    }
    return createWithSpriteFrame(frame);
}

std::shared_ptr<Sprite> Sprite::createWithTexture(std::shared_ptr<Texture> texture, const Rect& rect,
                                                  bool rotated) {
    if (!texture) return nullptr;
    return createWithSpriteFrame(SpriteFrame::create(std::move(texture), rect, rotated));
}

void Sprite::setSpriteFrame(std::shared_ptr<SpriteFrame> frame) {
    // Null is ignored, so a sprite cannot lose its frame through this setter.
    if (!frame) return;
    frame_ = std::move(frame);
    // Having a frame ends the placeholder state.
    missing_.clear();
    setContentSize(frame_->getOriginalSize());
}

bool Sprite::setSpriteFrame(const std::string& name) {
    auto frame = SpriteFrameCache::instance().getSpriteFrameByName(name);
    if (!frame) {
        // Logged only while there is no frame; a sprite that has one keeps showing it, and
        // setMissingPicture then records no name.
        if (!frame_) log("[ERR] [Sprite] no sprite frame \"" + name + "\": placeholder");
        setMissingPicture(name);
        return false;
    }
    // Calls the virtual overload, so a derived class's own handling of a new frame also applies to
    // lookups by name.
    setSpriteFrame(frame);
    return true;
}

// Chooses the program from both flags together, so clearing the mask on a grey sprite goes back to
// "gray". It replaces any program set by hand through setGLProgram.
void Sprite::applyProgram() {
    const char* name = ShaderCache::kDefault;
    if (mask_)
        name = gray_ ? "maskGray" : "mask";
    else if (gray_)
        name = "gray";
    auto& cache = ShaderCache::instance();
    auto program = cache.getGLProgram(name);
    // A look that is not filed falls back to the default program; gray_ and mask_ stay set, so the
    // next call tries again.
    if (!program) program = cache.getGLProgram(ShaderCache::kDefault);
    if (mask_ && program) program->setUniform("u_alpha_texture", mask_);
    // Through the virtual setter, so kinds that draw through a child picture follow.
    setGLProgram(std::move(program));
}

void Sprite::setGray(bool gray) {
    gray_ = gray;
    applyProgram();
}

void Sprite::setAlphaMask(std::shared_ptr<Texture> mask) {
    mask_ = std::move(mask);
    applyProgram();
}

}  // namespace engine
