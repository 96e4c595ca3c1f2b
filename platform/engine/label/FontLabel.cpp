#include "platform/engine/label/FontLabel.hpp"

#include <SDL_ttf.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <iterator>
#include <string_view>
#include <unordered_map>

#include "platform/engine/label/FontCache.hpp"

namespace engine {

namespace {

// Calls `each` with every UTF-8 character of the text in order; a malformed byte counts as
// one character.
template <class Each>
void forEachUtf8(const std::string& text, Each&& each) {
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        if (i + len > text.size()) len = 1;
        for (size_t k = 1; k < len; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) len = 1;
        each(std::string_view(text).substr(i, len));
        i += len;
    }
}

}  // namespace

std::vector<std::string> splitUtf8(const std::string& text) {
    std::vector<std::string> out;
    out.reserve(text.size());
    forEachUtf8(text, [&out](std::string_view ch) { out.emplace_back(ch); });
    return out;
}

namespace {

double textWidth(TTF_Font* font, const std::string& s) {
    if (!font || s.empty()) return 0;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0;
    return w;
}

// The code point of one UTF-8 character as splitUtf8 cuts them (a stray byte stands for itself).
uint32_t codePoint(std::string_view ch) {
    const auto b = [&ch](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(ch[i])); };
    switch (ch.size()) {
        case 2:
            return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
        case 3:
            return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
        case 4:
            return ((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
        default:
            return ch.empty() ? 0 : b(0);
    }
}

// Pen advances: each glyph is measured once, with the font's kerning to the glyph before it,
// so laying out a text costs time in proportion to its length.
class Pen {
public:
    explicit Pen(TTF_Font* font) : font_(font) { std::fill(std::begin(ascii_), std::end(ascii_), UNMEASURED); }
    // The advance of ch after the previous character of the line (none at a line's start).
    double advance(uint32_t previous, uint32_t ch) {
        if (!font_) return 0;
        const int kern = previous ? TTF_GetFontKerningSizeGlyphs32(font_, previous, ch) : 0;
        return glyphAdvance(ch) + kern;
    }

private:
    int glyphAdvance(uint32_t ch) {
        // Digits, Latin letters and signs (most texts that change at every hit) kept in a
        // table, the rest by code point.
        if (ch < ASCII && ascii_[ch] != UNMEASURED) return ascii_[ch];
        if (ch >= ASCII)
            if (auto it = advances_.find(ch); it != advances_.end()) return it->second;
        int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
        if (TTF_GlyphMetrics32(font_, ch, &minx, &maxx, &miny, &maxy, &adv) != 0) adv = 0;
        if (ch < ASCII)
            ascii_[ch] = adv;
        else
            advances_.emplace(ch, adv);
        return adv;
    }

    static constexpr uint32_t ASCII = 128;
    static constexpr int UNMEASURED = INT32_MIN;
    TTF_Font* font_;
    int ascii_[ASCII];
    std::unordered_map<uint32_t, int> advances_;
};

}  // namespace

std::shared_ptr<FontLabel> FontLabel::create(const std::string& text, const std::string& fontName,
                                             double fontSize, const Size& dimensions, TextAlignH h,
                                             TextAlignV v) {
    auto l = std::make_shared<FontLabel>();
    l->text_ = text;
    l->fontName_ = fontName;
    l->fontSize_ = fontSize;
    l->dimensions_ = dimensions;
    l->hAlign_ = h;
    l->vAlign_ = v;
    l->relayout();
    return l;
}

void FontLabel::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    relayout();
}
void FontLabel::setFontName(const std::string& name) {
    fontName_ = name;
    relayout();
}
void FontLabel::setFontSize(double size) {
    fontSize_ = size;
    relayout();
}
void FontLabel::setDimensions(const Size& d) {
    dimensions_ = d;
    relayout();
}
void FontLabel::setHorizontalAlignment(TextAlignH a) {
    hAlign_ = a;
    relayout();
}
void FontLabel::setVerticalAlignment(TextAlignV a) {
    vAlign_ = a;
    relayout();
}
void FontLabel::enableOutline(const Color3& color, double width) {
    outlineColor_ = color;
    outlineWidth_ = std::max(0.0, width);
    relayout();
}
void FontLabel::disableOutline() {
    outlineWidth_ = 0;
    relayout();
}
void FontLabel::enableShadow(const Color3& color, const Vec2& offset, double blurRadius) {
    shadow_ = true;
    shadowColor_ = color;
    shadowOffset_ = offset;
    shadowBlur_ = blurRadius;
}

