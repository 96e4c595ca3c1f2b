#pragma once
// Listening for the engine's custom events (the director's after-update, pause and
// resume notifications) at the fixed priority the framework uses. The record of
// loaded sprite-frame files is extensions/SpriteFrameRecord.hpp.
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/core/InputListener.hpp"

namespace korin {

class EngineExtensions {
public:
    // A listener for the engine's custom event of that name, at the fixed priority 1.
    static std::shared_ptr<engine::CustomListener> addEventListener(
        const std::string& event, std::function<void(engine::EventCustom&)> fn);
};

}  // namespace korin
