/*
 * Fills a new layer's gradient fields straight from the arguments, keeping the vector at its given
 * length; the inherited colour, opacity and blend function stay untouched.
 */
#include "platform/engine/nodes/GradientLayer.hpp"

namespace engine {

std::shared_ptr<GradientLayer> GradientLayer::create(const Color3& start, uint8_t startOpacity, const Color3& end,
                                                     uint8_t endOpacity, const Vec2& vector) {
    auto l = std::make_shared<GradientLayer>();
    l->start_ = start;
    l->end_ = end;
    l->startOpacity_ = startOpacity;
    l->endOpacity_ = endOpacity;
    l->vector_ = vector;
    return l;
}

}  // namespace engine
