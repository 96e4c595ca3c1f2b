/*
 * Wraps an engine sprite batch made either from a picture file or from a texture that is already
 * cached. Without a file, or with another kind, core_ is not set here.
 */
#include "src/legacy/Misc/KzSpriteBatchNode.hpp"

#include "platform/engine/nodes/SpriteBatch.hpp"
#include "platform/engine/texture/TextureCache.hpp"
#include "src/legacy/ModuleRegistry.hpp"

KzTextureBatchNode::KzTextureBatchNode(const std::string& kind, const std::optional<std::string>& file,
                                       int capacity) {
    name_ = "KzSpriteBatchNode";
    if (!file) return;
    if (kind == "file") {
        core_ = engine::SpriteBatch::create(*file, capacity);
    } else if (kind == "texture") {
        // This only looks the key up and loads nothing, so the texture must be cached beforehand.
        if (auto texture = engine::TextureCache::instance().getTextureForKey(*file))
            core_ = engine::SpriteBatch::createWithTexture(texture, capacity);
    }
}

std::shared_ptr<engine::Texture> KzTextureBatchNode::get_texture() const {
    // The cast gives nullptr for an empty core_ too.
    auto* batch = dynamic_cast<engine::SpriteBatch*>(core_.get());
    return batch ? batch->getTexture() : nullptr;
}

static KzModuleRegistrar registrar("legacy.Misc.KzSpriteBatchNode", [] { return std::any{}; });
