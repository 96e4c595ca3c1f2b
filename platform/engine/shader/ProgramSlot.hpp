#pragma once
// Every node carries its shader program (engine::Node::setGLProgram / getGLProgram). The old
// name of the slot stays as an alias so callers that cast to it keep compiling; new code
// calls the node directly.
#include "platform/engine/core/Node.hpp"

namespace engine {

using ProgramSlot = Node;

}  // namespace engine
