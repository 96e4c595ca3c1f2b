#pragma once
// A node that clips its children to its view rectangle (0, 0)-(width, height). It never
// scrolls by itself: the lists built on it move their own content layer. The anchor
// getters and the hit test use the view size.
#include "src/legacy/Misc/KzNode.hpp"

class KzScrollView : public KzNode {
public:
    explicit KzScrollView(double width = 0, double height = 0);

    double width_ = 0;
    double height_ = 0;

protected:
    std::optional<LegacySize> geometry_box() const override { return LegacySize{width_, height_}; }
};
