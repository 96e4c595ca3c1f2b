/*
 * Decodes a text to code points once, then tests each point against character classes. Both public
 * checks fail when decoding fails; the one for names also refuses invisible characters and needs
 * something visible.
 */
#include "tools/gameserver/world/Names.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace tools::world::names {
namespace {

// The code points of the text, or nothing when it is not well-formed UTF-8.
std::optional<std::vector<char32_t>> decode(std::string_view text) {
    std::vector<char32_t> out;
    size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        size_t n;
        char32_t cp;
        // The smallest code point this length may carry; a lower result is an overlong form.
        char32_t min;
        if (c < 0x80) {
            n = 1, cp = c, min = 0;
        } else if (c >= 0xC2 && c <= 0xDF) {
            n = 2, cp = c & 0x1F, min = 0x80;
        } else if (c >= 0xE0 && c <= 0xEF) {
            n = 3, cp = c & 0x0F, min = 0x800;
        } else if (c >= 0xF0 && c <= 0xF4) {
            n = 4, cp = c & 0x07, min = 0x10000;
        } else {
            return std::nullopt;  // a continuation byte, C0, C1 or F5..FF
        }
        // Checked before the continuation bytes are read, so a sequence cut off at the end never
        // reads past the text.
        if (i + n > text.size()) return std::nullopt;
        for (size_t k = 1; k < n; ++k) {
            const auto b = static_cast<unsigned char>(text[i + k]);
            if ((b >> 6) != 0x2) return std::nullopt;
            // Each continuation byte adds six bits: E4 B8 AD goes 0x4, 0x138, 0x4E2D.
            cp = (cp << 6) | (b & 0x3F);
        }
        // The lead byte alone cannot rule these out: E0 80 80 decodes to 0, below 0x800, and F4 90
        // 80 80 to 0x110000.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
        out.push_back(cp);
        i += n;
    }
    return out;
}

bool isControl(char32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F);
}

bool isSpace(char32_t cp) {
    return cp == 0x20 || cp == 0xA0 || cp == 0x1680 || (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 ||
           cp == 0x2029 || cp == 0x202F || cp == 0x205F || cp == 0x3000;
}

// Characters that draw nothing: format characters, fillers, variation selectors, tags.
bool isInvisible(char32_t cp) {
    return cp == 0xAD || cp == 0x34F || cp == 0x61C || cp == 0x115F || cp == 0x1160 || cp == 0x17B4 ||
           cp == 0x17B5 || (cp >= 0x180B && cp <= 0x180F) || (cp >= 0x200B && cp <= 0x200F) ||
           (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2060 && cp <= 0x206F) || cp == 0x3164 ||
           (cp >= 0xFE00 && cp <= 0xFE0F) || cp == 0xFEFF || cp == 0xFFA0 || (cp >= 0xFFF0 && cp <= 0xFFFB) ||
           (cp >= 0x1D173 && cp <= 0x1D17A) || (cp >= 0xE0000 && cp <= 0xE0FFF);
}

}  // namespace

// An empty text passes, since there is no point to refuse.
bool isCleanText(std::string_view text) {
    const auto points = decode(text);
    if (!points) return false;
    for (char32_t cp : *points)
        if (isControl(cp)) return false;
    return true;
}

bool isShownName(std::string_view name) {
    const auto points = decode(name);
    if (!points) return false;
    bool shows = false;
    for (char32_t cp : *points) {
        if (isControl(cp) || isInvisible(cp)) return false;
        // Spaces are allowed but do not count as visible, so an empty or all-space name is
        // refused.
        if (!isSpace(cp)) shows = true;
    }
    return shows;
}

}  // namespace tools::world::names
