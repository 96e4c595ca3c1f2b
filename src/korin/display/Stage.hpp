#pragma once
// The one root of the widget tree: takes the engine's touches on its node, routes each
// touch to the widget it hit, keeps the input focus and the screen's visible rectangle.
#include <map>
#include <memory>

#include "platform/engine/core/InputListener.hpp"
#include "src/korin/display/UILayer.hpp"

namespace korin::display {

class Stage : public UILayer {
public:
    // Lies outside every widget: cancelled touches end there.
    static constexpr double FAR_POINT = 4026531839.0;

    static std::shared_ptr<Stage> create();

    geom::Bounds bounds;
    std::map<int, std::shared_ptr<UIWidget>> _touches;

    void updateBounds();
    const geom::Bounds& getSolutionBounds() const { return bounds; }

    // Each answers whether the touch is the stage's (location in design points).
    bool onTouchBegan(double x, double y, int id);
    bool onTouchMoved(double x, double y, int id);
    bool onTouchEnded(double x, double y, int id);
    // Ends every tracked touch without a click and forgets them.
    void finishTouch();

    const std::shared_ptr<UIWidget>& getFocus() const { return _focus; }
    // FOCUS_OUT on the old focus, then FOCUS_IN on the new one, when it changes.
    void setFocus(const std::shared_ptr<UIWidget>& focus);

    // The stage is its own stage; writing it is refused ("readonly property").
    void setStage(const std::shared_ptr<Stage>& stage) override;

protected:
    void construct(const nlohmann::json& record) override;

private:
    std::shared_ptr<UIWidget> _focus;
    std::shared_ptr<engine::TouchListener> listener_;
};

}  // namespace korin::display
