/*
 * Sets up a screen's root once, reading the window size from the Director singleton; later size
 * changes are not followed here.
 */
#include "platform/engine/core/Scene.hpp"

#include "platform/engine/core/Director.hpp"

namespace engine {

std::shared_ptr<Scene> Scene::create() {
    return std::make_shared<Scene>();
}

Scene::Scene() {
    setAnchorPoint(Vec2(0.5, 0.5));
    setIgnoreAnchorPointForPosition(true);
    setContentSize(Director::instance().getWinSize());
}

}  // namespace engine
