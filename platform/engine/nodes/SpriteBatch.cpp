/*
 * Creates a container node that remembers one texture and a capacity, and gives nullptr when there
 * is no texture.
 */
#include "platform/engine/nodes/SpriteBatch.hpp"

#include "platform/engine/texture/TextureCache.hpp"

namespace engine {

std::shared_ptr<SpriteBatch> SpriteBatch::create(const std::string& file, int capacity) {
    return createWithTexture(TextureCache::instance().addImage(file), capacity);
}

std::shared_ptr<SpriteBatch> SpriteBatch::createWithTexture(std::shared_ptr<Texture> texture,
                                                                   int capacity) {
    if (!texture) return nullptr;
    auto b = std::make_shared<SpriteBatch>();
    b->texture_ = std::move(texture);
    // Zero or a negative capacity is replaced by the value that is also the default argument.
    b->capacity_ = capacity > 0 ? capacity : 29;
    return b;
}

}  // namespace engine
