/*
 * Turns each byte of a text into a sprite showing one cell of a grid picture. Creation checks the
 * picture and the cell size first, then fills the fields and lays the text out. A changed string
 * rebuilds every glyph from scratch, so glyph pointers held from before do not belong to the new
 * layout.
 */
#include "platform/engine/label/AtlasLabel.hpp"

#include "platform/engine/base/Log.hpp"
#include "platform/engine/texture/TextureCache.hpp"

namespace engine {

AtlasLabel::AtlasLabel() {
    setAnchorPoint(Vec2(0, 0));
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
}

std::shared_ptr<AtlasLabel> AtlasLabel::create(const std::string& text, const std::string& charMapFile,
                                               int itemWidth, int itemHeight, int startChar) {
    auto tex = TextureCache::instance().addImage(charMapFile);
    if (!tex) {
        log("[ERR] [AtlasLabel] cannot load the character map \"" + charMapFile + "\"");
        return nullptr;
    }
    // Guarantees at least one column and one row, and keeps zero out of the divisions in
    // relayout().
    if (itemWidth < 1 || itemHeight < 1 || itemWidth > tex->getPixelsWide() ||
        itemHeight > tex->getPixelsHigh()) {
        log("[ERR] [AtlasLabel] cell " + std::to_string(itemWidth) + "x" + std::to_string(itemHeight) +
            " does not fit \"" + charMapFile + "\"");
        return nullptr;
    }
    auto l = std::make_shared<AtlasLabel>();
    l->texture_ = std::move(tex);
    l->itemWidth_ = itemWidth;
    l->itemHeight_ = itemHeight;
    l->startChar_ = startChar;
    l->text_ = text;
    l->relayout();
    return l;
}

void AtlasLabel::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    relayout();
}

void AtlasLabel::relayout() {
    // A glyph that has since moved to another parent is left there and only forgotten here.
    for (auto& g : glyphs_)
        if (g->getParent() == this) removeChild(g.get(), true);
    glyphs_.clear();
    // A label made without create() has no texture and zero cell sizes, so this must come before
    // the divisions.
    if (!texture_) return;
    const int columns = texture_->getPixelsWide() / itemWidth_;
    const int rows = texture_->getPixelsHigh() / itemHeight_;
    const long cells = long(columns) * rows;
    for (size_t i = 0; i < text_.size(); ++i) {
        // Without the cast, bytes above 127 would be negative where char is signed.
        const long index = long(static_cast<unsigned char>(text_[i])) - startChar_;
        auto sprite = Sprite::create();
        sprite->setName(text_.substr(i, 1));
        if (index >= 0 && index < cells) {
            // With 12 columns of 16x20 cells and startChar 48, 'A' (65) has index 17: column 5,
            // row 1, so the rectangle starts at (80, 20).
            const Rect rect(double((index % columns) * itemWidth_), double((index / columns) * itemHeight_),
                            itemWidth_, itemHeight_);
            sprite->setSpriteFrame(SpriteFrame::create(texture_, rect));
        }
        // Blank cells get the size too, so they fill their place like the others.
        sprite->setContentSize(Size(itemWidth_, itemHeight_));
        sprite->setPosition(itemWidth_ * (double(i) + 0.5), itemHeight_ / 2.0);
        addChild(sprite, 0, int(i));
        glyphs_.push_back(sprite);
    }
    setContentSize(Size(double(itemWidth_) * double(text_.size()), itemHeight_));
}

}  // namespace engine
