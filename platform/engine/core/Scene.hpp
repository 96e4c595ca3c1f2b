#pragma once
// The root of a screen. Its content size is the design resolution size at creation;
// it positions by its lower-left corner.
#include <memory>

#include "platform/engine/core/Node.hpp"

namespace engine {

class Scene : public Node {
public:
    static std::shared_ptr<Scene> create();
    Scene();
};

}  // namespace engine
