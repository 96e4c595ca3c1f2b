#pragma once
// The scrolling engine of a scroll widget: the handler of the widget's gesture detector.
// Drags move the canvas (against resistance past an edge), flings glide it on the
// canvas's per-frame callback with deceleration and a spring back, presses and taps reach
// the content widget under the finger, and validation snaps the content to the widget's
// scroll alignment.
//
// Units: points of the scroll widget's own space, speeds in points per second.
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "src/korin/Geom.hpp"
#include "src/korin/display/UIWidget.hpp"
#include "src/korin/display/supports/GestureDetector.hpp"

namespace korin::display {

class ScrollBase;
class UILayer;

class ScrollImpl : public GestureHandler, public std::enable_shared_from_this<ScrollImpl> {
public:
    // Far offsets that park the canvas past its aligned edge so that the next validation
    // snaps the content to that edge.
    static constexpr double PARK_FAR = 4026531839.0;
    static constexpr double REALIGN_FAR = 251658239.0;

    // The slave must have its canvas already ("scroll widget has no canvas").
    static std::shared_ptr<ScrollImpl> create(ScrollBase* slave, const nlohmann::json& record);
    ScrollImpl(ScrollBase* slave, const nlohmann::json& record);

    ScrollBase* slave;
    std::shared_ptr<UILayer> canvas;
    std::shared_ptr<GestureDetector> detector;
    std::shared_ptr<UIWidget> focusItem;  // nullptr: none
    bool horizontalEnabled = true;
    std::string horizontalScrollAlign;
    bool verticalEnabled = true;
    std::string verticalScrollAlign;
    bool bound = true;
    // The content bounds in canvas coordinates; empty when they are to be computed again.
    std::optional<geom::Bounds> canvasBounds;

    // ---- gestures ----
    void press(double x, double y, int id) override;
    void pan(double x, double y, double deltaX, double deltaY) override;
    void tap(double x, double y) override;
    void fling(double velX, double velY) override;
    void pinch(const Point&, const Point&, const Point&, const Point&) override { unfocusChild(); }
    void zoom(double, double) override { unfocusChild(); }

    // The content's edges at the canvas's current position, in the widget's space.
    geom::Bounds getScrollBounds();
    double validateX(double x, bool force);
    double validateY(double y, bool force);
    void validate();
    void realign();
    void focusChild(double x, double y, int id);
    void unfocusChild();
    // The content widget at a point of the widget's space.
    std::optional<UIWidget::Hit> hitChild(double x, double y);

    // A glide in progress is the canvas's per-frame callback.
    bool isGliding() const { return gliding_; }

private:
    void install();
    struct Axis {
        double t = 0;      // the axis's own clock (seconds)
        double f = 1;      // time factor: 5 once the glide ran past an edge
        double speed = 0;  // start speed
        double d = 1.2;    // glide time (seconds)
    };
    void glide(double dt);
    void stopGlide();
    void park(double far);
    Axis gx_, gy_;
    bool gliding_ = false;
};

}  // namespace korin::display
