/*
 * Derives how design points map onto frame pixels. Both setters store their input and run the same
 * recomputation, which sets the design area, the two scales and the viewport together; the queries
 * only read those results. The setters may be called in either order, since the size asked for is
 * stored apart from the size derived from it.
 */
#include "platform/engine/core/View.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

View::View() {
    setFrameSize(1136, 640);
}

void View::setFrameSize(double width, double height) {
    frame_ = Size(width, height);
    update();
}

void View::setDesignResolutionSize(double width, double height, ResolutionPolicy policy) {
    if (width <= 0 || height <= 0) return;  // a design area must have a size
    requested_ = Size(width, height);
    policy_ = policy;
    update();
}

void View::update() {
    if (policy_ == ResolutionPolicy::UNKNOWN || requested_.width <= 0 || requested_.height <= 0) {
        design_ = frame_;
        scaleX_ = scaleY_ = 1;
        viewport_ = Rect(0, 0, frame_.width, frame_.height);
        return;
    }
    // Restarts from the requested size, because the FIXED policies below overwrite one side of
    // design_ and a later frame change must not build on that.
    design_ = requested_;
    scaleX_ = frame_.width / design_.width;
    scaleY_ = frame_.height / design_.height;
    switch (policy_) {
        case ResolutionPolicy::NO_BORDER:
            scaleX_ = scaleY_ = std::max(scaleX_, scaleY_);
            break;
        case ResolutionPolicy::SHOW_ALL:
            scaleX_ = scaleY_ = std::min(scaleX_, scaleY_);
            break;
        case ResolutionPolicy::FIXED_HEIGHT:
            scaleX_ = scaleY_;
            // For a 960x640 request on a 2272x1280 frame the scale is 2 and the width becomes
            // 1136.
            design_.width = std::ceil(frame_.width / scaleX_);
            break;
        case ResolutionPolicy::FIXED_WIDTH:
            scaleY_ = scaleX_;
            design_.height = std::ceil(frame_.height / scaleY_);
            break;
        default:
            break;
    }
    const double w = design_.width * scaleX_;
    const double h = design_.height * scaleY_;
    // Centred in the frame, so NO_BORDER can give a negative origin. A 960x640 design on a
    // 1136x640 frame with SHOW_ALL has scale 1 and starts at x = 88.
    viewport_ = Rect((frame_.width - w) / 2, (frame_.height - h) / 2, w, h);
}

Size View::getVisibleSize() const {
    if (policy_ == ResolutionPolicy::NO_BORDER) return Size(frame_.width / scaleX_, frame_.height / scaleY_);
    return design_;
}

Vec2 View::getVisibleOrigin() const {
    if (policy_ == ResolutionPolicy::NO_BORDER) {
        const Size v = getVisibleSize();
        return Vec2((design_.width - v.width) / 2, (design_.height - v.height) / 2);
    }
    return Vec2();
}

Vec2 View::frameToDesign(double frameX, double frameY) const {
    // Frame y grows downwards and viewport y upwards, so y is flipped before the origin is
    // subtracted.
    const double yUp = frame_.height - frameY;
    return Vec2((frameX - viewport_.origin.x) / scaleX_, (yUp - viewport_.origin.y) / scaleY_);
}

}  // namespace engine
