/*
 * Sorts a path into frame file or plain picture, starts the load in the matching engine cache, and
 * gives the completion its own copy of the registered function.
 */
#include "src/legacy/AsyncLoadImage.hpp"

#include "platform/engine/base/Assert.hpp"
#include "platform/engine/cache/SpriteFrameCache.hpp"
#include "platform/engine/texture/TextureCache.hpp"
#include "platform/native/Runtime.hpp"

bool AsyncLoadImage::is_frame_file(const std::string& path) {
    // The search starts at index 1, so "ui/a.plist" is a frame file while "plist/a.png" is a
    // picture.
    const size_t at = path.find("plist", 1);
    return at != std::string::npos;
}

std::string AsyncLoadImage::add(const std::string& path) {
    korin::kzAssert(static_cast<bool>(callback_), "AsyncLoadImage: no function registered before add");
    Callback callback = callback_;  // the function of this load, whatever is registered later
    if (is_frame_file(path)) {
        engine::SpriteFrameCache::instance().addSpriteFramesWithFileAsync(
            path, [callback, path](bool) { callback(path); });
    } else {
        engine::TextureCache::instance().addImageAsync(path, [callback, path](auto) { callback(path); });
    }
    return korin::Runtime::instance().getImagePath(path);
}
