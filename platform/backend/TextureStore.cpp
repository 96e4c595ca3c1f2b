#include "platform/backend/TextureStore.hpp"

#include <SDL.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/engine/shader/ShaderReference.hpp"
#include "platform/engine/texture/Texture.hpp"

namespace backend {

namespace {

using engine::shader_ref::Rgba;

constexpr size_t kUploadBandBytes = 1 << 20;  // converted pixels held at once while uploading

Rgba toRgba(const uint8_t* p) {
    return {p[0] / 255.0, p[1] / 255.0, p[2] / 255.0, p[3] / 255.0};
}

uint8_t toByte(double v) {
    return uint8_t(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
}

// The reference formulas answer premultiplied colour for the grey looks; SDL blends
// straight alpha, so the colour is divided back out. Stored as one ARGB8888 pixel.
void storeStraight(uint8_t* out, const Rgba& c, bool premultiplied) {
    double r = c.r, g = c.g, b = c.b;
    if (premultiplied) {
        if (c.a > 0) {
            r /= c.a;
            g /= c.a;
            b /= c.a;
        } else {
            r = g = b = 0;
        }
    }
    const uint32_t argb = uint32_t(toByte(c.a)) << 24 | uint32_t(toByte(r)) << 16 | uint32_t(toByte(g)) << 8 |
                          uint32_t(toByte(b));
    std::memcpy(out, &argb, 4);
}

// Rows of RGBA32 pixels (bytes R, G, B, A) as ARGB8888 pixels: red and blue change places.
// Four pixels at a time where SSE2 is there (the build's optimisation level does not
// vectorise the plain loop), so a large sheet converts at about the speed of a copy.
void rgbaToArgb(const uint8_t* src, int srcPitch, int w, int rows, uint8_t* out, int outPitch) {
    for (int y = 0; y < rows; ++y, src += srcPitch, out += outPitch) {
        int x = 0;
#if defined(__SSE2__) && SDL_BYTEORDER == SDL_LIL_ENDIAN
        const __m128i ga = _mm_set1_epi32(int(0xFF00FF00u)), low = _mm_set1_epi32(0xFF);
        for (; x + 4 <= w; x += 4) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 4 * x));
            const __m128i r = _mm_slli_epi32(_mm_and_si128(v, low), 16);
            const __m128i b = _mm_and_si128(_mm_srli_epi32(v, 16), low);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * x),
                             _mm_or_si128(_mm_and_si128(v, ga), _mm_or_si128(r, b)));
        }
#endif
        for (; x < w; ++x) {
            const uint8_t* p = src + 4 * x;
            const uint32_t argb =
                uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | uint32_t(p[2]);
            std::memcpy(out + 4 * x, &argb, 4);
        }
    }
}

// The look's pixels of rows y0 .. y0 + rows - 1, columns x0 .. x0 + w - 1 of the picture, as
// ARGB8888 rows of `outPitch` bytes.
void argbRows(const engine::Texture& texture, const engine::Texture* mask, Look look, int x0, int w, int y0,
              int rows, uint8_t* out, int outPitch) {
    const int tw = texture.getPixelsWide(), th = texture.getPixelsHigh();
    const auto& src = texture.pixels();
    if (look == Look::Plain && !mask) {
        rgbaToArgb(&src[(size_t(y0) * size_t(tw) + size_t(x0)) * 4], tw * 4, w, rows, out, outPitch);
        return;
    }
    const bool gray = look == Look::Gray;
    const Rgba white{1, 1, 1, 1};
    const int mw = mask ? mask->getPixelsWide() : 0, mh = mask ? mask->getPixelsHigh() : 0;
    for (int y = y0; y < y0 + rows; ++y) {
        uint8_t* row = out + size_t(y - y0) * size_t(outPitch);
        for (int x = x0; x < x0 + w; ++x) {
            const size_t i = (size_t(y) * size_t(tw) + size_t(x)) * 4;
            uint8_t* px = row + size_t(x - x0) * 4;
            Rgba texel = toRgba(&src[i]);
            if (mask) {
                // The mask is sampled at the same normalised texture coordinate.
                uint32_t m = mask->pixelAt(int((x + 0.5) * mw / tw), int((y + 0.5) * mh / th));
                Rgba mt{((m >> 24) & 0xFF) / 255.0, ((m >> 16) & 0xFF) / 255.0, ((m >> 8) & 0xFF) / 255.0,
                        (m & 0xFF) / 255.0};
                Rgba c = gray ? engine::shader_ref::maskGray(texel, mt, white)
                              : engine::shader_ref::mask(texel, mt, white);
                storeStraight(px, c, gray);
            } else if (look == Look::White) {
                storeStraight(px, engine::shader_ref::white(texel), true);
            } else if (look == Look::Black) {
                storeStraight(px, engine::shader_ref::black(texel), false);
            } else {
                storeStraight(px, engine::shader_ref::gray(texel, white), true);
            }
        }
    }
}

template <class T>
bool sameOwner(const std::weak_ptr<T>& kept, const std::shared_ptr<T>& p) {
    return !kept.owner_before(p) && !p.owner_before(kept);
}

}  // namespace

