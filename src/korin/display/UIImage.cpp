/*
 * Shows a sprite frame or a picture file in one engine sprite. The kind of sprite is settled when
 * the node is created, from the record's insets, and later content changes reuse that node. The
 * record's skin goes through setContent like any later picture. Calls that need the sprite do
 * nothing when the node is not one.
 */
#include "src/korin/display/UIImage.hpp"

#include <set>

#include "platform/engine/cache/SpriteFrameCache.hpp"
#include "platform/engine/nodes/NineSliceSprite.hpp"
#include "platform/engine/texture/TextureCache.hpp"
#include "src/korin/app/Korin.hpp"
#include "src/korin/display/DisplayClasses.hpp"
#include "src/korin/display/supports/Insets.hpp"

namespace korin::display {

std::shared_ptr<UIImage> UIImage::create(const nlohmann::json& record) { return makeWidget<UIImage>("UIImage", record); }

std::shared_ptr<engine::Node> UIImage::createNode() {
    if (Insets::fromRecord(data)) return std::make_shared<engine::NineSliceSprite>();
    return engine::Sprite::create();
}

void UIImage::construct(const nlohmann::json& rec) {
    UIWidget::construct(rec);
    // Emptied first, or setContent could take the skin for the picture already shown and return
    // early.
    _content.clear();
    setContent(record::text(rec, "skin"));
}

void UIImage::setContent(const std::string& image) {
    // Empty text keeps the present picture; it does not clear it.
    if (image.empty() || image == _content) return;
    _content = image;
    auto* sprite = dynamic_cast<engine::Sprite*>(cobj().get());
    if (!sprite) return;
    auto* nine = dynamic_cast<engine::NineSliceSprite*>(sprite);
    // Read before the frame changes, so that the nine-slice below gets back the size held on
    // entry.
    double w = getWidth(), h = getHeight();
    // The dot alone decides: "a.png" is loaded as a file, "a" is looked up as a frame name. Files
    // are for plain sprites only, hence the assertion.
    if (image.find('.') != std::string::npos) {
        kzAssert(nine == nullptr, "image is " + image);
        std::set<std::string> assets{image};
        Korin::instance().loadAssets(assets);
        auto texture = engine::TextureCache::instance().getTextureForKey(image);
        if (!texture) return;
        sprite->setSpriteFrame(engine::SpriteFrame::createWithTexture(texture));
        sprite->setContentSize(texture->getPixelsWide(), texture->getPixelsHigh());
        Korin::instance().attachToCache(self(), assets);
        return;
    }
    auto frame = engine::SpriteFrameCache::instance().getSpriteFrameByName(image);
    if (!frame) return;
    sprite->setSpriteFrame(frame);
    if (nine) {
        if (auto in = Insets::fromRecord(data)) nine->setInsets(in->left, in->right, in->top, in->bottom);
        // A nine-slice keeps the size the record asked for.
        if (w > 0 && h > 0) nine->setPreferredSize(engine::Size(w, h));
    }
}

bool UIImage::getGray() {
    auto* sprite = dynamic_cast<engine::Sprite*>(cobj().get());
    return sprite && sprite->isGray();
}

void UIImage::setGray(bool gray) {
    if (auto* sprite = dynamic_cast<engine::Sprite*>(cobj().get())) sprite->setGray(gray);
}

void UIImage::setMask(const std::string& maskPicture) {
    auto* sprite = dynamic_cast<engine::Sprite*>(cobj().get());
    if (!sprite) return;
    // An empty path passes null as the mask instead of loading a texture.
    sprite->setAlphaMask(maskPicture.empty() ? nullptr : engine::TextureCache::instance().addImage(maskPicture));
}

}  // namespace korin::display
