#include "platform/engine/texture/Texture.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "platform/engine/base/Log.hpp"

namespace engine {

namespace {

void setError(std::string* error, const std::string& text) {
    if (error) *error = text;
}

uint32_t readBigEndian32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// A PNG states its size in the IHDR chunk right after the signature; false for data that is
// no PNG.
bool pngSize(const std::vector<uint8_t>& b, uint32_t* w, uint32_t* h) {
    static const uint8_t kSig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (b.size() < 24 || std::memcmp(b.data(), kSig, 8) != 0 || std::memcmp(b.data() + 12, "IHDR", 4) != 0)
        return false;
    *w = readBigEndian32(b.data() + 16);
    *h = readBigEndian32(b.data() + 20);
    return true;
}

// Checking the stated size first keeps a hostile header from making the decoder reserve
// gigabytes.
bool pngHeaderTooLarge(const std::vector<uint8_t>& b) {
    uint32_t w = 0, h = 0;
    return pngSize(b, &w, &h) && (w > uint32_t(Texture::kMaxEdge) || h > uint32_t(Texture::kMaxEdge));
}

// The picture as an RGBA32 surface without row padding: the decoder's own surface when it
// already is one (a PNG with alpha, as most pictures are), else converted once. nullptr and
// *error when the bytes are no picture or its size is out of range.
SDL_Surface* decodeRgba(const std::vector<uint8_t>& bytes, std::string* error) {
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
    if (decoded->w <= 0 || decoded->h <= 0 || decoded->w > Texture::kMaxEdge ||
        decoded->h > Texture::kMaxEdge) {
        SDL_FreeSurface(decoded);
        setError(error, "picture size out of range");
        return nullptr;
    }
    if (decoded->format->format == SDL_PIXELFORMAT_RGBA32 && decoded->pitch == decoded->w * 4 &&
        !SDL_MUSTLOCK(decoded))
        return decoded;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(decoded);
    if (!rgba) setError(error, std::string("cannot convert picture: ") + SDL_GetError());
    return rgba;  // RGBA32 rows are never padded
}

}  // namespace

void Texture::FreeSurface::operator()(SDL_Surface* surface) const {
    SDL_FreeSurface(surface);
}

unsigned Texture::nextName() {
    static unsigned counter = 0;
    return ++counter;
}

void Texture::reloadGLTexture() {
    if (name_ == 0) name_ = nextName();
}

uint32_t Texture::pixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    const uint8_t* p = pixels().data() + (size_t(y) * size_t(width_) + size_t(x)) * 4;
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

std::shared_ptr<Texture> Texture::createWithFileData(std::vector<uint8_t> bytes, const std::string& key,
                                                     std::string* error) {
    auto tex = createWithData(bytes, key, error);
    if (tex) tex->encoded_ = std::move(bytes);
    return tex;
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
    SDL_Surface* rgba = decodeRgba(bytes, error);
    if (!rgba) return nullptr;
    auto tex = std::shared_ptr<Texture>(new Texture());
    tex->width_ = rgba->w;
    tex->height_ = rgba->h;
    tex->adopt(rgba);
    tex->path_ = key;
    tex->name_ = nextName();
    return tex;
}

std::shared_ptr<Texture> Texture::createOnFirstUse(std::vector<uint8_t> bytes, const std::string& key,
                                                   std::string* error) {
    uint32_t w = 0, h = 0;
    if (!pngSize(bytes, &w, &h)) return createWithFileData(std::move(bytes), key, error);
    if (w == 0 || h == 0 || w > uint32_t(kMaxEdge) || h > uint32_t(kMaxEdge)) {
        setError(error, "picture size out of range");
        return nullptr;
    }
    auto tex = std::shared_ptr<Texture>(new Texture());
    tex->width_ = int(w);
    tex->height_ = int(h);
    tex->encoded_ = std::move(bytes);
    tex->path_ = key;
    tex->name_ = nextName();
    return tex;
}

void Texture::adopt(SDL_Surface* rgba) const {
    surface_.reset(rgba);
    pixels_ = static_cast<const uint8_t*>(rgba->pixels);
}

bool Texture::releasePixels() {
    if (encoded_.empty() || !pixels_) return false;
    surface_.reset();
    made_ = {};
    pixels_ = nullptr;
    return true;
}

void Texture::decode() const {
    std::string error;
    SDL_Surface* rgba = decodeRgba(encoded_, &error);
    if (rgba && (rgba->w != width_ || rgba->h != height_)) {
        SDL_FreeSurface(rgba);
        rgba = nullptr;
        error = "picture size differs from its header";
    }
    if (rgba) {
        adopt(rgba);
        return;
    }
    log("[ERR] [Texture] \"" + path_ + "\": " + error);
    encoded_ = {};  // the transparent stand-in stays: nothing to decode again
    made_.assign(size_t(width_) * size_t(height_) * 4, 0);
    pixels_ = made_.data();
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
    tex->made_ = std::move(rgba);
    tex->pixels_ = tex->made_.data();
    tex->path_ = key;
    tex->name_ = nextName();
    return tex;
}

}  // namespace engine
