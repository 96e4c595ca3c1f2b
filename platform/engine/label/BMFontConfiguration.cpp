/*
 * Reads text font descriptions into glyph and kerning tables and keeps the loaded fonts for reuse.
 * Loading resolves the path, looks in the cache, checks the file size, parses, fetches the page
 * pictures and compares the glyphs with them; a font enters the cache only after all of that
 * succeeds. Inside the parser the helpers report a fault by throwing, and parse() turns it into a
 * null result with a message. Loading faults go to one shared error text.
 */
#include "platform/engine/label/BMFontConfiguration.hpp"

#include <filesystem>

#include "platform/engine/base/FileUtils.hpp"
#include "platform/engine/base/Log.hpp"
#include "platform/engine/texture/TextureCache.hpp"

namespace engine {

namespace {

constexpr int kMaxCoord = Texture::kMaxEdge;
constexpr int64_t kMaxCodePoint = 0x10FFFF;

// Thrown by the parsing helpers and caught at the end of parse(), so it does not reach callers of
// the class.
struct ParseError {
    std::string text;
};

[[noreturn]] void fail(size_t line, const std::string& what) {
    throw ParseError{"line " + std::to_string(line) + ": " + what};
}

using Pairs = std::map<std::string, std::string>;

// Splits "tag key=value key="quoted value" ..." into the tag and its pairs.
std::string tokenize(const std::string& line, size_t lineNo, Pairs& pairs) {
    size_t i = 0;
    auto skipSpace = [&] {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    };
    auto isKeyChar = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    };
    skipSpace();
    size_t start = i;
    while (i < line.size() && isKeyChar(line[i])) ++i;
    std::string tag = line.substr(start, i - start);
    // A line whose first non-blank character cannot be part of a key, such as '#', ends here.
    if (tag.empty()) fail(lineNo, "no line tag");
    while (true) {
        skipSpace();
        if (i >= line.size()) break;
        start = i;
        while (i < line.size() && isKeyChar(line[i])) ++i;
        std::string key = line.substr(start, i - start);
        // The '=' must follow the key directly: "x=5" is accepted, "x =5" is refused.
        if (key.empty() || i >= line.size() || line[i] != '=') fail(lineNo, "expected key=value");
        ++i;
        std::string value;
        if (i < line.size() && line[i] == '"') {
            // There are no escapes: the value ends at the next quote, and blanks inside it are
            // kept.
            size_t close = line.find('"', i + 1);
            if (close == std::string::npos) fail(lineNo, "unterminated quoted value of '" + key + "'");
            value = line.substr(i + 1, close - i - 1);
            i = close + 1;
            // Without this check, file="a.png"id=0 would be read as two pairs.
            if (i < line.size() && line[i] != ' ' && line[i] != '\t') fail(lineNo, "text after quoted value");
        } else {
            start = i;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
            value = line.substr(start, i - start);
        }
        pairs[key] = value;  // a repeated key: the last one holds
    }
    return tag;
}

// Accepts an optional sign and one to ten digits, then checks the signed result against lo and hi,
// both inclusive. "-12" gives -12; "1.5", "12a" and a lone "-" are refused.
int64_t parseInt(const std::string& s, size_t lineNo, const std::string& key, int64_t lo, int64_t hi) {
    size_t i = 0;
    bool neg = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) neg = s[i++] == '-';
    // Ten digits reach at most 9999999999, so the sum below cannot overflow 64 bits.
    if (i >= s.size() || s.size() - i > 10) fail(lineNo, "bad number for '" + key + "'");
    int64_t v = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') fail(lineNo, "bad number for '" + key + "'");
        v = v * 10 + (s[i] - '0');
    }
    if (neg) v = -v;
    if (v < lo || v > hi) fail(lineNo, "'" + key + "' out of range");
    return v;
}

// For required keys. The range is checked before the caller narrows the result, so the casts to
// int and uint32_t in parse() keep the value.
int64_t need(const Pairs& p, const std::string& key, size_t lineNo, int64_t lo, int64_t hi) {
    auto it = p.find(key);
    if (it == p.end()) fail(lineNo, "missing '" + key + "'");
    return parseInt(it->second, lineNo, key, lo, hi);
}

