#pragma once
// A nine-slice picture of the frame `texture` with the four insets (all required).
#include "platform/engine/core/Geometry.hpp"
#include "src/legacy/Layout/UIControl.hpp"

namespace engine {
class NineSliceSprite;
}

class UIScale9 : public UIControl {
public:
    // UILayoutError when a key is missing or the frame cache lacks the texture.
    explicit UIScale9(UIRecord data);

    double get_inset_top();
    void set_inset_top(double v);
    double get_inset_bottom();
    void set_inset_bottom(double v);
    double get_inset_left();
    void set_inset_left(double v);
    double get_inset_right();
    void set_inset_right(double v);
    double get_opacity();
    void set_opacity(double v);
    LegacyColor get_color();
    void set_color(const LegacyColor& color);
    engine::Rect get_cap_insets();
    void set_cap_insets(const engine::Rect& insets);

    double inset_top_ = 0;
    double inset_bottom_ = 0;
    double inset_left_ = 0;
    double inset_right_ = 0;
    double opacity_ = 255;
    LegacyColor color_{255, 255, 255, std::nullopt};
    engine::Rect cap_insets_;

private:
    engine::NineSliceSprite* nine() const;
    void apply_insets();
};
