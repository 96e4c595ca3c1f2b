/*
 * Registers a callback with the event dispatcher of the engine's shared director and returns the
 * listener that registration yields.
 */
#include "src/korin/EngineExtensions.hpp"

#include "platform/engine/core/Director.hpp"

namespace korin {

std::shared_ptr<engine::CustomListener> EngineExtensions::addEventListener(
    const std::string& event, std::function<void(engine::EventCustom&)> fn) {
    return engine::Director::instance().getEventDispatcher().addCustomEventListener(event, std::move(fn), 1);
}

}  // namespace korin
