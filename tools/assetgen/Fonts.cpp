/*
 * Turns UTF-8 text into per-character coverage masks and stamps each one twice, edge first and
 * fill over it, either around a point on a canvas or in a row on a bitmap font's page. The masks
 * come from SDL_ttf, or from the canvas's pixel font when the system font does not open or a
 * character does not render. Fitted text first searches for a size by measuring the line, then
 * takes the same drawing path. Each operation opens the font at its size and closes it again,
 * while SDL_ttf itself is started on first use and left running.
 */
#include "tools/assetgen/Fonts.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

#include "tools/assetgen/Canvas.hpp"
#include "tools/assetgen/Sheets.hpp"

namespace assetgen {

namespace fs = std::filesystem;

namespace {

// The system's CJK font (Debian's fonts-wqy-microhei, which scripts/bootstrap installs).
constexpr const char* SYSTEM_FONT = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
// Edge pixels on every side of a glyph: a stamped glyph takes its own width and height plus 4.
// Positions, cells and measurements all count on this.
constexpr int OUTLINE = 2;

// Splits text into code points, each with its own bytes. It expects well-formed UTF-8; a sequence
// cut off at the end yields the bytes that are there.
std::vector<std::pair<uint32_t, std::string>> codePoints(const std::string& text) {
    std::vector<std::pair<uint32_t, std::string>> out;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const size_t len = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // The mask keeps the lead byte's payload bits: 0x1F, 0x0F or 0x07 for two, three or four
        // bytes. "级" is E7 BA A7: 0x7, then 0x3A and 0x27 at six bits each, gives 0x7EA7.
        uint32_t cp = len == 1 ? lead : lead & (0x3F >> (len - 1));
        for (size_t k = 1; k < len && i + k < text.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.push_back({cp, text.substr(i, len)});
        i += len;
    }
    return out;
}

// One glyph's coverage (0..255 per pixel) and size.
struct Coverage {
    int width = 0, height = 0;
    // Row by row without padding, so pixel (x, y) is at y * width + x.
    std::vector<uint8_t> alpha;
};

Coverage rendered(TTF_Font* font, const std::string& character, int size) {
    Coverage c;
    if (font) {
        SDL_Surface* s = TTF_RenderUTF8_Blended(font, character.c_str(), SDL_Color{255, 255, 255, 255});
        // RGBA32 puts alpha in the fourth byte on any byte order, which the copy below relies on.
        // Rows are stepped by pitch, as a surface may pad them.
        SDL_Surface* rgba = s ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
        if (s) SDL_FreeSurface(s);
        if (rgba) {
            c.width = rgba->w, c.height = rgba->h;
            c.alpha.resize(static_cast<size_t>(c.width * c.height));
            for (int y = 0; y < c.height; ++y)
                for (int x = 0; x < c.width; ++x)
                    c.alpha[static_cast<size_t>(y * c.width + x)] =
                        static_cast<const uint8_t*>(rgba->pixels)[y * rgba->pitch + x * 4 + 3];
            SDL_FreeSurface(rgba);
            return c;
        }
    }
    // The pixel font: each of its pixels as a block of the glyph's height.
    const int scale = std::max(1, size / 8);
    // Whole multiples of 8 only: size 40 gives blocks of 5 and a height of 40, size 30 blocks of 3
    // and a height of 24. Below 16 the height stays 8.
    Canvas pixel(Canvas::textWidth(character, scale) + 2, 8 * scale);
    pixel.text(1, 0, character, scale, Rgba{255, 255, 255, 255});
    c.width = pixel.width(), c.height = pixel.height();
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) c.alpha.push_back(pixel.at(x, y).a);
    return c;
}

// A glyph's coverage painted at (x, y) with its outline: the coverage spread by OUTLINE
// pixels in the edge colour, then the glyph over it.
void stamp(Canvas& canvas, const Coverage& g, int x, int y, Rgba fill, Rgba edge) {
    // The whole edge goes down before any fill; in a single pass the 5 x 5 edge square of one
    // pixel would cover the fill of its neighbours.
    for (int pass = 0; pass < 2; ++pass)
        for (int gy = 0; gy < g.height; ++gy)
            for (int gx = 0; gx < g.width; ++gx) {
                const uint8_t a = g.alpha[static_cast<size_t>(gy * g.width + gx)];
                if (!a) continue;
                if (pass == 0) {
                    for (int dy = -OUTLINE; dy <= OUTLINE; ++dy)
                        for (int dx = -OUTLINE; dx <= OUTLINE; ++dx)
                            canvas.set(x + OUTLINE + gx + dx, y + OUTLINE + gy + dy,
                                       Rgba{edge.r, edge.g, edge.b, a});
                } else {
                    // Coverage takes the place of the alpha, so the alpha of fill and edge has no
                    // effect.
                    canvas.set(x + OUTLINE + gx, y + OUTLINE + gy, Rgba{fill.r, fill.g, fill.b, a});
                }
            }
}

// Null means the pixel font is to be used. The caller closes a font it gets.
TTF_Font* openSystemFont(int size) {
    const bool ttf = TTF_WasInit() || TTF_Init() == 0;
    return ttf && fs::exists(SYSTEM_FONT) ? TTF_OpenFont(SYSTEM_FONT, size) : nullptr;
}

}  // namespace

