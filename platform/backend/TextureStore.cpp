#include "platform/backend/TextureStore.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>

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
// straight alpha, so the colour is divided back out.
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
    out[0] = toByte(r);
    out[1] = toByte(g);
    out[2] = toByte(b);
    out[3] = toByte(c.a);
}

template <class T>
bool sameOwner(const std::weak_ptr<T>& kept, const std::shared_ptr<T>& p) {
    return !kept.owner_before(p) && !p.owner_before(kept);
}

}  // namespace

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

std::vector<uint8_t> TextureStore::argbRows(const engine::Texture& texture, const engine::Texture* mask,
                                            Look look, int x0, int w, int y0, int rows) {
    const int tw = texture.getPixelsWide(), th = texture.getPixelsHigh();
    const auto& src = texture.pixels();
    const bool gray = look == Look::Gray;
    std::vector<uint8_t> px;
    const uint8_t* data = &src[(size_t(y0) * size_t(tw) + size_t(x0)) * 4];
    int pitch = tw * 4;
    if (look != Look::Plain || mask) {
        px.resize(size_t(w) * size_t(rows) * 4);
        const Rgba white{1, 1, 1, 1};
        const int mw = mask ? mask->getPixelsWide() : 0, mh = mask ? mask->getPixelsHigh() : 0;
        for (int y = y0; y < y0 + rows; ++y) {
            for (int x = x0; x < x0 + w; ++x) {
                const size_t i = (size_t(y) * size_t(tw) + size_t(x)) * 4;
                uint8_t* out = &px[(size_t(y - y0) * size_t(w) + size_t(x - x0)) * 4];
                Rgba texel = toRgba(&src[i]);
                if (mask) {
                    // The mask is sampled at the same normalised texture coordinate.
                    uint32_t m = mask->pixelAt(int((x + 0.5) * mw / tw), int((y + 0.5) * mh / th));
                    Rgba mt{((m >> 24) & 0xFF) / 255.0, ((m >> 16) & 0xFF) / 255.0, ((m >> 8) & 0xFF) / 255.0,
                            (m & 0xFF) / 255.0};
                    Rgba c = gray ? engine::shader_ref::maskGray(texel, mt, white)
                                  : engine::shader_ref::mask(texel, mt, white);
                    storeStraight(out, c, gray);
                } else if (look == Look::White) {
                    storeStraight(out, engine::shader_ref::white(texel), true);
                } else if (look == Look::Black) {
                    storeStraight(out, engine::shader_ref::black(texel), false);
                } else {
                    storeStraight(out, engine::shader_ref::gray(texel, white), true);
                }
            }
        }
        data = px.data();
        pitch = w * 4;
    }
    std::vector<uint8_t> argb(size_t(w) * size_t(rows) * 4);
    SDL_ConvertPixels(w, rows, SDL_PIXELFORMAT_RGBA32, data, pitch, SDL_PIXELFORMAT_ARGB8888, argb.data(),
                      w * 4);
    return argb;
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

    // Stored as ARGB8888, the format SDL's blitters and rasteriser are fastest with. Converted
    // and uploaded a band of rows at a time, so a large sheet never needs a second full copy.
    SDL_Texture* sdl = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!sdl) return nullptr;
    const int band = std::max(1, std::min(h, int(kUploadBandBytes / (size_t(w) * 4))));
    for (int y = 0; y < h; y += band) {
        const int rows = std::min(band, h - y);
        const std::vector<uint8_t> argb = argbRows(*texture, mask.get(), look, 0, w, y, rows);
        const SDL_Rect rect{0, y, w, rows};
        SDL_UpdateTexture(sdl, &rect, argb.data(), w * 4);
    }
    SDL_SetTextureBlendMode(sdl, SDL_BLENDMODE_BLEND);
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
    SDL_Texture* t =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, rect.w, rect.h);
    if (!t) return nullptr;
    const std::vector<uint8_t> argb = argbRows(*texture, mask.get(), e.look, rect.x, rect.w, rect.y, rect.h);
    SDL_UpdateTexture(t, nullptr, argb.data(), rect.w * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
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
