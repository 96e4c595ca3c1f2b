#include "platform/engine/label/FontLabel.hpp"

#include <SDL_ttf.h>

#include <algorithm>

#include "platform/engine/label/FontCache.hpp"

namespace engine {

std::vector<std::string> splitUtf8(const std::string& text) {
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        if (i + len > text.size()) len = 1;
        for (size_t k = 1; k < len; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) len = 1;
        out.push_back(text.substr(i, len));
        i += len;
    }
    return out;
}

namespace {

double textWidth(TTF_Font* font, const std::string& s) {
    if (!font || s.empty()) return 0;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0;
    return w;
}

}  // namespace

std::shared_ptr<FontLabel> FontLabel::create(const std::string& text, const std::string& fontName, double fontSize,
                                           const Size& dimensions, TextAlignH h, TextAlignV v) {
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
    // Glyph children are this label's own; other children stay.
    for (size_t i = 0; i < glyphs_.size(); ++i) removeChildByTag(int(i) + 1, true);
    glyphs_.clear();

    TTF_Font* font = FontCache::instance().font(fontName_, fontSize_);
    std::vector<std::string> chars = splitUtf8(text_);
    double fontHeight = font ? TTF_FontHeight(font) : 0;
    double lineSkip = font ? TTF_FontLineSkip(font) : 0;

    // Lines of characters, wrapped at the dimension width.
    std::vector<std::vector<std::string>> lines(1);
    std::vector<std::string> lineText(1);
    for (const auto& ch : chars) {
        if (ch == "\n") {
            lines.emplace_back();
            lineText.emplace_back();
            continue;
        }
        if (dimensions_.width > 0 && !lines.back().empty() &&
            textWidth(font, lineText.back() + ch) + 2 * outlineWidth_ > dimensions_.width) {
            lines.emplace_back();
            lineText.emplace_back();
        }
        lines.back().push_back(ch);
        lineText.back() += ch;
    }

    double maxW = 0;
    for (const auto& t : lineText) maxW = std::max(maxW, textWidth(font, t));
    if (text_.empty()) {
        textSize_ = Size();
    } else {
        double h = fontHeight + lineSkip * double(lines.size() - 1);
        textSize_ = Size(maxW + 2 * outlineWidth_, h + 2 * outlineWidth_);
    }
    Size box(dimensions_.width > 0 ? dimensions_.width : textSize_.width,
             dimensions_.height > 0 ? dimensions_.height : textSize_.height);
    setContentSize(box);

    double blockTop;
    switch (vAlign_) {
        case TextAlignV::TOP: blockTop = box.height; break;
        case TextAlignV::CENTER: blockTop = (box.height + textSize_.height) / 2; break;
        default: blockTop = textSize_.height; break;
    }
    int tag = 1;
    for (size_t li = 0; li < lines.size(); ++li) {
        double lw = textWidth(font, lineText[li]);
        double x0 = outlineWidth_;
        if (hAlign_ == TextAlignH::CENTER) x0 = (box.width - lw) / 2;
        if (hAlign_ == TextAlignH::RIGHT) x0 = box.width - lw - outlineWidth_;
        double top = blockTop - outlineWidth_ - lineSkip * double(li);
        std::string prefix;
        for (const auto& ch : lines[li]) {
            double x = x0 + textWidth(font, prefix);
            prefix += ch;
            double adv = x0 + textWidth(font, prefix) - x;
            Glyph g{ch, Rect(x, top - fontHeight, adv, fontHeight), int(li)};
            glyphs_.push_back(g);
            auto sprite = Sprite::create();
            sprite->setName(ch);
            sprite->setContentSize(g.cell.size);
            sprite->setPosition(x + adv / 2, top - fontHeight / 2);
            addChild(sprite, 0, tag++);
        }
    }
}

}  // namespace engine
