#pragma once
// A picture: an engine sprite showing the frame `texture`.
#include "src/legacy/Layout/UIControl.hpp"

class UIImage : public UIControl {
public:
    explicit UIImage(UIRecord data = nullptr);
    // Shows that sprite frame (unknown names trace and leave the picture).
    void set_content(const std::string& frame_name);
};
