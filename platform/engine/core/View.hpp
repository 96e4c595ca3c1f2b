#pragma once
// The view: the device frame (pixels) and the design resolution (points) with the
// policy that maps one onto the other.
//
//   EXACT_FIT     the design area fills the frame, stretched on one axis;
//   NO_BORDER     uniform scale that fills the frame, cutting the design area;
//   SHOW_ALL      uniform scale that shows the whole design area, with borders;
//   FIXED_HEIGHT  design height kept, design width follows the frame's ratio;
//   FIXED_WIDTH   design width kept, design height follows the frame's ratio;
//   UNKNOWN       no design resolution set: design = frame, scale 1.
//
// Visible origin and size: the part of the design area on screen (differs from the
// design area only with NO_BORDER).
#include "platform/engine/core/Geometry.hpp"

namespace engine {

enum class ResolutionPolicy { EXACT_FIT, NO_BORDER, SHOW_ALL, FIXED_HEIGHT, FIXED_WIDTH, UNKNOWN };

class View {
public:
    View();
    void setFrameSize(double width, double height);
    const Size& getFrameSize() const { return frame_; }
    void setDesignResolutionSize(double width, double height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return design_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    double getScaleX() const { return scaleX_; }
    double getScaleY() const { return scaleY_; }
    // The frame rectangle (pixels, origin lower-left) that the design area maps to.
    const Rect& getViewPortRect() const { return viewport_; }
    // A frame point (pixels, origin top-left, as windows report them) in design points.
    Vec2 frameToDesign(double frameX, double frameY) const;

private:
    void update();
    Size frame_;
    Size requested_;
    Size design_;
    ResolutionPolicy policy_ = ResolutionPolicy::UNKNOWN;
    double scaleX_ = 1, scaleY_ = 1;
    Rect viewport_;
};

}  // namespace engine