void FontLabel::relayout() {
    // Glyph children are this label's own; other children stay. While the label has no
    // other children (the usual case) its glyph sprites are laid out again in place, so that
    // a readout changing at every hit allocates nothing once it has had as many characters;
    // else they all go and new ones come after the other children.
    const bool inPlace = getChildrenCount() == glyphSprites_.size() &&
                         std::all_of(glyphSprites_.begin(), glyphSprites_.end(),
                                     [this](const auto& s) { return s->getParent() == this; });
    if (!inPlace) removeGlyphSprites(0);
    glyphs_.clear();

    TTF_Font* font = FontCache::instance().font(fontName_, fontSize_);
    const double fontHeight = font ? TTF_FontHeight(font) : 0;
    const double lineSkip = font ? TTF_FontLineSkip(font) : 0;

    // The glyphs in text order, each with its line and, for now, its pen position in that
    // line as the cell's x; lines wrap at the dimension width.
    Pen pen(font);
    int line = 0;
    bool lineEmpty = true;
    double run = 0;         // pen position after the line's last character
    uint32_t previous = 0;  // that character, for kerning
    forEachUtf8(text_, [&](std::string_view ch) {
        if (ch == "\n") {
            ++line;
            lineEmpty = true;
            run = 0;
            previous = 0;
            return;
        }
        const uint32_t cp = codePoint(ch);
        double adv = pen.advance(previous, cp);
        if (dimensions_.width > 0 && !lineEmpty && run + adv + 2 * outlineWidth_ > dimensions_.width) {
            ++line;
            run = 0;
            adv = pen.advance(0, cp);
        }
        glyphs_.push_back(Glyph{std::string(ch), Rect(run, 0, 0, 0), line});
        lineEmpty = false;
        run += adv;
        previous = cp;
    });
    const size_t lineCount = size_t(line) + 1;

    // Each line's width as the font measures the whole line (its last glyph's ink included).
    lineWidths_.assign(lineCount, 0);
    double maxW = 0;
    for (size_t g = 0; g < glyphs_.size();) {
        const int li = glyphs_[g].line;
        lineText_.clear();
        for (; g < glyphs_.size() && glyphs_[g].line == li; ++g) lineText_ += glyphs_[g].text;
        lineWidths_[size_t(li)] = textWidth(font, lineText_);
        maxW = std::max(maxW, lineWidths_[size_t(li)]);
    }
    if (text_.empty()) {
        textSize_ = Size();
    } else {
        double h = fontHeight + lineSkip * double(lineCount - 1);
        textSize_ = Size(maxW + 2 * outlineWidth_, h + 2 * outlineWidth_);
    }
    Size box(dimensions_.width > 0 ? dimensions_.width : textSize_.width,
             dimensions_.height > 0 ? dimensions_.height : textSize_.height);
    setContentSize(box);

    double blockTop;
    switch (vAlign_) {
        case TextAlignV::TOP:
            blockTop = box.height;
            break;
        case TextAlignV::CENTER:
            blockTop = (box.height + textSize_.height) / 2;
            break;
        default:
            blockTop = textSize_.height;
            break;
    }
    for (size_t g = 0; g < glyphs_.size(); ++g) {
        Glyph& glyph = glyphs_[g];
        const size_t li = size_t(glyph.line);
        const double lw = lineWidths_[li];
        double x0 = outlineWidth_;
        if (hAlign_ == TextAlignH::CENTER) x0 = (box.width - lw) / 2;
        if (hAlign_ == TextAlignH::RIGHT) x0 = box.width - lw - outlineWidth_;
        const double top = blockTop - outlineWidth_ - lineSkip * double(li);
        const double penX = glyph.cell.origin.x;
        const bool lastInLine = g + 1 == glyphs_.size() || glyphs_[g + 1].line != glyph.line;
        const double x = x0 + penX;
        // A cell reaches the next character's pen position; the last one the line's end.
        const double end = x0 + (lastInLine ? std::max(lw, penX) : glyphs_[g + 1].cell.origin.x);
        const double adv = end - x;
        glyph.cell = Rect(x, top - fontHeight, adv, fontHeight);
        const bool made = g >= glyphSprites_.size();
        if (made) glyphSprites_.push_back(Sprite::create());
        Sprite& sprite = *glyphSprites_[g];
        sprite.setName(glyph.text);
        sprite.setContentSize(glyph.cell.size);
        sprite.setPosition(x + adv / 2, top - fontHeight / 2);
        if (made) addChild(glyphSprites_[g], 0, int(g) + 1);
    }
    // The glyphs a longer text had before go.
    if (glyphSprites_.size() > glyphs_.size()) removeGlyphSprites(glyphs_.size());
}

void FontLabel::removeGlyphSprites(size_t from) {
    if (glyphSprites_.size() <= from) return;
    std::vector<const Node*> gone;
    gone.reserve(glyphSprites_.size() - from);
    for (size_t i = from; i < glyphSprites_.size(); ++i) gone.push_back(glyphSprites_[i].get());
    std::sort(gone.begin(), gone.end());
    removeChildrenIf([&gone](const Node& n) { return std::binary_search(gone.begin(), gone.end(), &n); });
    glyphSprites_.resize(from);
}

}  // namespace engine
