#include "platform/engine/nodes/ColorLayer.hpp"

namespace engine {

std::shared_ptr<ColorLayer> ColorLayer::create(const Color3& color, uint8_t opacity, double width, double height) {
    auto l = std::make_shared<ColorLayer>();
    l->setColor(color);
    l->setOpacity(opacity);
    if (width > 0 || height > 0) l->setContentSize(Size(width, height));
    return l;
}

}  // namespace engine
