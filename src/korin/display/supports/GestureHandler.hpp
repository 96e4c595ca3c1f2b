#pragma once
// The gesture operations a GestureDetector calls. Each does nothing unless the handler
// overrides it. Points are in the input widget's own coordinates.
#include "src/korin/display/supports/Point.hpp"

namespace korin::display {

class GestureHandler {
public:
    virtual ~GestureHandler() = default;
    virtual void press(double /*x*/, double /*y*/, int /*id*/) {}
    virtual void tap(double /*x*/, double /*y*/) {}
    virtual void pan(double /*x*/, double /*y*/, double /*deltaX*/, double /*deltaY*/) {}
    // Points per second; (0, 0) when the finger rested before the release.
    virtual void fling(double /*velX*/, double /*velY*/) {}
    // The four points belong to the detector and are valid only during the call.
    virtual void pinch(const Point& /*initialPointer1*/, const Point& /*initialPointer2*/,
                       const Point& /*pointer1*/, const Point& /*pointer2*/) {}
    virtual void zoom(double /*initialDistance*/, double /*distance*/) {}
};

}  // namespace korin::display
