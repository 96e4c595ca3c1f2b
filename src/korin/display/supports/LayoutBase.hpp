#pragma once
// Places the children of one container and sizes those that ask for a percentage of
// their reference rectangle. `slave` is the widget whose settings are read, `container`
// the layer whose children are placed (the same layer for plain layers). Both are back
// references: the layer owns its layout.
#include <memory>

#include "src/korin/Listener.hpp"

namespace korin::display {

class UILayer;
class UIWidget;

class LayoutBase {
public:
    LayoutBase(UILayer* slave, UILayer* container) : slave(slave), container(container) {}
    virtual ~LayoutBase();

    UILayer* slave;
    UILayer* container;

    virtual void doLayout(bool /*recursion*/ = true) {}
    virtual void updateChildDisplay(UIWidget& /*child*/, bool /*recursion*/ = true) {}
    // Finishes a placed child: its own layout, layoutComplete, first completion.
    void doChildLayout(UIWidget& child, bool recursion = true);

protected:
    bool slaveOnStage() const;
    // One relayout of the whole container after the current frame's update, however
    // many times this is asked for within the frame.
    void requestDeferredLayout();
    bool willUpdated = false;

private:
    Listener afterUpdate_;
};

}  // namespace korin::display
