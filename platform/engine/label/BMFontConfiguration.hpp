#pragma once
// A bitmap font read from a ".fnt" file in the text form: lines tagged info, common,
// page, chars, char, kernings and kerning, each a run of key=value pairs (values may be
// quoted). The parser is strict and bounded, because font files arrive with patches:
//  - the file, its lines, the number of pages, glyphs and kerning pairs are capped;
//  - every number must be a whole decimal integer inside its range, with nothing after it;
//  - an unknown line tag, a duplicate glyph or page, a page id outside the declared count,
//    a glyph on an undeclared page, a count that disagrees with the lines, a page file that
//    leaves the font's folder ("..", absolute) or a glyph outside its page's picture is an
//    error; the font is then refused as a whole.
// Unknown keys on known lines are ignored (font tools add their own).
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/core/Geometry.hpp"
#include "platform/engine/texture/Texture.hpp"

namespace engine {

class BMFontConfiguration {
public:
    static constexpr size_t kMaxFileBytes = 4u << 20;
    static constexpr size_t kMaxLineBytes = 4096;
    static constexpr int kMaxPages = 16;
    static constexpr size_t kMaxGlyphs = 65536;
    static constexpr size_t kMaxKernings = 262144;

    struct Glyph {
        uint32_t id = 0;  // Unicode code point
        Rect rect;        // in the page picture, pixels from its top-left corner
        int xOffset = 0;  // from the pen to the picture's left edge
        int yOffset = 0;  // from the line's top down to the picture's top edge
        int xAdvance = 0;
        int page = 0;
    };

    // Parses the text of a font file. `fntPath` is only used to resolve page names (relative
    // to its folder). Answers nullptr and sets *error on any fault; no picture is loaded.
    static std::shared_ptr<BMFontConfiguration> parse(const std::string& text, const std::string& fntPath,
                                                      std::string* error);
    // Reads, parses and loads the page pictures through the texture cache; the answer is
    // kept per resolved path. nullptr with one "[ERR] [BitmapFontLabel]" log line on a fault.
    static std::shared_ptr<BMFontConfiguration> load(const std::string& fntFile);
    static const std::string& lastError();
    static void purgeCache();

    int getLineHeight() const { return lineHeight_; }
    int getBase() const { return base_; }
    const Glyph* glyph(uint32_t id) const;
    // Extra advance between two glyphs (0 when the pair has none).
    int kerning(uint32_t first, uint32_t second) const;
    // Page file names as resolved resource names, by page id.
    const std::vector<std::string>& pageFiles() const { return pageFiles_; }
    // Loaded pictures by page id (empty until load() filled them).
    const std::vector<std::shared_ptr<Texture>>& pages() const { return pages_; }
    size_t glyphCount() const { return glyphs_.size(); }

private:
    int lineHeight_ = 0;
    int base_ = 0;
    int scaleW_ = 0;
    int scaleH_ = 0;
    std::vector<std::string> pageFiles_;
    std::vector<std::shared_ptr<Texture>> pages_;
    std::unordered_map<uint32_t, Glyph> glyphs_;
    std::unordered_map<uint64_t, int> kernings_;
};

}  // namespace engine
