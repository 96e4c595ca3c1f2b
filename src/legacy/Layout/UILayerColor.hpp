#pragma once
// A container whose engine node is a colour layer of the record's `color` (white when
// absent) and `opacity` (required, 0..255). Its pass also sizes the layer to width x height.
#include "src/legacy/Layout/UILayer.hpp"

class UILayerColor : public UILayer {
public:
    // UILayoutError when the record has no opacity.
    explicit UILayerColor(UIRecord data = nullptr);

    void validate_display() override;
    LegacyColor get_color();
    void set_color(const LegacyColor& color);
    double get_opacity();
    void set_opacity(double opacity);

    LegacyColor color_;
    double opacity_ = 255;
};
