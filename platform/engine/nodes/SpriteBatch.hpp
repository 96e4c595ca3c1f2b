#pragma once
// A container that draws its sprites from one texture in one batch. The texture is only a
// hint to the renderer: children from other textures still draw, one by one.
#include "platform/engine/core/Node.hpp"
#include "platform/engine/texture/Texture.hpp"

namespace engine {

class SpriteBatch : public Node {
public:
    // nullptr when the picture cannot be loaded.
    static std::shared_ptr<SpriteBatch> create(const std::string& file, int capacity = 29);
    static std::shared_ptr<SpriteBatch> createWithTexture(std::shared_ptr<Texture> texture, int capacity = 29);
    const std::shared_ptr<Texture>& getTexture() const { return texture_; }
    int getCapacity() const { return capacity_; }

private:
    std::shared_ptr<Texture> texture_;
    int capacity_ = 29;
};

}  // namespace engine
