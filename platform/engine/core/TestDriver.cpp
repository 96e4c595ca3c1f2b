/*
 * Feeds frames and input to the Director singleton by direct calls, so a test controls time and
 * event order itself. Input reaches the dispatchers at once, without waiting for a step. All
 * drivers share the one director, so constructing another resets it for the earlier ones too.
 */
#include "platform/engine/core/TestDriver.hpp"

#include <algorithm>

#include "platform/engine/core/Scene.hpp"

namespace engine {

TestDriver::TestDriver(bool runEmptyScene) {
    Director::instance().reset();
    if (runEmptyScene) Director::instance().runWithScene(Scene::create());
}

std::shared_ptr<Scene> TestDriver::scene() const {
    return Director::instance().getRunningScene();
}

void TestDriver::step(double dt) {
    director().mainLoop(dt);
}

void TestDriver::steps(int count, double dt) {
    for (int i = 0; i < count; ++i) step(dt);
}

// The frame count is computed by division, so dt must be above 0. With seconds 0.04 and dt 1/60
// the quotient is 2.4: two full frames, then one of about 0.0067.
void TestDriver::advance(double seconds, double dt) {
    // Whole frames, then one short frame for the rest (no drift from summing).
    const long long whole = static_cast<long long>(seconds / dt + 1e-9);
    for (long long i = 0; i < whole; ++i) step(dt);
    const double rest = seconds - double(whole) * dt;
    // A remainder this small is rounding noise and gets no frame of its own.
    if (rest > 1e-9) step(rest);
}

void TestDriver::touchBegan(double x, double y, int id) {
    director().getEventDispatcher().dispatchTouch(TouchPhase::Began, id, Vec2(x, y));
}
void TestDriver::touchMoved(double x, double y, int id) {
    director().getEventDispatcher().dispatchTouch(TouchPhase::Moved, id, Vec2(x, y));
}
void TestDriver::touchEnded(double x, double y, int id) {
    director().getEventDispatcher().dispatchTouch(TouchPhase::Ended, id, Vec2(x, y));
}
void TestDriver::touchCancelled(double x, double y, int id) {
    director().getEventDispatcher().dispatchTouch(TouchPhase::Cancelled, id, Vec2(x, y));
}
void TestDriver::tap(double x, double y, int id) {
    touchBegan(x, y, id);
    touchEnded(x, y, id);
}

void TestDriver::keyPressed(KeyCode key) {
    director().getEventDispatcher().dispatchKey(key, true);
}
void TestDriver::keyReleased(KeyCode key) {
    director().getEventDispatcher().dispatchKey(key, false);
}
void TestDriver::pressKey(KeyCode key) {
    keyPressed(key);
    keyReleased(key);
}

void TestDriver::typeText(const std::string& text) {
    director().getTextInput().insertText(text);
}
void TestDriver::deleteBackward() {
    director().getTextInput().deleteBackward();
}

}  // namespace engine
