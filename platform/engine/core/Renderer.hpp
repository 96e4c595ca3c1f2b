#pragma once
// The drawing side the window backend implements. The core never draws: it walks the
// tree in draw order (Node::visit) and hands each visible node to Node::draw with this
// renderer. Node kinds that draw something know the concrete renderer interface they
// need (the backend's); the headless build installs no renderer and draws nothing.
namespace engine {

class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void beginFrame() {}
    virtual void endFrame() {}
};

}  // namespace engine
