/*
 * Renders text in a system font to white textures and keeps every result, by font, rounded size,
 * text and outline, until the cache is destroyed. get() answers from the map or, on a miss,
 * renders the text, makes its texture and hands the same pixels to place(). That copies them onto
 * the newest atlas page, with newPage() supplying another when the picture does not fit or has a
 * different format. The page copy is optional: if placing fails at any step, the glyph still has
 * its own texture.
 */
#include "platform/backend/GlyphCache.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/backend/TextureStore.hpp"
#include "platform/engine/label/FontCache.hpp"

namespace backend {

// The renderer must still exist here, because SDL frees a renderer's textures along with it.
// Glyph::page is not destroyed through the glyphs: many share one page, and pages_ owns it.
GlyphCache::~GlyphCache() {
    for (auto& [key, g] : glyphs_)
        if (g.texture) SDL_DestroyTexture(g.texture);
    for (const Page& p : pages_)
        if (p.texture) SDL_DestroyTexture(p.texture);
}

bool GlyphCache::newPage(Page& page) {
    // Cleared where it is kept: on a renderer that keeps its textures in memory, in the
    // texture's own pixels, otherwise through a cleared upload.
    const bool inMemory = drawsInMemory(renderer_);
    page.texture = SDL_CreateTexture(renderer_, page.format,
                                     inMemory ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC,
                                     kPageSize, kPageSize);
    if (!page.texture) return false;
    const size_t row = size_t(kPageSize) * SDL_BYTESPERPIXEL(page.format);
    void* pixels = nullptr;
    int pitch = 0;
    bool cleared = false;
    if (inMemory && SDL_LockTexture(page.texture, nullptr, &pixels, &pitch) == 0) {
        // Row by row, since the pitch SDL answers may be larger than the bytes of a row (512 x 4 =
        // 2048 for a four-byte format).
        for (int y = 0; y < kPageSize; ++y)
            std::memset(static_cast<Uint8*>(pixels) + size_t(y) * pitch, 0, row);
        SDL_UnlockTexture(page.texture);
        cleared = true;
    } else if (!inMemory) {
        const std::vector<Uint8> clear(row * kPageSize, 0);
        cleared = SDL_UpdateTexture(page.texture, nullptr, clear.data(), int(row)) == 0;
    }
    // A texture that could not be cleared holds undefined pixels, so it is given up and the caller
    // has nothing to free.
    if (!cleared) {
        SDL_DestroyTexture(page.texture);
        page.texture = nullptr;
    }
    return cleared;
}

void GlyphCache::place(Glyph& g, SDL_Surface* picture) {
    // The extra column and row are the clear pixel between neighbours: a 20 x 30 picture takes 21
    // x 31, and 511 is the largest side that fits.
    const int w = g.width + 1, h = g.height + 1;
    if (w > kPageSize || h > kPageSize) return;
    // The page takes the pixels as the picture's own texture has them.
    Uint32 format = 0;
    if (SDL_QueryTexture(g.texture, &format, nullptr, nullptr, nullptr) != 0) return;
    Page* page = pages_.empty() ? nullptr : &pages_.back();
    // With nextX at 500, a width of 21 would reach 521, past 512: the shelf is closed and the next
    // one starts below its tallest picture.
    if (page && page->nextX + w > kPageSize) {
        page->shelfY += page->shelfHeight;
        page->shelfHeight = 0;
        page->nextX = 0;
    }
    if (page && (page->shelfY + h > kPageSize || page->format != format)) page = nullptr;
    if (!page) {
        Page fresh;
        fresh.format = format;
        if (!newPage(fresh)) return;
        SDL_SetTextureBlendMode(fresh.texture, SDL_BLENDMODE_BLEND);
        pages_.push_back(fresh);
        // Taken after push_back, which may move the pages. Glyphs are unaffected by such a move
        // because they keep the SDL texture, not the Page.
        page = &pages_.back();
    }
    // The picture as it is when it has the page's format already.
    SDL_Surface* converted = nullptr;
    if (picture->format->format != format) {
        converted = SDL_ConvertSurfaceFormat(picture, format, 0);
        if (!converted) return;
    }
    SDL_Surface* pixels = converted ? converted : picture;
    const SDL_Rect at{page->nextX, page->shelfY, g.width, g.height};
    SDL_LockSurface(pixels);
    const bool stored = SDL_UpdateTexture(page->texture, &at, pixels->pixels, pixels->pitch) == 0;
    SDL_UnlockSurface(pixels);
    if (converted) SDL_FreeSurface(converted);
    if (!stored) return;
    g.page = page->texture;
    g.x = at.x;
    g.y = at.y;
    g.pageWidth = g.pageHeight = kPageSize;
    // The space is claimed only once the upload has succeeded, so a failed one leaves no hole.
    page->nextX += w;
    page->shelfHeight = std::max(page->shelfHeight, h);
}

const GlyphCache::Glyph& GlyphCache::get(const std::string& fontName, double size, const std::string& text,
                                         int outline) {
    // Sizes that round alike share an entry: 11.6 and 12.4 are both 12.
    Key key{fontName, int(std::lround(size)), text, outline};
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return it->second;
    // The entry exists before anything can fail, so a missing font or a failed render is
    // remembered as an empty glyph and not tried again. References into a std::map survive later
    // insertions, so a caller may hold one glyph while asking for another.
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