bool drawsInMemory(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

TextureStore::TextureStore(SDL_Renderer* renderer)
    : TextureStore(renderer, drawsInMemory(renderer) ? Upload::Locked : Upload::Banded) {}

TextureStore::~TextureStore() {
    for (auto& [key, e] : entries_) destroy(e);
    for (SDL_Texture* t : retired_) SDL_DestroyTexture(t);
}

void TextureStore::destroy(Entry& e) {
    if (e.sdl) {
        keyOf_.erase(e.sdl);
        SDL_DestroyTexture(e.sdl);
    }
    for (auto& [rect, t] : e.parts) SDL_DestroyTexture(t);
    e.parts.clear();
    e.sdl = nullptr;
}

SDL_Texture* TextureStore::upload(const engine::Texture& texture, const engine::Texture* mask, Look look,
                                  const Rect& rect) {
    const auto [x, y, w, h] = rect;
    SDL_Texture* t = SDL_CreateTexture(
        renderer_, SDL_PIXELFORMAT_ARGB8888,
        upload_ == Upload::Locked ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t) return nullptr;
    if (upload_ == Upload::Locked) {
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(t, nullptr, &pixels, &pitch) != 0) {
            SDL_DestroyTexture(t);
            return nullptr;
        }
        argbRows(texture, mask, look, x, w, y, h, static_cast<uint8_t*>(pixels), pitch);
        SDL_UnlockTexture(t);
    } else {
        // A band at a time, so a large sheet never needs a second full copy.
        const int band = std::max(1, std::min(h, int(kUploadBandBytes / (size_t(w) * 4))));
        band_.resize(size_t(w) * size_t(band) * 4);
        for (int row = 0; row < h; row += band) {
            const int rows = std::min(band, h - row);
            argbRows(texture, mask, look, x, w, y + row, rows, band_.data(), w * 4);
            const SDL_Rect part{0, row, w, rows};
            if (SDL_UpdateTexture(t, &part, band_.data(), w * 4) != 0) {
                SDL_DestroyTexture(t);
                return nullptr;
            }
        }
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}

SDL_Texture* TextureStore::get(const std::shared_ptr<engine::Texture>& texture, Look look,
                               const std::shared_ptr<engine::Texture>& maskOf) {
    if (!texture) return nullptr;
    static const std::shared_ptr<engine::Texture> none;
    const auto& mask = look == Look::White || look == Look::Black ? none : maskOf;
    Key key{texture.get(), mask.get(), look};
    auto it = last_ != entries_.end() && last_->first == key ? last_ : entries_.find(key);
    if (it != entries_.end()) {
        // Same address but a new picture: the old one died and its memory was reused. The
        // kept weak pointers hold their pictures' control blocks, so sharing one is the same
        // picture (compared without taking a reference).
        if (sameOwner(it->second.texture, texture) && sameOwner(it->second.mask, mask)) {
            last_ = it;
            return it->second.sdl;
        }
        if (it->second.sdl) {
            keyOf_.erase(it->second.sdl);
            retired_.push_back(it->second.sdl);
        }
        for (auto& [rect, t] : it->second.parts) retired_.push_back(t);
        entries_.erase(it);
        last_ = entries_.end();
    }
    const int w = texture->getPixelsWide(), h = texture->getPixelsHigh();
    if (w <= 0 || h <= 0 || texture->pixels().size() != size_t(w) * size_t(h) * 4) return nullptr;

    // Stored as ARGB8888, the format SDL's blitters and rasteriser are fastest with.
    SDL_Texture* sdl = upload(*texture, mask.get(), look, Rect{0, 0, w, h});
    if (!sdl) return nullptr;
    Entry entry{texture, mask, sdl, look, {}};
    last_ = entries_.insert_or_assign(key, std::move(entry)).first;
    keyOf_[sdl] = key;
    if (releasePixels_) texture->releasePixels();
    return sdl;
}

SDL_Texture* TextureStore::part(SDL_Texture* copy, const SDL_Rect& rect) {
    const auto key = keyOf_.find(copy);
    if (key == keyOf_.end()) return nullptr;
    const auto it = entries_.find(key->second);
    if (it == entries_.end()) return nullptr;
    Entry& e = it->second;
    const Rect place{rect.x, rect.y, rect.w, rect.h};
    if (const auto found = e.parts.find(place); found != e.parts.end()) return found->second;
    const auto texture = e.texture.lock();
    const auto mask = e.mask.lock();
    if (!texture || (std::get<1>(key->second) && !mask)) return nullptr;
    if (rect.x < 0 || rect.y < 0 || rect.w <= 0 || rect.h <= 0 ||
        rect.x + rect.w > texture->getPixelsWide() || rect.y + rect.h > texture->getPixelsHigh())
        return nullptr;
    SDL_Texture* t = upload(*texture, mask.get(), e.look, place);
    if (!t) return nullptr;
    e.parts.emplace(place, t);
    return t;
}

void TextureStore::collect() {
    for (SDL_Texture* t : retired_) SDL_DestroyTexture(t);
    retired_.clear();
    for (auto it = entries_.begin(); it != entries_.end();) {
        const bool maskGone = std::get<1>(it->first) != nullptr && it->second.mask.expired();
        if (it->second.texture.expired() || maskGone) {
            destroy(it->second);
            if (it == last_) last_ = entries_.end();
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace backend
