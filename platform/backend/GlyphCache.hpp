#pragma once
// White pictures of single characters (or short runs) in a system font, for tinting with the
// vertex colour: the fill, the outline ring and the shadow all come from these. Fonts come
// from the engine's FontCache, so drawn glyphs have the metrics the labels were laid out with.
// Each picture is a texture of its own and, the same pixels, a place on a shared atlas page,
// so that the copies of a text's glyphs can go to SDL as one batch.
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace backend {

class GlyphCache {
public:
    struct Glyph {
        SDL_Texture* texture = nullptr;  // nullptr: nothing to draw (space, missing font)
        int width = 0;                   // pixels
        int height = 0;
        // The same picture on an atlas page (nullptr when it did not fit one) at x, y of a
        // page of pageWidth x pageHeight.
        SDL_Texture* page = nullptr;
        int x = 0, y = 0;
        int pageWidth = 0, pageHeight = 0;
    };

    explicit GlyphCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~GlyphCache();
    GlyphCache(const GlyphCache&) = delete;
    GlyphCache& operator=(const GlyphCache&) = delete;

    // `outline` > 0 gives the outline ring's picture (the glyph grown by that many pixels
    // on every side).
    const Glyph& get(const std::string& fontName, double size, const std::string& text, int outline = 0);

private:
    using Key = std::tuple<std::string, int, std::string, int>;
    // Pages fill shelf by shelf, left to right; a picture taller than the shelf starts a new
    // one. A pixel of clear space keeps pictures apart.
    struct Page {
        SDL_Texture* texture = nullptr;
        uint32_t format = 0;  // the pixel format of the pictures it holds
        int shelfY = 0, shelfHeight = 0, nextX = 0;
    };
    static constexpr int kPageSize = 512;
    void place(Glyph& g, SDL_Surface* picture);
    // A clear texture of kPageSize x kPageSize for `page` (of its format); false when SDL refuses.
    bool newPage(Page& page);

    SDL_Renderer* renderer_;
    std::map<Key, Glyph> glyphs_;
    std::vector<Page> pages_;
};

}  // namespace backend
