#pragma once
// White pictures of single characters (or short runs) in a system font, for tinting with the
// vertex colour: the fill, the outline ring and the shadow all come from these. Fonts come
// from the engine's FontCache, so drawn glyphs have the metrics the labels were laid out with.
#include <map>
#include <string>
#include <tuple>

struct SDL_Renderer;
struct SDL_Texture;

namespace backend {

class GlyphCache {
public:
    struct Glyph {
        SDL_Texture* texture = nullptr;  // nullptr: nothing to draw (space, missing font)
        int width = 0;                   // pixels
        int height = 0;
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
    SDL_Renderer* renderer_;
    std::map<Key, Glyph> glyphs_;
};

}  // namespace backend
