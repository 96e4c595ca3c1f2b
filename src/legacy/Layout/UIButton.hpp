#pragma once
// A picture that clicks: an engine sprite showing the frame `texture`, pressed with the
// shared scale style (1.3 while pressed).
#include "src/legacy/Layout/UIControl.hpp"

class UIButton : public UIControl {
public:
    explicit UIButton(UIRecord data = nullptr);
};
