/*
 * Lays out a text as one sprite per character from a bitmap font, with wrapping, kerning and
 * alignment. Each setter stores its value and rebuilds all glyphs. The layout makes two passes:
 * the first places glyphs relative to the start of their line and measures the lines, the second
 * shifts them into the box once its size is known.
 */
#include "platform/engine/label/BitmapFontLabel.hpp"

#include <algorithm>

#include "platform/engine/base/Log.hpp"

namespace engine {

// Expects the bytes of one character and answers U+FFFD when they are empty, when the first byte
// does not match the length, or when the result exceeds 0x10FFFF. For E2 82 AC the lead byte gives
// 2, then 0x82, then 0x20AC.
uint32_t decodeUtf8(const std::string& c) {
    if (c.empty()) return 0xFFFD;
    const auto b0 = static_cast<unsigned char>(c[0]);
    if (c.size() == 1) return b0 < 0x80 ? b0 : 0xFFFD;
    uint32_t cp;
    if (c.size() == 2 && (b0 >> 5) == 0x6)
        cp = b0 & 0x1F;
    else if (c.size() == 3 && (b0 >> 4) == 0xE)
        cp = b0 & 0x0F;
    else if (c.size() == 4 && (b0 >> 3) == 0x1E)
        cp = b0 & 0x07;
    else
        return 0xFFFD;
    for (size_t i = 1; i < c.size(); ++i) cp = (cp << 6) | (static_cast<unsigned char>(c[i]) & 0x3F);
    return cp > 0x10FFFF ? 0xFFFD : cp;
}

BitmapFontLabel::BitmapFontLabel() {
    setAnchorPoint(Vec2(0.5, 0.5));
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
}

std::shared_ptr<BitmapFontLabel> BitmapFontLabel::create() {
    return std::make_shared<BitmapFontLabel>();
}

std::shared_ptr<BitmapFontLabel> BitmapFontLabel::create(const std::string& text, const std::string& fntFile,
                                                         double width, TextAlignH alignment,
                                                         const Vec2& imageOffset) {
    auto config = BMFontConfiguration::load(fntFile);
    if (!config) return nullptr;
    // The fields are filled directly rather than through the setters, so the layout runs once.
    auto l = create();
    l->fntFile_ = fntFile;
    l->config_ = std::move(config);
    l->text_ = text;
    l->dimensions_.width = width;
    l->hAlign_ = alignment;
    l->imageOffset_ = imageOffset;
    l->relayout();
    return l;
}

void BitmapFontLabel::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    relayout();
}

bool BitmapFontLabel::setFntFile(const std::string& fntFile) {
    auto config = BMFontConfiguration::load(fntFile);
    // A font that fails to load leaves the current font and layout untouched.
    if (!config) return false;
    fntFile_ = fntFile;
    config_ = std::move(config);
    relayout();
    return true;
}

void BitmapFontLabel::setWidth(double width) {
    dimensions_.width = width;
    relayout();
}

void BitmapFontLabel::setDimensions(const Size& dimensions) {
    dimensions_ = dimensions;
    relayout();
}

void BitmapFontLabel::setAlignment(TextAlignH alignment) {
    hAlign_ = alignment;
    relayout();
}

void BitmapFontLabel::setVerticalAlignment(TextAlignV alignment) {
    vAlign_ = alignment;
    relayout();
}

void BitmapFontLabel::setImageOffset(const Vec2& offset) {
    imageOffset_ = offset;
    relayout();
}

