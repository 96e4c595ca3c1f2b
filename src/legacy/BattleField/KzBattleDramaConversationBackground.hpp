#pragma once
// The background picture of a drama bar: whenever it is laid out it stretches horizontally
// to its parent's width, so a picture made for one screen width spans any screen.
#include "src/legacy/Layout/UIImage.hpp"

class KzBattleDramaConversationBackground : public UIImage {
public:
    using UIImage::UIImage;
    void validate_display() override;
};
