#pragma once
// A full-screen container: content size = the design resolution size at creation,
// positioned by its lower-left corner. Touch handling is attached by the caller through
// the event dispatcher (scene-graph priority on the layer).
#include <memory>

#include "platform/engine/core/Node.hpp"

namespace engine {

class Layer : public Node {
public:
    static std::shared_ptr<Layer> create();
    Layer();
};

}  // namespace engine
