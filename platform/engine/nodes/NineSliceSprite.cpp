/*
 * Cuts a frame into a 3 by 3 grid around a centre rectangle and lays the grid out over the node's
 * content size. The centre is stored in frame pixels and is fitted to the frame whenever either of
 * them is set, so slices() can subtract edges without checking them. Nothing is cached: slices()
 * works from the current frame, centre and size on each call.
 */
#include "platform/engine/nodes/NineSliceSprite.hpp"

#include <algorithm>

#include "platform/engine/cache/SpriteFrameCache.hpp"
#include "platform/engine/texture/TextureCache.hpp"

namespace engine {

std::shared_ptr<NineSliceSprite> NineSliceSprite::createWithSpriteFrame(std::shared_ptr<SpriteFrame> frame,
                                                                 const Rect& capInsets) {
    if (!frame) return nullptr;
    auto s = std::make_shared<NineSliceSprite>();
    s->setSpriteFrame(std::move(frame));
    // The frame has to be set first: insets are clamped to it, and without a frame they would
    // collapse to zero.
    s->setCapInsets(capInsets);
    return s;
}

std::shared_ptr<NineSliceSprite> NineSliceSprite::createWithSpriteFrameName(const std::string& name,
                                                                     const Rect& capInsets) {
    return createWithSpriteFrame(SpriteFrameCache::instance().getSpriteFrameByName(name), capInsets);
}

std::shared_ptr<NineSliceSprite> NineSliceSprite::create(const std::string& file, const Rect& capInsets) {
    auto tex = TextureCache::instance().addImage(file);
    return tex ? createWithSpriteFrame(SpriteFrame::createWithTexture(tex), capInsets) : nullptr;
}

void NineSliceSprite::setSpriteFrame(std::shared_ptr<SpriteFrame> frame) {
    if (!frame) return;
    // The base setter resets the content size to that of the frame. A size held under an earlier
    // frame is put back, while the first frame gives the node its size.
    Size keep = getContentSize();
    bool hadFrame = frame_ != nullptr;
    Sprite::setSpriteFrame(std::move(frame));
    if (hadFrame) setContentSize(keep);
    // Refits the stored centre to the new frame. On the first frame it is still empty, which
    // selects the middle third.
    setCapInsets(capInsets_);
}

void NineSliceSprite::setCapInsets(const Rect& insets) {
    Size fs = frame_ ? frame_->getRect().size : Size();
    if (insets.size.width <= 0 || insets.size.height <= 0) {
        capInsets_ = Rect(fs.width / 3, fs.height / 3, fs.width / 3, fs.height / 3);
        return;
    }
    // Keep the centre inside the frame so every slice has a non-negative size.
    double x = std::clamp(insets.origin.x, 0.0, fs.width);
    double y = std::clamp(insets.origin.y, 0.0, fs.height);
    // For a frame 30 wide, an origin of 20 with width 15 is cut to width 10, so the right edge
    // stays at 30.
    capInsets_ = Rect(x, y, std::min(insets.size.width, fs.width - x), std::min(insets.size.height, fs.height - y));
}

double NineSliceSprite::getInsetRight() const {
    double w = frame_ ? frame_->getRect().size.width : 0;
    return w - capInsets_.getMaxX();
}

double NineSliceSprite::getInsetBottom() const {
    double h = frame_ ? frame_->getRect().size.height : 0;
    return h - capInsets_.getMaxY();
}

void NineSliceSprite::setInsets(double left, double right, double top, double bottom) {
    Size fs = frame_ ? frame_->getRect().size : Size();
    // If left and right together use up the frame's width, or top and bottom its height, the size
    // is zero or less and setCapInsets takes the middle third.
    setCapInsets(Rect(left, top, fs.width - left - right, fs.height - top - bottom));
}

std::vector<NineSliceSprite::Slice> NineSliceSprite::slices() const {
    std::vector<Slice> out;
    if (!frame_) return out;
    const Rect& fr = frame_->getRect();
    const Size& cs = getContentSize();
    double sx[4] = {0, capInsets_.origin.x, capInsets_.getMaxX(), fr.size.width};
    double sy[4] = {0, capInsets_.origin.y, capInsets_.getMaxY(), fr.size.height};
    double left = sx[1], right = sx[3] - sx[2], top = sy[1], bottom = sy[3] - sy[2];
    // A node narrower than its two side columns gets an empty middle, not a negative one; the
    // corners keep their size.
    double midW = std::max(0.0, cs.width - left - right);
    double midH = std::max(0.0, cs.height - top - bottom);
    double dx[4] = {0, left, left + midW, left + midW + right};
    // Destination rows run top to bottom; node y grows upwards.
    double dyTop[4] = {cs.height, cs.height - top, cs.height - top - midH, cs.height - top - midH - bottom};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            Rect src(fr.origin.x + sx[c], fr.origin.y + sy[r], sx[c + 1] - sx[c], sy[r + 1] - sy[r]);
            // Row r spans dyTop[r + 1] up to dyTop[r]. With height 100, top 10 and bottom 20 the
            // edges are 100, 90, 20, 0, so the top row starts at y 90 and is 10 high.
            Rect dst(dx[c], dyTop[r + 1], dx[c + 1] - dx[c], dyTop[r] - dyTop[r + 1]);
            out.push_back({src, dst});
        }
    }
    return out;
}

}  // namespace engine
