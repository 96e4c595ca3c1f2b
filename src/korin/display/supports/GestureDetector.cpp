/*
 * Follows up to two touches on a widget and decides which gesture they form. A touch 0 starts as a
 * possible tap; leaving the tap square turns it into a pan that ends in a fling, while touch 0
 * landing after touch 1 starts a pinch. The flags inTapSquare and pinching hold that state between
 * events, and the tracker supplies the deltas and velocities. All times must come from now(),
 * since they are compared with each other.
 */
#include "src/korin/display/supports/GestureDetector.hpp"

#include <cmath>

#include "platform/engine/core/Director.hpp"
#include "src/korin/TouchEvent.hpp"
#include "src/korin/display/Stage.hpp"
#include "src/korin/display/UIWidget.hpp"

namespace korin::display {

namespace {

// The clock is shared by all detectors, so replacing it during a gesture would mix two time
// scales.
std::function<double()>& clockSource() {
    static std::function<double()> clock;
    return clock;
}

// A touch value of the event as a number, whichever numeric type the raiser used.
double number(const Event& e, size_t i) {
    if (auto* d = e.tryArg<double>(i)) return *d;
    if (auto* n = e.tryArg<int>(i)) return *n;
    if (auto* l = e.tryArg<long>(i)) return static_cast<double>(*l);
    return e.arg<double>(i);  // the assertion naming the event
}

}  // namespace

double GestureDetector::now() {
    auto& clock = clockSource();
    return clock ? clock() : engine::Director::instance().getTotalTime();
}

void GestureDetector::setClock(std::function<double()> clock) {
    clockSource() = std::move(clock);
}

GestureDetector::GestureDetector(UIWidget* input, GestureHandler* handler, double tapSquareSize,
                                 double tapCountInterval, double longPressDuration, double maxFlingDelay)
    : input(input),
      handler(handler),
      tapSquareSize(tapSquareSize),
      tapCountInterval(tapCountInterval),
      longPressDuration(longPressDuration),
      maxFlingDelay(maxFlingDelay) {}

std::shared_ptr<GestureDetector> GestureDetector::create(UIWidget* input, GestureHandler* handler,
                                                         double tapSquareSize, double tapCountInterval,
                                                         double longPressDuration, double maxFlingDelay) {
    kzAssert(input != nullptr, "GestureDetector: no input widget");
    auto detector = std::make_shared<GestureDetector>(input, handler, tapSquareSize, tapCountInterval,
                                                      longPressDuration, maxFlingDelay);
    // This has to follow make_shared: shared_from_this needs an owning shared pointer, which does
    // not exist yet inside the constructor.
    detector->listen();
    return detector;
}

void GestureDetector::listen() {
    std::weak_ptr<GestureDetector> weak = shared_from_this();
    auto on = [weak](void (GestureDetector::*phase)(double, double, int)) {
        return Listener([weak, phase](const Event& e) {
            if (auto d = weak.lock())
                ((*d).*phase)(number(e, 0), number(e, 1), static_cast<int>(number(e, 2)));
        });
    };
    input->addEventListener(TouchEvent::TOUCH_BEGAN, on(&GestureDetector::touchBegan), this);
    input->addEventListener(TouchEvent::TOUCH_MOVED, on(&GestureDetector::touchMoved), this);
    input->addEventListener(TouchEvent::TOUCH_ENDED, on(&GestureDetector::touchEnded), this);
}

void GestureDetector::copyInitialPointers() {
    initialPointer1.setVector(pointer1);
    initialPointer2.setVector(pointer2);
}

// tapSquareSize is the reach to either side of the press: with 20 and a press at x = 100, 119 is
// still a tap and 120 is not. Coming back does not restore the tap.
void GestureDetector::testTapSquare(double x, double y) {
    if (std::fabs(x - tapSquareCenterX) >= tapSquareSize || std::fabs(y - tapSquareCenterY) >= tapSquareSize)
        inTapSquare = false;
}

void GestureDetector::touchBegan(double x, double y, int id) {
    if (id != 0 && id != 1) return;
    if (id == 0) {
        pointer1.set(x, y);
        tracker.start(x, y, now());
        auto stage = input->getStage();
        // Touch 1 is already down, so this second finger starts a pinch measured from where both
        // pointers are now.
        if (stage && stage->_touches.count(1)) {
            inTapSquare = false;
            pinching = true;
            copyInitialPointers();
        } else {
            inTapSquare = true;
            pinching = false;
            tapSquareCenterX = x;
            tapSquareCenterY = y;
        }
    } else {
        // The usual two-finger order (0 down, then 1) pans with both pointers feeding the
        // one tracker; only 1-then-0 pinches.
        pointer2.set(x, y);
        inTapSquare = false;
        copyInitialPointers();
    }
    // Press is reported for both fingers, before it is known which gesture follows.
    if (handler) handler->press(x, y, id);
}

void GestureDetector::touchMoved(double x, double y, int id) {
    if (id != 0 && id != 1) return;
    // Either finger's move reports both points, and the initial points stay fixed, so zoom
    // compares with the distance at the start of the pinch rather than with the last move.
    if (pinching) {
        (id == 0 ? pointer1 : pointer2).set(x, y);
        if (handler) {
            handler->pinch(initialPointer1, initialPointer2, pointer1, pointer2);
            handler->zoom(initialPointer1.distance(initialPointer2), pointer1.distance(pointer2));
        }
        return;
    }
    // The tracker is fed inside the tap square too, so it is up to date when the first pan reads
    // it.
    tracker.update(x, y, now());
    if (inTapSquare) testTapSquare(x, y);
    if (!inTapSquare && handler) handler->pan(x, y, tracker.deltaX, tracker.deltaY);
}

void GestureDetector::touchEnded(double x, double y, int id) {
    // The release point may lie outside the square without a move having reported it; the touch
    // then ends as a fling, not a tap.
    if (inTapSquare) testTapSquare(x, y);
    if (inTapSquare) {
        if (handler) handler->tap(x, y);
        return;
    }
    if (pinching) {
        pinching = false;
        // The remaining finger goes on as a pan. Restarting the tracker at its position keeps the
        // lifted finger's place out of the next delta.
        const Point& staying = id == 0 ? pointer2 : pointer1;
        tracker.start(staying.x, staying.y, now());
        return;
    }
    double t = now();
    // With the default of 0.15, a release 0.05 seconds after the last tracked time flings with the
    // measured velocity, while one after 0.2 seconds reports zero.
    if (t - tracker.lastTime < maxFlingDelay) {
        tracker.update(x, y, t);
        if (handler) handler->fling(tracker.getVelocityX(), tracker.getVelocityY());
    } else if (handler) {
        handler->fling(0, 0);
    }
}

}  // namespace korin::display
