#pragma once
// Textures by file. A texture is filed under the full path its name resolves to through
// FileUtils' search paths, so "res/images/a.png" and its absolute path find the same entry.
//
// Asynchronous loads are queued and finished on the frame loop through FramePollers: one
// file is decoded per frame, in request order, and its callback runs in that same frame;
// callbacks therefore run in request order, also for files that fail (nullptr). A request
// for a file already cached still answers through the queue, never inside the call.
//
// A picture can be decoded ahead of its load, on a worker thread (decodeAhead): the worker
// gets the file's bytes and decodes them into pixels of its own, touching nothing else; the
// load that comes later reads the file again and takes the worker's pixels only when the
// bytes are the same (a patch may have replaced the file meanwhile). Everything else here
// runs on the frame loop's thread.
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/engine/texture/Texture.hpp"

namespace engine {

class TextureCache {
public:
    using Callback = std::function<void(std::shared_ptr<Texture>)>;

    static TextureCache& instance();

    // Loads at once (or answers the cached one); nullptr and a log line when the file is
    // missing or not a picture.
    std::shared_ptr<Texture> addImage(const std::string& path);
    // The same for a picture loaded ahead of need: a PNG is read now and decoded on its first
    // use (Texture::createOnFirstUse).
    std::shared_ptr<Texture> addImageOnFirstUse(const std::string& path);
    void addImageAsync(const std::string& path, Callback callback);
    // Starts decoding the picture on a worker thread for a load to come: the next addImage or
    // addImageOnFirstUse of it takes those pixels when its file still holds the same bytes,
    // waiting for the worker if it is not done yet. Nothing when the picture is cached
    // already or its file cannot be read; a decode ahead of other bytes is replaced.
    void decodeAhead(const std::string& path);
    // Forgets the decodes ahead that no load took (a log line each), waiting for their workers.
    void dropDecodesAhead();
    size_t decodesAhead() const { return ahead_.size(); }
    // Files a texture made elsewhere (glyph pages, generated pictures) under a key.
    void addTexture(const std::string& key, std::shared_ptr<Texture> texture);

    // The cached texture, without loading; nullptr when absent.
    std::shared_ptr<Texture> getTextureForKey(const std::string& path) const;
    void removeTexture(const std::shared_ptr<Texture>& texture);
    void removeTextureForKey(const std::string& path);
    void removeAllTextures();
    size_t size() const { return textures_.size(); }
    // Every cached texture by its key.
    const std::unordered_map<std::string, std::shared_ptr<Texture>>& textures() const { return textures_; }
    // Loads still queued.
    size_t pendingAsync() const { return queue_.size(); }

    // GPU copy of one texture: release keeps the pixels in the cache; reload gives the
    // texture a GPU name again. Both answer false when no texture is cached under the path.
    bool releaseGLTexture(const std::string& path);
    bool reloadTexture(const std::string& path);

    // The key a name is filed under (its full path, or the name itself when it resolves to
    // nothing).
    std::string keyFor(const std::string& path) const;
    // Forgets textures and queued loads; tests.
    void reset();

private:
    std::shared_ptr<Texture> load(const std::string& path, bool onFirstUse);

    TextureCache() = default;
    void pollOne();

    struct Pending {
        std::string path;
        Callback callback;
    };
    struct Ahead {
        std::shared_ptr<const std::vector<uint8_t>> bytes;  // read by the worker too, never changed
        std::future<Texture::Decoded> decoding;
    };
    // The decode ahead of the picture filed under `key` when it is one of `bytes`; nothing
    // otherwise (a stale one is dropped).
    std::future<Texture::Decoded> takeAhead(const std::string& key, const std::vector<uint8_t>& bytes);
    std::unordered_map<std::string, std::shared_ptr<Texture>> textures_;
    std::deque<Pending> queue_;
    std::unordered_map<std::string, Ahead> ahead_;  // by key
    int pollerId_ = 0;
};

}  // namespace engine
