#pragma once
// A picture node: one sprite frame (a rectangle of a texture). Its content size is the
// frame's untrimmed size. The grey look and the alpha mask are the shader programs
// "gray", "mask" and "maskGray" (filed by the framework); without them filed the sprite
// keeps its program and only records the wish.
#include <memory>
#include <string>

#include "platform/engine/cache/SpriteFrame.hpp"
#include "platform/engine/core/Node.hpp"

namespace engine {

class Sprite : public Node {
public:
    NodeKind kind() const override { return NodeKind::Sprite; }
    static std::shared_ptr<Sprite> create();
    // A picture that cannot be loaded gives a placeholder sprite (no frame, content size 0,
    // getMissingPicture() == file) that a renderer draws as an outlined box with the name,
    // so a missing file shows on screen instead of silently vanishing.
    static std::shared_ptr<Sprite> create(const std::string& file);
    static std::shared_ptr<Sprite> createWithSpriteFrame(std::shared_ptr<SpriteFrame> frame);
    // nullptr when the frame cache has no frame of that name.
    static std::shared_ptr<Sprite> createWithSpriteFrameName(const std::string& name);
    static std::shared_ptr<Sprite> createWithTexture(std::shared_ptr<Texture> texture, const Rect& rect,
                                                     bool rotated = false);
    Sprite();

    virtual void setSpriteFrame(std::shared_ptr<SpriteFrame> frame);
    // false (frame unchanged) when the frame cache lacks the name; a sprite that has no
    // frame yet then becomes a placeholder of that name.
    bool setSpriteFrame(const std::string& name);
    // The name of the picture or frame this sprite stands in for; "" once it has a frame.
    const std::string& getMissingPicture() const { return missing_; }
    bool isPlaceholder() const { return !frame_ && !missing_.empty(); }
    void setMissingPicture(const std::string& name) {
        if (frame_)
            missing_.clear();
        else if (missing_ != name)
            missing_ = name;
    }
    const std::shared_ptr<SpriteFrame>& getSpriteFrame() const { return frame_; }
    std::shared_ptr<Texture> getTexture() const { return frame_ ? frame_->getTexture() : nullptr; }
    Rect getTextureRect() const { return frame_ ? frame_->getRect() : Rect(); }
    bool isTextureRectRotated() const { return frame_ && frame_->isRotated(); }

    void setFlippedX(bool flipped) { flippedX_ = flipped; }
    void setFlippedY(bool flipped) { flippedY_ = flipped; }
    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }

    void setGray(bool gray);
    bool isGray() const { return gray_; }
    // The red channel of `mask` becomes the picture's alpha (nullptr: no mask).
    void setAlphaMask(std::shared_ptr<Texture> mask);
    const std::shared_ptr<Texture>& getAlphaMask() const { return mask_; }

protected:
    void applyProgram();
    std::shared_ptr<SpriteFrame> frame_;
    bool flippedX_ = false;
    bool flippedY_ = false;
    bool gray_ = false;
    std::shared_ptr<Texture> mask_;
    std::string missing_;
};

}  // namespace engine
