#pragma once
// Drives the director in tests: frames with chosen deltas, touches, keys and typed
// text, all at once (as the window backend would deliver them at the start of a
// frame). No sleeping, no window.
#include <memory>
#include <string>

#include "platform/engine/core/Director.hpp"

namespace engine {

class TestDriver {
public:
    static constexpr double DEFAULT_DT = 1.0 / 60;

    // Resets the director and, unless told otherwise, runs an empty scene.
    explicit TestDriver(bool runEmptyScene = true);

    Director& director() { return Director::instance(); }
    std::shared_ptr<Scene> scene() const;

    void step(double dt = DEFAULT_DT);
    void steps(int count, double dt = DEFAULT_DT);
    // Frames of dt until `seconds` have passed (the last one shorter if need be).
    void advance(double seconds, double dt = DEFAULT_DT);

    // Touch phases of pointer `id` at a world point.
    void touchBegan(double x, double y, int id = 0);
    void touchMoved(double x, double y, int id = 0);
    void touchEnded(double x, double y, int id = 0);
    void touchCancelled(double x, double y, int id = 0);
    // Began then ended at the same point.
    void tap(double x, double y, int id = 0);

    void keyPressed(KeyCode key);
    void keyReleased(KeyCode key);
    // Pressed then released.
    void pressKey(KeyCode key);

    // Typed text to the attached text-input receiver (nothing when none is attached).
    void typeText(const std::string& text);
    void deleteBackward();

    void enterBackground() { director().pause(); }
    void enterForeground() { director().resume(); }
};

}  // namespace engine
