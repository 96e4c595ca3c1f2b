#pragma once
// A text label drawn from a bitmap font (".fnt", see BMFontConfiguration). Each character
// of the text, line feeds excepted, is one glyph child: a Sprite showing the glyph's
// rectangle of its page picture, named by the character, under the numeric tags 0, 1, 2 ...
// in text order, anchored at its centre. A character the font lacks is a glyph child without
// a picture and without advance, so tags keep matching text positions.
//
// Layout (node space, y up): lines of the font's line height from the top of the block;
// the pen starts each line at x 0 and moves by each glyph's advance plus the kerning of the
// pair. A width above 0 wraps: a line breaks before the glyph whose picture would cross the
// width, between any two glyphs (text without spaces wraps too), and the box is that wide;
// AUTOMATIC_WIDTH (-1) and 0 never wrap and the box is as wide as the widest line. Lines are
// aligned left, centred or right in the box. A height above 0 makes the box that high, the
// block placed in it by the vertical alignment; otherwise the box is as high as the block.
// The content size is the box; the anchor starts at its centre. Colour and opacity cascade into the glyphs.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/core/Node.hpp"
#include "platform/engine/label/BMFontConfiguration.hpp"
#include "platform/engine/label/FontLabel.hpp"

namespace engine {

class BitmapFontLabel : public Node {
public:
    static constexpr double AUTOMATIC_WIDTH = -1;

    // nullptr (with the font's error logged) when the font cannot be loaded.
    static std::shared_ptr<BitmapFontLabel> create(const std::string& text, const std::string& fntFile,
                                                   double width = AUTOMATIC_WIDTH,
                                                   TextAlignH alignment = TextAlignH::LEFT,
                                                   const Vec2& imageOffset = Vec2());
    // A label without a font: shows nothing until setFntFile.
    static std::shared_ptr<BitmapFontLabel> create();
    BitmapFontLabel();

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    // false (font unchanged) when the file cannot be loaded.
    bool setFntFile(const std::string& fntFile);
    const std::string& getFntFile() const { return fntFile_; }
    const std::shared_ptr<BMFontConfiguration>& getConfiguration() const { return config_; }

    void setWidth(double width);
    double getWidth() const { return dimensions_.width; }
    // Width as for setWidth; a height above 0 fixes the box height.
    void setDimensions(const Size& dimensions);
    const Size& getDimensions() const { return dimensions_; }
    void setAlignment(TextAlignH alignment);
    TextAlignH getAlignment() const { return hAlign_; }
    void setVerticalAlignment(TextAlignV alignment);
    TextAlignV getVerticalAlignment() const { return vAlign_; }
    // Moves every glyph's rectangle in its page picture (fonts packed into a larger picture).
    void setImageOffset(const Vec2& offset);
    const Vec2& getImageOffset() const { return imageOffset_; }
    // Whether opacity also scales the colour channels (premultiplied drawing); the renderer reads it.
    void setOpacityModifyRGB(bool on) { opacityModifyRGB_ = on; }
    bool isOpacityModifyRGB() const { return opacityModifyRGB_; }

    // Glyph children in tag order.
    const std::vector<std::shared_ptr<Sprite>>& glyphNodes() const { return glyphs_; }
    // Number of lines of the current layout (0 for an empty text).
    int getLineCount() const { return lineCount_; }

private:
    void relayout();

    std::string text_;
    std::string fntFile_;
    std::shared_ptr<BMFontConfiguration> config_;
    Size dimensions_{AUTOMATIC_WIDTH, 0};
    TextAlignH hAlign_ = TextAlignH::LEFT;
    TextAlignV vAlign_ = TextAlignV::TOP;
    Vec2 imageOffset_;
    bool opacityModifyRGB_ = false;
    std::vector<std::shared_ptr<Sprite>> glyphs_;
    int lineCount_ = 0;
};

// Code point of one UTF-8 character as split by splitUtf8 (U+FFFD for a malformed one).
uint32_t decodeUtf8(const std::string& character);

}  // namespace engine
