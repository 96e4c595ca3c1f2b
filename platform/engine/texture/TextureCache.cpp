#include "platform/engine/texture/TextureCache.hpp"

#include "platform/engine/base/FileUtils.hpp"
#include "platform/engine/base/FramePollers.hpp"
#include "platform/engine/base/Log.hpp"

namespace engine {

TextureCache& TextureCache::instance() {
    static TextureCache cache;
    return cache;
}

std::string TextureCache::keyFor(const std::string& path) const {
    std::string full = FileUtils::instance().findFile(path);
    return full.empty() ? path : full;
}

std::shared_ptr<Texture> TextureCache::addImage(const std::string& path) {
    return load(path, false);
}

std::shared_ptr<Texture> TextureCache::addImageOnFirstUse(const std::string& path) {
    return load(path, true);
}

std::shared_ptr<Texture> TextureCache::load(const std::string& path, bool onFirstUse) {
    if (path.empty()) return nullptr;
    auto it = textures_.find(path);
    if (it != textures_.end()) return it->second;
    std::string key = keyFor(path);
    it = textures_.find(key);
    if (it != textures_.end()) return it->second;

    auto bytes = FileUtils::instance().readBytes(path);
    if (!bytes) {
        log("[ERR] [TextureCache] picture not found: \"" + path + "\"");
        return nullptr;
    }
    std::string error;
    auto tex = onFirstUse ? Texture::createOnFirstUse(std::move(*bytes), key, &error)
                          : Texture::createWithFileData(std::move(*bytes), key, &error);
    if (!tex) {
        log("[ERR] [TextureCache] \"" + path + "\": " + error);
        return nullptr;
    }
    textures_[key] = tex;
    return tex;
}

void TextureCache::addImageAsync(const std::string& path, Callback callback) {
    queue_.push_back({path, std::move(callback)});
    if (pollerId_ == 0) pollerId_ = FramePollers::instance().add([this] { pollOne(); });
}

void TextureCache::pollOne() {
    if (queue_.empty()) return;
    Pending next = std::move(queue_.front());
    queue_.pop_front();
    auto tex = addImage(next.path);
    if (next.callback) next.callback(tex);
}

void TextureCache::addTexture(const std::string& key, std::shared_ptr<Texture> texture) {
    if (texture) textures_[key] = std::move(texture);
}

std::shared_ptr<Texture> TextureCache::getTextureForKey(const std::string& path) const {
    auto it = textures_.find(path);
    if (it != textures_.end()) return it->second;
    it = textures_.find(keyFor(path));
    return it == textures_.end() ? nullptr : it->second;
}

void TextureCache::removeTexture(const std::shared_ptr<Texture>& texture) {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second == texture)
            it = textures_.erase(it);
        else
            ++it;
    }
}

void TextureCache::removeTextureForKey(const std::string& path) {
    if (textures_.erase(path) == 0) textures_.erase(keyFor(path));
}

void TextureCache::removeAllTextures() { textures_.clear(); }

bool TextureCache::releaseGLTexture(const std::string& path) {
    auto tex = getTextureForKey(path);
    if (!tex) return false;
    tex->releaseGLTexture();
    return true;
}

bool TextureCache::reloadTexture(const std::string& path) {
    auto tex = getTextureForKey(path);
    if (!tex) return false;
    tex->reloadGLTexture();
    return true;
}

void TextureCache::reset() {
    textures_.clear();
    queue_.clear();
}

}  // namespace engine
