#include "platform/backend/GlyphCache.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/label/FontCache.hpp"

namespace backend {

GlyphCache::~GlyphCache() {
    for (auto& [key, g] : glyphs_)
        if (g.texture) SDL_DestroyTexture(g.texture);
    for (const Page& p : pages_)
        if (p.texture) SDL_DestroyTexture(p.texture);
}

void GlyphCache::place(Glyph& g, SDL_Surface* picture) {
    const int w = g.width + 1, h = g.height + 1;
    if (w > kPageSize || h > kPageSize) return;
    // The page takes the pixels as the picture's own texture has them.
    Uint32 format = 0;
    if (SDL_QueryTexture(g.texture, &format, nullptr, nullptr, nullptr) != 0) return;
    Page* page = pages_.empty() ? nullptr : &pages_.back();
    if (page && page->nextX + w > kPageSize) {
        page->shelfY += page->shelfHeight;
        page->shelfHeight = 0;
        page->nextX = 0;
    }
    if (page && (page->shelfY + h > kPageSize || page->format != format)) page = nullptr;
    if (!page) {
        Page fresh;
        fresh.format = format;
        fresh.texture = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STATIC, kPageSize, kPageSize);
        if (!fresh.texture) return;
        std::vector<Uint8> clear(size_t(kPageSize) * kPageSize * SDL_BYTESPERPIXEL(format), 0);
        SDL_UpdateTexture(fresh.texture, nullptr, clear.data(), kPageSize * SDL_BYTESPERPIXEL(format));
        SDL_SetTextureBlendMode(fresh.texture, SDL_BLENDMODE_BLEND);
        pages_.push_back(fresh);
        page = &pages_.back();
    }
    SDL_Surface* pixels = SDL_ConvertSurfaceFormat(picture, format, 0);
    if (!pixels) return;
    const SDL_Rect at{page->nextX, page->shelfY, g.width, g.height};
    SDL_LockSurface(pixels);
    const bool stored = SDL_UpdateTexture(page->texture, &at, pixels->pixels, pixels->pitch) == 0;
    SDL_UnlockSurface(pixels);
    SDL_FreeSurface(pixels);
    if (!stored) return;
    g.page = page->texture;
    g.x = at.x;
    g.y = at.y;
    g.pageWidth = g.pageHeight = kPageSize;
    page->nextX += w;
    page->shelfHeight = std::max(page->shelfHeight, h);
}

const GlyphCache::Glyph& GlyphCache::get(const std::string& fontName, double size, const std::string& text,
                                         int outline) {
    Key key{fontName, int(std::lround(size)), text, outline};
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return it->second;
    Glyph& g = glyphs_[key];
    TTF_Font* font = engine::FontCache::instance().font(fontName, size);
    if (!font || text.empty()) return g;
    // The font is shared with the layout code: the outline is set only for this one call.
    if (outline > 0) TTF_SetFontOutline(font, outline);
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (outline > 0) TTF_SetFontOutline(font, 0);
    if (!surface) return g;
    g.width = surface->w;
    g.height = surface->h;
    g.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    if (g.texture) {
        SDL_SetTextureBlendMode(g.texture, SDL_BLENDMODE_BLEND);
        place(g, surface);
    }
    SDL_FreeSurface(surface);
    return g;
}

}  // namespace backend