// Only an absent key gives nullopt; a key that is present with a bad value is still an error.
std::optional<int64_t> maybe(const Pairs& p, const std::string& key, size_t lineNo, int64_t lo, int64_t hi) {
    auto it = p.find(key);
    if (it == p.end()) return std::nullopt;
    return parseInt(it->second, lineNo, key, lo, hi);
}

// Page names stay inside the font's folder.
std::string resolvePage(const std::string& fntPath, const std::string& file, size_t lineNo) {
    if (file.empty()) fail(lineNo, "empty page file");
    // Any ".." is refused, even inside a plain name such as "a..b.png".
    if (FileUtils::isAbsolute(file) || file.find("..") != std::string::npos ||
        file.find('\\') != std::string::npos)
        fail(lineNo, "page file \"" + file + "\" leaves the font's folder");
    // The slash is kept with the folder: "fonts/a.fnt" and "a.png" give "fonts/a.png". A font path
    // without a slash leaves the name as it is.
    size_t slash = fntPath.find_last_of('/');
    return slash == std::string::npos ? file : fntPath.substr(0, slash + 1) + file;
}

// The first code point fills the upper 32 bits, so the pair is ordered: (65, 86) and (86, 65) have
// different keys.
uint64_t pairKey(uint32_t a, uint32_t b) {
    return (uint64_t(a) << 32) | b;
}

// A static inside the function is built at first use, so callers do not depend on the
// initialisation order of globals.
std::unordered_map<std::string, std::shared_ptr<BMFontConfiguration>>& cache() {
    static std::unordered_map<std::string, std::shared_ptr<BMFontConfiguration>> c;
    return c;
}

// Written when a load fails and not cleared by a later success, so it is meaningful only right
// after a null result from load().
std::string& lastErrorText() {
    static std::string e;
    return e;
}

}  // namespace

