#pragma once
// Lines the container's children up bottom to top with a gap. Child changes within a
// frame are coalesced into one relayout after that frame's update.
#include <string>

#include "src/korin/display/supports/LayoutBase.hpp"

namespace korin::display {

class VerticalLayout : public LayoutBase {
public:
    VerticalLayout(UILayer* slave, UILayer* container);

    double gap = 6;
    std::string childrenAlign;
    // Size given to one percent of a child's percent size along the line.
    double sizePreHundred = 0;

    void doLayout(bool recursion = true) override;
    void updateChildDisplay(UIWidget& child, bool recursion = true) override;
};

}  // namespace korin::display
