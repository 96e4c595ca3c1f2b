#pragma once
// A layer filled with one colour (the node colour and opacity).
#include "platform/engine/core/Layer.hpp"

namespace engine {

class ColorLayer : public Layer {
public:
    NodeKind kind() const override { return NodeKind::ColorLayer; }
    // Size 0 x 0 means the design resolution size (the layer's default).
    static std::shared_ptr<ColorLayer> create(const Color3& color, uint8_t opacity, double width = 0,
                                              double height = 0);
};

}  // namespace engine
