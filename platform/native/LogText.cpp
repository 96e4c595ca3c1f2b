/*
 * Copies text one UTF-8 character at a time, replacing control characters and malformed bytes with
 * hex escapes. The decoder answers a length and a code point, and the loop picks the output form
 * from those two. Backslashes in the input are not doubled, so the result is for reading, not for
 * decoding back.
 */
#include "platform/native/LogText.hpp"

#include <cstdio>

namespace korin {
namespace {

void appendEscape(std::string& out, unsigned value, int digits) {
    static const char kHex[] = "0123456789abcdef";
    out += digits == 2 ? "\\x" : "\\u";
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) out.push_back(kHex[(value >> shift) & 0xF]);
}

// Bytes of the well-formed UTF-8 character at text[i] (1 for ASCII), 0 when there is none.
size_t characterAt(std::string_view text, size_t i, unsigned& codePoint) {
    const auto c = static_cast<unsigned char>(text[i]);
    size_t n;
    unsigned min;
    if (c < 0x80) return codePoint = c, 1;
    // 0xC0 and 0xC1 could only begin overlong forms, so they are no lead bytes.
    if (c >= 0xC2 && c <= 0xDF)
        n = 2, codePoint = c & 0x1F, min = 0x80;
    else if (c >= 0xE0 && c <= 0xEF)
        n = 3, codePoint = c & 0x0F, min = 0x800;
    else if (c >= 0xF0 && c <= 0xF4)
        n = 4, codePoint = c & 0x07, min = 0x10000;
    else
        return 0;
    if (i + n > text.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        const auto b = static_cast<unsigned char>(text[i + k]);
        if ((b >> 6) != 0x2) return 0;
        codePoint = (codePoint << 6) | (b & 0x3F);
    }
    // The minimum rejects overlong forms: E0 80 80 decodes to 0, below 0x800.
    if (codePoint < min || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return 0;
    return n;
}

}  // namespace

std::string escapeForLog(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        unsigned cp = 0;
        const size_t n = characterAt(text, i, cp);
        if (n == 0) {
            appendEscape(out, static_cast<unsigned char>(text[i]), 2);  // not UTF-8
            // Only one byte is skipped, so a valid character right after a broken one is still
            // found.
            ++i;
            continue;
        }
        if (cp < 0x20 || cp == 0x7F)
            appendEscape(out, cp, 2);
        else if (cp >= 0x80 && cp <= 0x9F)
            appendEscape(out, cp, 4);
        else
            out.append(text.substr(i, n));
        i += n;
    }
    return out;
}

void writeLogLine(std::string_view who, std::string_view line) {
    // Built whole and written with one call, so lines from several threads do not mix. Only the
    // line is escaped; the name goes out as given.
    const std::string text = "[" + std::string(who) + "] " + escapeForLog(line) + "\n";
    std::fwrite(text.data(), 1, text.size(), stderr);
}

}  // namespace korin