void BitmapFontLabel::relayout() {
    for (auto& g : glyphs_)
        if (g->getParent() == this) removeChild(g.get(), true);
    glyphs_.clear();
    lineCount_ = 0;
    // Without a font the label has no glyphs but still takes up its set dimensions, with negative
    // ones counted as 0.
    if (!config_) {
        setContentSize(
            Size(dimensions_.width > 0 ? dimensions_.width : 0, std::max(0.0, dimensions_.height)));
        return;
    }

    // A glyph waiting for the second pass; alignment needs line widths that are not known yet.
    struct Placed {
        std::shared_ptr<Sprite> sprite;
        double centreX = 0;  // from the line's start
        double centreBelowTop = 0;
        int line = 0;
    };
    std::vector<Placed> placed;
    std::vector<double> lineWidths(1, 0.0);
    const double wrapWidth = dimensions_.width > 0 ? dimensions_.width : 0;
    double pen = 0;
    double right = 0;  // rightmost picture edge of the current line
    uint32_t prev = 0;
    bool lineEmpty = true;
    int line = 0;
    uint32_t firstMissing = 0;
    bool missing = false;

    auto endLine = [&] {
        // The last picture may reach past its advance, and a trailing space may advance past its
        // picture, so the larger of the two counts.
        lineWidths.back() = std::max(pen, right);
        lineWidths.push_back(0);
        ++line;
        pen = 0;
        right = 0;
        lineEmpty = true;
        // Kerning does not reach across a line break.
        prev = 0;
    };

    for (const auto& ch : splitUtf8(text_)) {
        if (ch == "\n") {
            endLine();
            continue;
        }
        const uint32_t cp = decodeUtf8(ch);
        const auto* g = config_->glyph(cp);
        auto sprite = Sprite::create();
        sprite->setName(ch);
        if (!g) {
            if (!missing) firstMissing = cp;
            missing = true;
            // A missing glyph gets an empty sprite at the pen, which does not advance. prev stays
            // as it was, so the neighbours on both sides are kerned with each other.
            placed.push_back({sprite, pen, 0, line});
            continue;
        }
        double kern = lineEmpty ? 0 : config_->kerning(prev, cp);
        // Lines break between any two characters, not at words. The first glyph of a line is
        // exempt, so one wider than the label still gets placed. With width 100, pen 90, kerning
        // -1, offset 1 and a picture 12 wide, the edge would be 102 and the glyph moves down.
        if (wrapWidth > 0 && !lineEmpty && pen + kern + g->xOffset + g->rect.size.width > wrapWidth) {
            endLine();
            kern = 0;
        }
        pen += kern;
        Rect rect = g->rect;
        // The offset moves only the area cut from the page, not the metrics. If the moved area
        // leaves the page, the sprite has no picture but keeps its size and place.
        rect.origin = rect.origin + imageOffset_;
        const auto& page = config_->pages()[size_t(g->page)];
        if (rect.getMinX() >= 0 && rect.getMinY() >= 0 && rect.getMaxX() <= page->getPixelsWide() &&
            rect.getMaxY() <= page->getPixelsHigh())
            sprite->setSpriteFrame(SpriteFrame::create(page, rect));
        sprite->setContentSize(g->rect.size);
        placed.push_back(
            {sprite, pen + g->xOffset + g->rect.size.width / 2, g->yOffset + g->rect.size.height / 2, line});
        right = std::max(right, pen + g->xOffset + g->rect.size.width);
        pen += g->xAdvance;
        prev = cp;
        lineEmpty = false;
    }
    // The last line has no endLine() call, so its width is stored here. After a closing "\n" it is
    // an empty line that still counts.
    lineWidths.back() = std::max(pen, right);
    if (missing) {
        log("[BitmapFontLabel] " + fntFile_ + " has no glyph for code point " + std::to_string(firstMissing));
    }

    const double lineHeight = config_->getLineHeight();
    // lineWidths has one entry even for an empty text, which must count as no lines.
    lineCount_ = text_.empty() ? 0 : int(lineWidths.size());
    const double blockH = lineHeight * lineCount_;
    const double widest = *std::max_element(lineWidths.begin(), lineWidths.end());
    const Size box(wrapWidth > 0 ? wrapWidth : widest, dimensions_.height > 0 ? dimensions_.height : blockH);
    setContentSize(box);
    // The y of the text's top edge, measured upwards. In a box 100 high, two lines of 30 start at
    // 100 for top, 80 for centre and 60 for bottom.
    double blockTop = box.height;
    if (vAlign_ == TextAlignV::CENTER) blockTop = (box.height + blockH) / 2;
    if (vAlign_ == TextAlignV::BOTTOM) blockTop = blockH;

    int tag = 0;
    for (auto& p : placed) {
        double shift = 0;
        const double lw = lineWidths[size_t(p.line)];
        // Negative when a line is wider than the box, which then overhangs equally on both sides.
        if (hAlign_ == TextAlignH::CENTER) shift = (box.width - lw) / 2;
        if (hAlign_ == TextAlignH::RIGHT) shift = box.width - lw;
        const double top = blockTop - lineHeight * p.line;
        p.sprite->setPosition(shift + p.centreX, top - p.centreBelowTop);
        addChild(p.sprite, 0, tag++);
        glyphs_.push_back(p.sprite);
    }
}

}  // namespace engine
