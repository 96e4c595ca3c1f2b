#include "platform/engine/texture/Texture.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace engine {

namespace {

void setError(std::string* error, const std::string& text) {
    if (error) *error = text;
}

uint32_t readBigEndian32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// A PNG states its size in the IHDR chunk right after the signature; checking it first keeps a
// hostile header from making the decoder reserve gigabytes.
bool pngHeaderTooLarge(const std::vector<uint8_t>& b) {
    static const uint8_t kSig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (b.size() < 24 || std::memcmp(b.data(), kSig, 8) != 0) return false;
    uint32_t w = readBigEndian32(b.data() + 16);
    uint32_t h = readBigEndian32(b.data() + 20);
    return w > uint32_t(Texture::kMaxEdge) || h > uint32_t(Texture::kMaxEdge);
}

}  // namespace

unsigned Texture::nextName() {
    static unsigned counter = 0;
    return ++counter;
}

void Texture::reloadGLTexture() {
    if (name_ == 0) name_ = nextName();
}

uint32_t Texture::pixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    const uint8_t* p = pixels_.data() + (size_t(y) * size_t(width_) + size_t(x)) * 4;
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

std::shared_ptr<Texture> Texture::createWithData(const std::vector<uint8_t>& bytes, const std::string& key,
                                                     std::string* error) {
    if (bytes.empty()) {
        setError(error, "empty picture data");
        return nullptr;
    }
    if (pngHeaderTooLarge(bytes)) {
        setError(error, "picture larger than " + std::to_string(kMaxEdge) + " pixels");
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    if (!rw) {
        setError(error, SDL_GetError());
        return nullptr;
    }
    SDL_Surface* decoded = IMG_Load_RW(rw, 1);
    if (!decoded) {
        setError(error, std::string("cannot decode picture: ") + IMG_GetError());
        return nullptr;
    }
    if (decoded->w <= 0 || decoded->h <= 0 || decoded->w > kMaxEdge || decoded->h > kMaxEdge) {
        SDL_FreeSurface(decoded);
        setError(error, "picture size out of range");
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(decoded);
    if (!rgba) {
        setError(error, std::string("cannot convert picture: ") + SDL_GetError());
        return nullptr;
    }
    auto tex = std::shared_ptr<Texture>(new Texture());
    tex->width_ = rgba->w;
    tex->height_ = rgba->h;
    tex->path_ = key;
    tex->pixels_.resize(size_t(rgba->w) * size_t(rgba->h) * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(tex->pixels_.data() + size_t(y) * size_t(rgba->w) * 4,
                    static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch), size_t(rgba->w) * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    tex->name_ = nextName();
    return tex;
}

std::shared_ptr<Texture> Texture::createWithPixels(int width, int height, std::vector<uint8_t> rgba,
                                                       const std::string& key) {
    if (width <= 0 || height <= 0 || width > kMaxEdge || height > kMaxEdge ||
        rgba.size() != size_t(width) * size_t(height) * 4) {
        return nullptr;
    }
    auto tex = std::shared_ptr<Texture>(new Texture());
    tex->width_ = width;
    tex->height_ = height;
    tex->pixels_ = std::move(rgba);
    tex->path_ = key;
    tex->name_ = nextName();
    return tex;
}

}  // namespace engine
