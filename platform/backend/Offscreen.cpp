/*
 * Draws into a surface in memory and reads the result back from it. The constructor makes the
 * surface first and then a software renderer on top of it; a failure at either step leaves the
 * renderer null, which is what valid() tests. pixelAt() and savePng() go straight to the surface,
 * not through the renderer.
 */
#include "platform/backend/Offscreen.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <mutex>
#include <string>

#include "platform/engine/base/Log.hpp"
#include "platform/engine/texture/Texture.hpp"

namespace backend {

Offscreen::Offscreen(int width, int height) : width_(width), height_(height) {
    if (width <= 0 || height <= 0) return;
    // ARGB8888 is the format SDL's blitters have their fast paths for.
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) {
        engine::log(std::string("[ERR] [Offscreen] no surface: ") + SDL_GetError());
        return;
    }
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) engine::log(std::string("[ERR] [Offscreen] no software renderer: ") + SDL_GetError());
}

Offscreen::~Offscreen() {
    // The renderer goes first because it draws into the surface.
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

uint32_t Offscreen::pixelAt(int x, int y) const {
    // The 0 answered here is also what a fully transparent black pixel gives.
    if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    // Rows are pitch bytes apart, which may be more than width x 4.
    const auto* row = static_cast<const uint8_t*>(surface_->pixels) + size_t(y) * size_t(surface_->pitch);
    Uint32 raw = 0;
    std::memcpy(&raw, row + size_t(x) * 4, 4);
    Uint8 r, g, b, a;
    SDL_GetRGBA(raw, surface_->format, &r, &g, &b, &a);
    // Opaque red comes out as 0xFF0000FF, whatever the surface's own channel order.
    return (uint32_t(r) << 24) | (uint32_t(g) << 16) | (uint32_t(b) << 8) | uint32_t(a);
}

bool Offscreen::savePng(const std::string& path) const {
    if (!surface_) return false;
    int written = 0;
    std::string error;
    {
        // The picture library may be decoding on another thread (TextureCache::decodeAhead).
        std::lock_guard<std::mutex> hold(engine::Texture::codecMutex());
        written = IMG_SavePNG(surface_, path.c_str());
        // The message is copied under the lock, and the logging waits until the lock is released.
        if (written != 0) error = IMG_GetError();
    }
    if (written != 0) {
        engine::log("[ERR] [Offscreen] cannot write \"" + path + "\": " + error);
        return false;
    }
    return true;
}

}  // namespace backend
