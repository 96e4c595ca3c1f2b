#pragma once
// A text label of fixed-size glyphs cut from one picture (a character map): the picture is
// a grid of cells of itemWidth x itemHeight pixels, read left to right and top to bottom,
// the first cell showing the character `startChar`, the next one startChar + 1, and so on.
// Every byte of the text is one character and one glyph child (a Sprite under the numeric
// tags 0, 1, 2 ..., named by the character, anchored at its centre) on one line, each
// itemWidth to the right of the previous one; a byte below startChar or past the last cell
// of the picture is a blank cell (a glyph child without a picture). The content size is
// (length x itemWidth, itemHeight). Colour and opacity cascade into the glyphs.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/nodes/Sprite.hpp"

namespace engine {

class AtlasLabel : public Node {
public:
    // nullptr (with a log line) when the picture cannot be loaded or a cell size is not
    // between 1 and the picture's size.
    static std::shared_ptr<AtlasLabel> create(const std::string& text, const std::string& charMapFile,
                                              int itemWidth, int itemHeight, int startChar);
    AtlasLabel();

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    const std::shared_ptr<Texture>& getTexture() const { return texture_; }
    int getItemWidth() const { return itemWidth_; }
    int getItemHeight() const { return itemHeight_; }
    int getStartChar() const { return startChar_; }
    const std::vector<std::shared_ptr<Sprite>>& glyphNodes() const { return glyphs_; }

private:
    void relayout();

    std::string text_;
    std::shared_ptr<Texture> texture_;
    int itemWidth_ = 0;
    int itemHeight_ = 0;
    int startChar_ = 0;
    std::vector<std::shared_ptr<Sprite>> glyphs_;
};

}  // namespace engine
