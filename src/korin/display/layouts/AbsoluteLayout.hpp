#pragma once
// Places each child by its own alignment keys inside its reference rectangle.
#include "src/korin/display/supports/LayoutBase.hpp"

namespace korin::display {

class AbsoluteLayout : public LayoutBase {
public:
    using LayoutBase::LayoutBase;
    void doLayout(bool recursion = true) override;
    void updateChildDisplay(UIWidget& child, bool recursion = true) override;
};

}  // namespace korin::display
