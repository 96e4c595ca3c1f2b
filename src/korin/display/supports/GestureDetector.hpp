#pragma once
// Turns the raw touch events of one widget into gestures (press, tap, pan, fling, pinch
// and zoom) and calls them on a handler.
//
// Only touch ids 0 and 1 take part in began and moved; every id ends. Gestures are timed
// in seconds of game time, the sum of the frame deltas, so a swipe measures the frames it
// spans, not the wall clock. setClock replaces that source (tests, tools).
#include <functional>
#include <memory>

#include "src/korin/Listener.hpp"
#include "src/korin/display/supports/GestureHandler.hpp"
#include "src/korin/display/supports/Point.hpp"
#include "src/korin/display/supports/Tracker.hpp"

namespace korin::display {

class UIWidget;

class GestureDetector : public std::enable_shared_from_this<GestureDetector> {
public:
    static constexpr double DEFAULT_TAP_SQUARE_SIZE = 20;
    static constexpr double DEFAULT_TAP_COUNT_INTERVAL = 0.4;
    static constexpr double DEFAULT_LONG_PRESS_DURATION = 1.1;
    static constexpr double DEFAULT_MAX_FLING_DELAY = 0.15;

    // Listens to the input's TOUCH_BEGAN, TOUCH_MOVED and TOUCH_ENDED with the detector
    // as owner. The input and the handler must outlive the detector's use; the listeners
    // hold the detector weakly and do nothing once it is gone.
    static std::shared_ptr<GestureDetector> create(UIWidget* input, GestureHandler* handler,
                                                   double tapSquareSize = DEFAULT_TAP_SQUARE_SIZE,
                                                   double tapCountInterval = DEFAULT_TAP_COUNT_INTERVAL,
                                                   double longPressDuration = DEFAULT_LONG_PRESS_DURATION,
                                                   double maxFlingDelay = DEFAULT_MAX_FLING_DELAY);

    UIWidget* input;
    GestureHandler* handler;
    double tapSquareSize;
    // Kept for callers that read them; no multi-tap or long-press is raised.
    double tapCountInterval;
    double longPressDuration;
    double maxFlingDelay;  // seconds
    bool inTapSquare = false;
    bool pinching = false;
    double tapSquareCenterX = 0, tapSquareCenterY = 0;
    Point pointer1, pointer2, initialPointer1, initialPointer2;
    Tracker tracker;

    // The listeners' bodies, in the input's own coordinates.
    void touchBegan(double x, double y, int id);
    void touchMoved(double x, double y, int id);
    void touchEnded(double x, double y, int id);

    // Seconds of the gesture clock.
    static double now();
    // An empty function restores the game-time clock.
    static void setClock(std::function<double()> clock);

    GestureDetector(UIWidget* input, GestureHandler* handler, double tapSquareSize, double tapCountInterval,
                    double longPressDuration, double maxFlingDelay);

private:
    void listen();
    // Leaves tap mode when the point reaches the square's edge or beyond.
    void testTapSquare(double x, double y);
    void copyInitialPointers();
};

}  // namespace korin::display
