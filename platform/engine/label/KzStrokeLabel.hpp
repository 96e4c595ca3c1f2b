#pragma once
// The application's outlined label: text in the fill colour with an outline of the given
// colour and width. Its size includes the outline on every side.
#include "platform/engine/label/FontLabel.hpp"

class KzStrokeLabel : public engine::FontLabel {
public:
    static std::shared_ptr<KzStrokeLabel> create(const std::string& text, const std::string& font, double size,
                                                 const engine::Color3& fillColor,
                                                 const engine::Color3& outlineColor, double outlineWidth);
    const engine::Color3& getFillColor() const { return getColor(); }
};
