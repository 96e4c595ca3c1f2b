/*
 * Loads pictures through one routine, load(), which looks in textures_, reads the file, takes a
 * matching decode out of ahead_ if there is one, and files the result. Asynchronous requests wait
 * in queue_ until a frame poller passes them one at a time to addImage. The maps and the queue
 * have no lock, so calls must stay on one thread; a decode worker shares only its byte buffer with
 * them.
 */
#include "platform/engine/texture/TextureCache.hpp"

#include <SDL_thread.h>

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
    // The path is tried as a key before it is resolved: this finds textures filed by addTexture
    // under names that are no files, and spares the file search when a full path is passed.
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
    std::shared_ptr<Texture> tex;
    // An invalid future means no usable decode ahead, so the picture is decoded from the bytes
    // just read. With a valid one, the immediate load blocks in get() until the worker is done.
    if (auto decoding = takeAhead(key, *bytes); decoding.valid()) {
        tex = onFirstUse ? Texture::createOnFirstUse(std::move(*bytes), key, std::move(decoding), &error)
                         : Texture::createWithDecoded(std::move(*bytes), decoding.get(), key, &error);
    } else {
        tex = onFirstUse ? Texture::createOnFirstUse(std::move(*bytes), key, &error)
                         : Texture::createWithFileData(std::move(*bytes), key, &error);
    }
    if (!tex) {
        log("[ERR] [TextureCache] \"" + path + "\": " + error);
        return nullptr;
    }
    // Only successes are filed: a failed load is read and tried again at the next request.
    textures_[key] = tex;
    return tex;
}

void TextureCache::decodeAhead(const std::string& path) {
    if (path.empty() || textures_.count(path)) return;
    const std::string key = keyFor(path);
    if (textures_.count(key)) return;
    auto read = FileUtils::instance().readBytes(path);
    if (!read) return;
    auto it = ahead_.find(key);
    if (it != ahead_.end() && *it->second.bytes == *read) return;
    if (it != ahead_.end()) ahead_.erase(it);  // waits for the stale decode
    auto bytes = std::make_shared<const std::vector<uint8_t>>(std::move(*read));
    // The worker owns a reference to the bytes and its result alone. A failed decode leaves its
    // error text in SDL's storage for this thread, which SDL frees at the end of its own
    // threads only: the worker frees it before it ends.
    auto decoding = std::async(std::launch::async, [bytes] {
        auto decoded = Texture::decode(*bytes);
        SDL_TLSCleanup();
        return decoded;
    });
    // emplace leaves an existing entry as it is, so a stale one must have been erased before this
    // point.
    ahead_.emplace(key, Ahead{std::move(bytes), std::move(decoding)});
}

std::future<Texture::Decoded> TextureCache::takeAhead(const std::string& key,
                                                      const std::vector<uint8_t>& bytes) {
    auto it = ahead_.find(key);
    if (it == ahead_.end()) return {};
    std::future<Texture::Decoded> decoding;
    // The whole contents are compared. On a match the future is moved out, so the erase below does
    // not wait; on a mismatch it is still in the entry, and destroying it blocks until the worker
    // ends.
    if (*it->second.bytes == bytes) decoding = std::move(it->second.decoding);
    ahead_.erase(it);
    return decoding;
}

void TextureCache::dropDecodesAhead() {
    for (const auto& [key, ahead] : ahead_)
        log("[TextureCache] decoded ahead, never loaded: \"" + key + "\"");
    ahead_.clear();
}

void TextureCache::addImageAsync(const std::string& path, Callback callback) {
    queue_.push_back({path, std::move(callback)});
    // Registered once, at the first request, and kept afterwards: pollOne returns at once while
    // the queue is empty.
    if (pollerId_ == 0) pollerId_ = FramePollers::instance().add([this] { pollOne(); });
}

void TextureCache::pollOne() {
    if (queue_.empty()) return;
    // The request leaves the queue before it is loaded, so its callback may queue further pictures
    // or call reset() without disturbing the entry in use.
    Pending next = std::move(queue_.front());
    queue_.pop_front();
    auto tex = addImage(next.path);
    if (next.callback) next.callback(tex);
}

void TextureCache::addTexture(const std::string& key, std::shared_ptr<Texture> texture) {
    // A null texture is ignored; an existing entry under the key is replaced, while holders of the
    // old texture keep it alive.
    if (texture) textures_[key] = std::move(texture);
}

std::shared_ptr<Texture> TextureCache::getTextureForKey(const std::string& path) const {
    auto it = textures_.find(path);
    if (it != textures_.end()) return it->second;
    it = textures_.find(keyFor(path));
    return it == textures_.end() ? nullptr : it->second;
}

void TextureCache::removeTexture(const std::shared_ptr<Texture>& texture) {
    // One texture can be filed under several keys, so the walk goes on after a hit.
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
    // Waits for workers still decoding. pollerId_ is kept, so later requests reuse the registered
    // poller instead of adding a second.
    ahead_.clear();
}

}  // namespace engine
