/*
 * Sizes a new node from the director's window once, in the constructor, and pivots it about its
 * centre.
 */
#include "platform/engine/core/Layer.hpp"

#include "platform/engine/core/Director.hpp"

namespace engine {

std::shared_ptr<Layer> Layer::create() {
    return std::make_shared<Layer>();
}

Layer::Layer() {
    setAnchorPoint(Vec2(0.5, 0.5));
    setIgnoreAnchorPointForPosition(true);
    setContentSize(Director::instance().getWinSize());
}

}  // namespace engine
