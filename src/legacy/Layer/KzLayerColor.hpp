#pragma once
// Plain coloured rectangles that dim the screen behind windows and overlays. They take no
// touches. A colour layer's position is its lower-left corner.
#include <optional>
#include <utility>

#include "src/legacy/Misc/KzNode.hpp"

namespace engine {
class ColorLayer;
}

// Source and destination blend factors (the graphics library's constants).
struct KzBlendFunc {
    int src = 0x302;  // SRC_ALPHA
    int dst = 0x303;  // ONE_MINUS_SRC_ALPHA
    bool operator==(const KzBlendFunc&) const = default;
};

class KzLayerColor : public KzNode {
public:
    // Colour (r, g, b, a in 0..255; a missing alpha is opaque), width and height: that
    // rectangle. A colour alone: the window's size. Nothing: opaque black of the window.
    explicit KzLayerColor(std::optional<LegacyColor> color = std::nullopt,
                          std::optional<double> width = std::nullopt,
                          std::optional<double> height = std::nullopt);

    void change_width(double width);
    void change_height(double height);
    void change_width_and_height(double width, double height);
    void set_blend_func(int src, int dst);
    std::optional<KzBlendFunc> get_blend_func() const;
    void set_color(const LegacyColor& color) override;
    std::optional<LegacyColor> get_color() const override;
    void set_opacity(double value);
    std::optional<double> get_opacity() const;

protected:
    engine::ColorLayer* layer() const;
};

class KzLayerGradient : public KzLayerColor {
public:
    // From the start colour to the end colour along the vector (default downwards); width
    // and height, when both are given, become the content size.
    KzLayerGradient(const LegacyColor& start, const LegacyColor& end,
                    std::optional<LegacyPoint> vector = std::nullopt,
                    std::optional<double> width = std::nullopt, std::optional<double> height = std::nullopt);
    void set_start_color(const LegacyColor& color);
    void set_end_color(const LegacyColor& color);
    void set_vector(const LegacyPoint& vector);
};