// Works line by line, checking what a single line can show at once and leaving totals and missing
// pages until after the loop. The result is returned only if every check passes, so a partly
// filled configuration is not handed out.
std::shared_ptr<BMFontConfiguration> BMFontConfiguration::parse(const std::string& text,
                                                                const std::string& fntPath,
                                                                std::string* error) {
    auto cfg = std::shared_ptr<BMFontConfiguration>(new BMFontConfiguration());
    try {
        if (text.size() > kMaxFileBytes)
            throw ParseError{"file larger than " + std::to_string(kMaxFileBytes)};
        bool haveCommon = false, haveInfo = false;
        int pageCount = 0;
        std::vector<bool> pageSeen;
        std::optional<int64_t> charsDeclared, kerningsDeclared;
        size_t kerningLines = 0;
        size_t lineNo = 0;
        size_t pos = 0;
        while (pos < text.size()) {
            size_t end = text.find('\n', pos);
            if (end == std::string::npos) end = text.size();
            std::string line = text.substr(pos, end - pos);
            pos = end + 1;
            // Blank lines are counted too, so the number in an error matches the one a text editor
            // shows.
            ++lineNo;
            // Accepts files with CRLF line ends; a '\r' anywhere else is caught as a control
            // character below.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.size() > kMaxLineBytes) fail(lineNo, "line too long");
            for (char c : line)
                if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F)
                    fail(lineNo, "control character");
            if (line.find_first_not_of(" \t") == std::string::npos) continue;

            Pairs p;
            const std::string tag = tokenize(line, lineNo, p);
            if (tag == "info") {
                if (haveInfo) fail(lineNo, "second info line");
                haveInfo = true;
            } else if (tag == "common") {
                if (haveCommon) fail(lineNo, "second common line");
                haveCommon = true;
                cfg->lineHeight_ = int(need(p, "lineHeight", lineNo, 1, kMaxCoord));
                cfg->base_ = int(need(p, "base", lineNo, 0, kMaxCoord));
                cfg->scaleW_ = int(need(p, "scaleW", lineNo, 1, kMaxCoord));
                cfg->scaleH_ = int(need(p, "scaleH", lineNo, 1, kMaxCoord));
                pageCount = int(need(p, "pages", lineNo, 1, kMaxPages));
                // Sized in advance so that page lines may come in any order, each stored under its
                // id.
                cfg->pageFiles_.assign(size_t(pageCount), "");
                pageSeen.assign(size_t(pageCount), false);
            } else if (!haveCommon) {
                // The later tags are checked against the page count and page size, which are known
                // only once the common line has been read.
                fail(lineNo, "'" + tag + "' before the common line");
            } else if (tag == "page") {
                int id = int(need(p, "id", lineNo, 0, pageCount - 1));
                if (pageSeen[size_t(id)]) fail(lineNo, "page " + std::to_string(id) + " given twice");
                auto f = p.find("file");
                if (f == p.end()) fail(lineNo, "missing 'file'");
                cfg->pageFiles_[size_t(id)] = resolvePage(fntPath, f->second, lineNo);
                pageSeen[size_t(id)] = true;
            } else if (tag == "chars") {
                if (charsDeclared) fail(lineNo, "second chars line");
                charsDeclared = need(p, "count", lineNo, 0, int64_t(kMaxGlyphs));
            } else if (tag == "char") {
                if (cfg->glyphs_.size() >= kMaxGlyphs) fail(lineNo, "too many glyphs");
                Glyph g;
                g.id = uint32_t(need(p, "id", lineNo, 0, kMaxCodePoint));
                const int x = int(need(p, "x", lineNo, 0, kMaxCoord));
                const int y = int(need(p, "y", lineNo, 0, kMaxCoord));
                const int w = int(need(p, "width", lineNo, 0, kMaxCoord));
                const int h = int(need(p, "height", lineNo, 0, kMaxCoord));
                // The far edges may equal the page size: on a page 256 wide, x=250 with width=6
                // passes and width=7 fails.
                if (x + w > cfg->scaleW_ || y + h > cfg->scaleH_) fail(lineNo, "glyph outside the page");
                g.rect = Rect(x, y, w, h);
                g.xOffset = int(need(p, "xoffset", lineNo, -kMaxCoord, kMaxCoord));
                g.yOffset = int(need(p, "yoffset", lineNo, -kMaxCoord, kMaxCoord));
                g.xAdvance = int(need(p, "xadvance", lineNo, -kMaxCoord, kMaxCoord));
                // A char line without a page key belongs to page 0.
                g.page = int(maybe(p, "page", lineNo, 0, pageCount - 1).value_or(0));
                // emplace() does not replace an existing entry, and its false result reveals the
                // duplicate.
                if (!cfg->glyphs_.emplace(g.id, g).second)
                    fail(lineNo, "glyph " + std::to_string(g.id) + " given twice");
            } else if (tag == "kernings") {
                if (kerningsDeclared) fail(lineNo, "second kernings line");
                kerningsDeclared = need(p, "count", lineNo, 0, int64_t(kMaxKernings));
            } else if (tag == "kerning") {
                // Counts lines rather than table entries: a repeated pair overwrites its amount,
                // so the table can be smaller than the declared count that is compared below.
                if (++kerningLines > kMaxKernings) fail(lineNo, "too many kerning pairs");
                auto a = uint32_t(need(p, "first", lineNo, 0, kMaxCodePoint));
                auto b = uint32_t(need(p, "second", lineNo, 0, kMaxCodePoint));
                cfg->kernings_[pairKey(a, b)] = int(need(p, "amount", lineNo, -kMaxCoord, kMaxCoord));
            } else {
                fail(lineNo, "unknown line tag '" + tag + "'");
            }
        }
        if (!haveCommon) throw ParseError{"no common line"};
        for (int i = 0; i < pageCount; ++i)
            if (!pageSeen[size_t(i)]) throw ParseError{"page " + std::to_string(i) + " missing"};
        // The count lines are optional; a count is compared only when it was given.
        if (charsDeclared && size_t(*charsDeclared) != cfg->glyphs_.size())
            throw ParseError{"chars count " + std::to_string(*charsDeclared) + " but " +
                             std::to_string(cfg->glyphs_.size()) + " char lines"};
        if (kerningsDeclared && size_t(*kerningsDeclared) != kerningLines)
            throw ParseError{"kernings count " + std::to_string(*kerningsDeclared) + " but " +
                             std::to_string(kerningLines) + " kerning lines"};
    } catch (const ParseError& e) {
        if (error) *error = e.text;
        return nullptr;
    }
    return cfg;
}

