#include "platform/engine/texture/Texture.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>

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

// An 8-bit RGBA PNG without interlacing, by its header: its rows are the texture's rows as
// they stand, so they are decoded straight into the texture's buffer.
bool isPlainRgbaPng(const std::vector<uint8_t>& b) {
    constexpr int kBitDepth = 24, kColourType = 25, kInterlace = 28;
    return b.size() > 29 && b[kBitDepth] == 8 && b[kColourType] == PNG_COLOR_TYPE_RGB_ALPHA &&
           b[kInterlace] == PNG_INTERLACE_NONE;
}

// libpng's hooks. An error jumps back into decodePlainRgbaPng (no C++ frame lies between).
struct PngInput {
    const uint8_t* at;
    size_t left;
    char error[160];
};

void readPngBytes(png_structp png, png_bytep out, size_t n) {
    auto* in = static_cast<PngInput*>(png_get_io_ptr(png));
    if (n > in->left) png_error(png, "picture data ends early");
    std::memcpy(out, in->at, n);
    in->at += n;
    in->left -= n;
}

void onPngError(png_structp png, png_const_charp text) {
    auto* in = static_cast<PngInput*>(png_get_error_ptr(png));
    std::snprintf(in->error, sizeof in->error, "%s", text);
    png_longjmp(png, 1);
}

void onPngWarning(png_structp, png_const_charp) {}

// Decodes the rows of a picture isPlainRgbaPng() accepted, of the size its header states
// (within kMaxEdge), into a buffer of their own: no zero-filled surface, no conversion. The
// zlib checksum over the inflated pixels is not computed: every chunk's CRC, checked as ever,
// already guards the compressed bytes it would guard.
Texture::Decoded decodePlainRgbaPng(const std::vector<uint8_t>& bytes, uint32_t width, uint32_t height) {
    Texture::Decoded out;
    const size_t stride = size_t(width) * 4;
    std::unique_ptr<uint8_t[]> rows(new (std::nothrow) uint8_t[stride * height]);
    std::unique_ptr<png_bytep[]> rowStarts(new (std::nothrow) png_bytep[height]);
    if (!rows || !rowStarts) {
        out.error = "not enough memory for the picture";
        return out;
    }
    for (uint32_t y = 0; y < height; ++y) rowStarts[y] = rows.get() + stride * y;
    PngInput in{bytes.data(), bytes.size(), ""};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &in, onPngError, onPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        out.error = "cannot decode picture: out of memory";
        return out;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        out.error = std::string("cannot decode picture: ") + in.error;
        return out;
    }
    png_set_read_fn(png, &in, readPngBytes);
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
    png_read_info(png, info);
    if (png_get_image_width(png, info) != width || png_get_image_height(png, info) != height ||
        png_get_bit_depth(png, info) != 8 || png_get_color_type(png, info) != PNG_COLOR_TYPE_RGB_ALPHA ||
        png_get_interlace_type(png, info) != PNG_INTERLACE_NONE)
        png_error(png, "picture header changed while read");
    png_read_image(png, rowStarts.get());
    // What follows the pixels (text, time, the end chunk) is not read, as the picture library
    // does not read it: a picture whose pixels all arrived is used as it reads there.
    png_destroy_read_struct(&png, &info, nullptr);
    out.rows = std::move(rows);
    out.width = int(width);
    out.height = int(height);
    return out;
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
    // Checking the stated size first keeps a hostile header from making the decoder reserve
    // gigabytes.
    uint32_t w = 0, h = 0;
    const bool png = pngSize(bytes, &w, &h);
    if (png && (w > uint32_t(kMaxEdge) || h > uint32_t(kMaxEdge))) {
        out.error = "picture larger than " + std::to_string(kMaxEdge) + " pixels";
        return out;
    }
    if (png && w > 0 && h > 0 && isPlainRgbaPng(bytes)) return decodePlainRgbaPng(bytes, w, h);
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
    } else {
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(decoded);
        if (!rgba) {
            out.error = std::string("cannot convert picture: ") + SDL_GetError();
            return out;
        }
        out.rgba.reset(rgba);  // RGBA32 rows are never padded
    }
    out.width = out.rgba->w;
    out.height = out.rgba->h;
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
    if (!decoded.ok()) {
        setError(error, decoded.error);
        return nullptr;
    }
    auto tex = std::shared_ptr<Texture>(new Texture());
    tex->width_ = decoded.width;
    tex->height_ = decoded.height;
    tex->adopt(std::move(decoded));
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

void Texture::adopt(Decoded&& decoded) const {
    rows_ = std::move(decoded.rows);
    surface_ = std::move(decoded.rgba);
    pixels_ = rows_ ? rows_.get() : static_cast<const uint8_t*>(surface_->pixels);
}

bool Texture::releasePixels() {
    if (encoded_.empty() || !pixels_) return false;
    rows_.reset();
    surface_.reset();
    made_ = {};
    pixels_ = nullptr;
    return true;
}

void Texture::decodeKept() const {
    Decoded decoded = decoding_.valid() ? decoding_.get() : decode(encoded_);
    if (decoded.ok() && (decoded.width != width_ || decoded.height != height_)) {
        decoded = {};
        decoded.error = "picture size differs from its header";
    }
    if (decoded.ok()) {
        adopt(std::move(decoded));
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
