#include "platform/backend/GlyphCache.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>

#include "platform/engine/label/FontCache.hpp"

namespace backend {

GlyphCache::~GlyphCache() {
    for (auto& [key, g] : glyphs_)
        if (g.texture) SDL_DestroyTexture(g.texture);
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
    SDL_FreeSurface(surface);
    if (g.texture) SDL_SetTextureBlendMode(g.texture, SDL_BLENDMODE_BLEND);
    return g;
}

}  // namespace backend
