/*
 * Sorts blend factor pairs into drawing modes and builds colour layers.
 */
#include "platform/engine/nodes/ColorLayer.hpp"

namespace engine {

blend::Mode blend::modeOf(const BlendFunc& func) {
    if (func.dst == ONE) return Mode::Add;
    // Both pairs come to source times destination, with the other term zero.
    if ((func.src == DST_COLOR && func.dst == ZERO) || (func.src == ZERO && func.dst == SRC_COLOR))
        return Mode::Multiply;
    if (func.src == ONE && func.dst == ZERO) return Mode::Replace;
    return Mode::Alpha;
}

std::shared_ptr<ColorLayer> ColorLayer::create(const Color3& color, uint8_t opacity, double width,
                                               double height) {
    auto l = std::make_shared<ColorLayer>();
    l->setColor(color);
    l->setOpacity(opacity);
    // One positive side is enough to set both; otherwise the layer keeps the size it has.
    if (width > 0 || height > 0) l->setContentSize(Size(width, height));
    return l;
}

}  // namespace engine
