#pragma once
// A text label drawn with a system font. Its content size comes from the font's real
// metrics: the widest line (FreeType's advance sum, kerning included) by the font height
// plus one line skip per further line, both grown by twice the outline width; dimensions
// other than 0 replace the measured width and/or height, and a width above 0 wraps lines
// at that width (between any two characters, as Chinese text needs).
// Each character is one glyph child (a Sprite without texture, its content size the glyph
// cell, anchored at its centre) under the numeric tags 1, 2, 3 ... in text order; line
// breaks make no glyph. A renderer draws the text from glyphs() and the font settings.
// Layout measures each glyph once (its advance with the kerning to the one before), so its
// time grows with the length of the text, however long.
#include <string>
#include <vector>

#include "platform/engine/nodes/Sprite.hpp"

namespace engine {

enum class TextAlignH { LEFT = 0, CENTER = 1, RIGHT = 2 };
enum class TextAlignV { TOP = 0, CENTER = 1, BOTTOM = 2 };

class FontLabel : public Sprite {
public:
    NodeKind kind() const override { return NodeKind::FontLabel; }
    struct Glyph {
        std::string text;  // the UTF-8 character
        Rect cell;         // in node space, y up
        int line = 0;
    };

    static std::shared_ptr<FontLabel> create(const std::string& text, const std::string& fontName,
                                             double fontSize, const Size& dimensions = Size(),
                                             TextAlignH h = TextAlignH::LEFT, TextAlignV v = TextAlignV::TOP);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setFontName(const std::string& name);
    const std::string& getFontName() const { return fontName_; }
    void setFontSize(double size);
    double getFontSize() const { return fontSize_; }
    void setDimensions(const Size& dimensions);
    const Size& getDimensions() const { return dimensions_; }
    void setHorizontalAlignment(TextAlignH a);
    TextAlignH getHorizontalAlignment() const { return hAlign_; }
    void setVerticalAlignment(TextAlignV a);
    TextAlignV getVerticalAlignment() const { return vAlign_; }

    void enableOutline(const Color3& color, double width);
    void disableOutline();
    bool isOutlineEnabled() const { return outlineWidth_ > 0; }
    double getOutlineWidth() const { return outlineWidth_; }
    const Color3& getOutlineColor() const { return outlineColor_; }
    void enableShadow(const Color3& color, const Vec2& offset, double blurRadius);
    void disableShadow() { shadow_ = false; }
    bool isShadowEnabled() const { return shadow_; }
    const Color3& getShadowColor() const { return shadowColor_; }
    const Vec2& getShadowOffset() const { return shadowOffset_; }
    double getShadowBlurRadius() const { return shadowBlur_; }

    const std::vector<Glyph>& glyphs() const { return glyphs_; }
    // The measured text block (before dimensions apply).
    const Size& getTextSize() const { return textSize_; }

protected:
    void relayout();
    // The glyph sprites from `from` on leave the children and the list.
    void removeGlyphSprites(size_t from);

    std::string text_;
    std::string fontName_;
    double fontSize_ = 12;
    Size dimensions_;
    TextAlignH hAlign_ = TextAlignH::LEFT;
    TextAlignV vAlign_ = TextAlignV::TOP;
    double outlineWidth_ = 0;
    Color3 outlineColor_{0, 0, 0};
    bool shadow_ = false;
    Color3 shadowColor_{0, 0, 0};
    Vec2 shadowOffset_;
    double shadowBlur_ = 0;
    std::vector<Glyph> glyphs_;
    // The glyph children in text order (glyph i is tagged i + 1).
    std::vector<std::shared_ptr<Sprite>> glyphSprites_;
    // Rooms of a layout, kept for the next one.
    std::vector<double> lineWidths_;
    std::string lineText_;
    Size textSize_;
};

// Splits UTF-8 text into characters; a malformed byte counts as one character.
std::vector<std::string> splitUtf8(const std::string& text);

}  // namespace engine