// A failure after the path lookup is not remembered, so the next call reads the file again, while
// a finished font is returned straight from the cache.
std::shared_ptr<BMFontConfiguration> BMFontConfiguration::load(const std::string& fntFile) {
    auto refuse = [&](const std::string& why) -> std::shared_ptr<BMFontConfiguration> {
        lastErrorText() = fntFile + ": " + why;
        log("[ERR] [BitmapFontLabel] " + lastErrorText());
        return nullptr;
    };
    // Labels of one font are made at every hit: its file is looked for once, found or not.
    static FileLookupCache files;
    bool firstMiss = false;
    const std::string full = files.find(fntFile, &firstMiss);
    if (full.empty()) {
        // Only the first miss of a name is logged; later ones still set the error text, without
        // flooding the log.
        if (firstMiss) return refuse("file not found");
        lastErrorText() = fntFile + ": file not found";
        return nullptr;
    }
    // Keyed by the resolved path, so different names that lead to the same file share one
    // configuration.
    if (auto it = cache().find(full); it != cache().end()) return it->second;

    std::error_code ec;
    auto bytes = std::filesystem::file_size(full, ec);
    // Checked before reading, so an oversized file is not brought into memory. The error_code form
    // reports a failure without throwing.
    if (ec || bytes > kMaxFileBytes)
        return refuse("file missing or larger than " + std::to_string(kMaxFileBytes));
    auto text = FileUtils::instance().readText(full);
    if (!text) return refuse("unreadable");
    std::string error;
    // Passes the resolved path, so page names are taken relative to the folder where the font was
    // found.
    auto cfg = parse(*text, full, &error);
    if (!cfg) return refuse(error);

    // Pictures are appended in page id order, which lets Glyph::page index pages_ directly.
    for (const auto& page : cfg->pageFiles_) {
        auto tex = TextureCache::instance().addImage(page);
        if (!tex) return refuse("page picture \"" + page + "\" cannot be loaded");
        cfg->pages_.push_back(std::move(tex));
    }
    for (const auto& [id, g] : cfg->glyphs_) {
        const auto& tex = cfg->pages_[size_t(g.page)];
        // The parser compared glyphs with the page size the font declares; the real picture may be
        // smaller, so they are compared again here.
        if (g.rect.getMaxX() > tex->getPixelsWide() || g.rect.getMaxY() > tex->getPixelsHigh())
            return refuse("glyph " + std::to_string(id) + " lies outside its page picture");
    }
    cache()[full] = cfg;
    return cfg;
}

const std::string& BMFontConfiguration::lastError() {
    return lastErrorText();
}

void BMFontConfiguration::purgeCache() {
    // Labels that hold a configuration keep it alive through their shared_ptr; the next load()
    // builds a new one.
    cache().clear();
}

// The pointer leads into this configuration's table, so the caller must keep the configuration
// alive while using it.
const BMFontConfiguration::Glyph* BMFontConfiguration::glyph(uint32_t id) const {
    auto it = glyphs_.find(id);
    return it == glyphs_.end() ? nullptr : &it->second;
}

int BMFontConfiguration::kerning(uint32_t first, uint32_t second) const {
    if (kernings_.empty()) return 0;
    auto it = kernings_.find(pairKey(first, second));
    return it == kernings_.end() ? 0 : it->second;
}

}  // namespace engine