void drawText(Canvas& canvas, int cx, int cy, const std::string& text, int size, Rgba fill, Rgba edge) {
    TTF_Font* font = openSystemFont(size);
    std::vector<Coverage> glyphs;
    int width = 0, height = 0;
    for (const auto& [cp, character] : codePoints(text)) {
        glyphs.push_back(rendered(font, character, size));
        width += glyphs.back().width;
        height = std::max(height, glyphs.back().height);
    }
    if (font) TTF_CloseFont(font);
    // The outline hangs out on both sides of the centred glyphs: a width of 80 around cx 100
    // starts at 58, with the glyph boxes from 60 to 139.
    int x = cx - width / 2 - OUTLINE;
    for (const auto& g : glyphs) {
        stamp(canvas, g, x, cy - height / 2 - OUTLINE, fill, edge);
        // Stepping by the bare width lets neighbouring outlines overlap, so the line is wider than
        // its glyphs by one outline on each side only.
        x += g.width;
    }
}

namespace {

// The width and height one line of text takes at a glyph size, outline included.
std::pair<int, int> measured(const std::string& text, int size) {
    TTF_Font* font = openSystemFont(size);
    int w = 0, h = 0;
    if (font) {
        TTF_SizeUTF8(font, text.c_str(), &w, &h);
        TTF_CloseFont(font);
    } else {
        for (const auto& [cp, character] : codePoints(text)) {
            const Coverage g = rendered(nullptr, character, size);
            w += g.width, h = std::max(h, g.height);
        }
    }
    return {w + 2 * OUTLINE, h + 2 * OUTLINE};
}

// The largest glyph size at which the line fits w x h (at least 6).
int fittedSize(const std::string& text, int w, int h) {
    constexpr int PROBE = 40;
    const auto [pw, ph] = measured(text, PROBE);
    int size = std::max(
        6, static_cast<int>(PROBE * std::min(double(w) / std::max(1, pw), double(h) / std::max(1, ph))));
    while (size > 6) {
        const auto [sw, sh] = measured(text, size);
        if (sw <= w && sh <= h) break;
        --size;
    }
    return size;
}

}  // namespace

void drawFitted(Canvas& canvas, int cx, int cy, int w, int h, const std::string& text, Rgba fill, Rgba edge) {
    drawText(canvas, cx, cy, text, fittedSize(text, w, h), fill, edge);
}

// Lays the glyphs out in one row and describes each cell in the text file. A character given twice
// gets two cells and two entries.
bool writeBitmapFont(const std::string& fntPath, const std::string& characters, int size,
                     std::string* error) {
    TTF_Font* font = openSystemFont(size);
    const auto points = codePoints(characters);
    std::vector<Coverage> glyphs;
    int lineHeight = 0, pageWidth = 0;
    for (const auto& [cp, text] : points) {
        glyphs.push_back(rendered(font, text, size));
        lineHeight = std::max(lineHeight, glyphs.back().height + 2 * OUTLINE);
        // The same cell width and 2-pixel gap as the x step in the drawing loop; change both
        // together or the last glyphs run off the page.
        pageWidth += glyphs.back().width + 2 * OUTLINE + 2;
    }
    if (font) TTF_CloseFont(font);
    const std::string stem = fs::path(fntPath).stem().string();
    // A critical blow's numbers in red, the others in pale gold.
    const Rgba fill =
        stem.find("critical") != std::string::npos ? Rgba{255, 80, 50, 255} : Rgba{255, 232, 130, 255};
    const Rgba edge{40, 20, 10, 255};
    // Without characters both sums are 0, and the page is still one pixel.
    Canvas page(std::max(pageWidth, 1), std::max(lineHeight, 1));
    std::string chars;
    int x = 0;
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const Coverage& g = glyphs[i];
        const int w = g.width + 2 * OUTLINE, h = g.height + 2 * OUTLINE;
        stamp(page, g, x, 0, fill, edge);
        // The advance is one outline short of the cell, so edges overlap in running text: a glyph
        // 20 wide has a cell of 24 and an advance of 22, and the next cell starts 26 further on
        // the page.
        chars += "char id=" + std::to_string(points[i].first) + " x=" + std::to_string(x) +
                 " y=0 width=" + std::to_string(w) + " height=" + std::to_string(h) +
                 " xoffset=0 yoffset=0 xadvance=" + std::to_string(w - OUTLINE) + " page=0 chnl=15\n";
        x += w + 2;
    }
    const std::string pageFile = stem + "_0.png";
    // The picture is saved first, so a failure here leaves no new font file naming it. The font
    // file gives the bare file name, hence the same folder.
    if (!saveCanvas(page, (fs::path(fntPath).parent_path() / pageFile).string(), error)) return false;
    std::string text = "info face=\"" + stem + "\" size=" + std::to_string(size) +
                       " bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 "
                       "spacing=2,2\n";
    text += "common lineHeight=" + std::to_string(lineHeight) +
            " base=" + std::to_string(lineHeight - OUTLINE) + " scaleW=" + std::to_string(page.width()) +
            " scaleH=" + std::to_string(page.height()) + " pages=1 packed=0\n";
    text += "page id=0 file=\"" + pageFile + "\"\n";
    text += "chars count=" + std::to_string(points.size()) + "\n" + chars;
    std::ofstream out(fntPath, std::ios::binary);
    out << text;
    // Also catches a path that did not open, since writing to such a stream does nothing and
    // leaves it failed. The page picture is on disk by then.
    if (!out.good()) {
        if (error) *error = "cannot write " + fntPath;
        return false;
    }
    return true;
}

}  // namespace assetgen
