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

}  // namespace

void Texture::FreeSurface::operator()(SDL_Surface* surface) const {
    SDL_FreeSurface(surface);
}

std::mutex& Texture::codecMutex() {
    static std::mutex m;
    return m;
}

// The decoder's own surface when it already is RGBA32 without row padding (a PNG with alpha,
// as most pictures are), else converted once.
Texture::Decoded Texture::decode(const std::vector<uint8_t>& bytes) {
    Decoded out;
    if (bytes.empty()) {
        out.error = "empty picture data";
        return out;
    }
    if (pngHeaderTooLarge(bytes)) {
        out.error = "picture larger than " + std::to_string(kMaxEdge) + " pixels";
        return out;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    if (!rw) {
        out.error = SDL_GetError();
        return out;
    }
    // Held to the end: the surfaces' shared pixel-format records are the library's too.
    std::lock_guard<std::mutex> hold(codecMutex());
    SDL_Surface* decoded = IMG_Load_RW(rw, 1);
    if (!decoded) {
        out.error = std::string("cannot decode picture: ") + IMG_GetError();
        return out;
    }
    if (decoded->w <= 0 || decoded->h <= 0 || decoded->w > kMaxEdge || decoded->h > kMaxEdge) {
        SDL_FreeSurface(decoded);
        out.error = "picture size out of range";
        return out;
    }
    if (decoded->format->format == SDL_PIXELFORMAT_RGBA32 && decoded->pitch == decoded->w * 4 &&
        !SDL_MUSTLOCK(decoded)) {
        out.rgba.reset(decoded);
        return out;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(decoded);
    if (!rgba) out.error = std::string("cannot convert picture: ") + SDL_GetError();
    out.rgba.reset(rgba);  // RGBA32 rows are never padded
    return out;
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
    Decoded decoded = decode(bytes);
    return createWithDecoded(std::move(bytes), std::move(decoded), key, error);
}

std::shared_ptr<Texture> Texture::createWithData(const std::vector<uint8_t>& bytes, const std::string& key,
                                                     std::string* error) {
    return createWithDecoded({}, decode(bytes), key, error);
}

std::shared_ptr<Texture> Texture::createWithDecoded(std::vector<uint8_t> bytes, Decoded decoded,
                                                    const std::string& key, std::string* error) {
    if (!decoded.rgba) {
        setError(error, decoded.error);
        return nullptr;
    }
    auto tex = std::shared_ptr<Texture>(new Texture());
    tex->width_ = decoded.rgba->w;
    tex->height_ = decoded.rgba->h;
    tex->adopt(decoded.rgba.release());
    tex->encoded_ = std::move(bytes);
    tex->path_ = key;
    tex->name_ = nextName();
    return tex;
}

std::shared_ptr<Texture> Texture::createOnFirstUse(std::vector<uint8_t> bytes, const std::string& key,
                                                   std::string* error) {
    return createOnFirstUse(std::move(bytes), key, std::future<Decoded>(), error);
}

std::shared_ptr<Texture> Texture::createOnFirstUse(std::vector<uint8_t> bytes, const std::string& key,
                                                   std::future<Decoded> decoding, std::string* error) {
    uint32_t w = 0, h = 0;
    if (!pngSize(bytes, &w, &h)) {
        if (!decoding.valid()) return createWithFileData(std::move(bytes), key, error);
        return createWithDecoded(std::move(bytes), decoding.get(), key, error);
    }
    if (w == 0 || h == 0 || w > uint32_t(kMaxEdge) || h > uint32_t(kMaxEdge)) {
        setError(error, "picture size out of range");
        return nullptr;  // a decode under way ends on its own: the future waits for it
    }
    auto tex = std::shared_ptr<Texture>(new Texture());
    tex->width_ = int(w);
    tex->height_ = int(h);
    tex->encoded_ = std::move(bytes);
    tex->decoding_ = std::move(decoding);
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

void Texture::decodeKept() const {
    Decoded decoded = decoding_.valid() ? decoding_.get() : decode(encoded_);
    if (decoded.rgba && (decoded.rgba->w != width_ || decoded.rgba->h != height_)) {
        decoded.rgba.reset();
        decoded.error = "picture size differs from its header";
    }
    if (decoded.rgba) {
        adopt(decoded.rgba.release());
        return;
    }
    log("[ERR] [Texture] \"" + path_ + "\": " + decoded.error);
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
