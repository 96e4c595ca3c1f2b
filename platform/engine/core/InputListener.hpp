#pragma once
// Listeners registered with the event dispatcher: one-by-one touch listeners, keypad
// listeners and custom (named) event listeners.
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/core/Touch.hpp"

namespace engine {

class Node;

// Back and Menu are the phone keypad's keys; the letters and arrows come from a desktop
// keyboard (the battle gamepad's keys), in alphabetical order from A.
enum class KeyCode {
    Back,
    Menu,
    Enter,
    Escape,
    Other,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    ArrowLeft,
    ArrowRight,
    ArrowUp,
    ArrowDown
};
// The letter key of 'a' to 'z' (either case); Other for anything else.
KeyCode letterKey(char c);

// A named notification with an optional payload.
// The name views the dispatcher's argument: valid only during the dispatch.
struct EventCustom {
    std::string_view name;
    std::any data;
};

class InputListener {
public:
    enum class Type { TouchOneByOne, Keyboard, Custom };
    virtual ~InputListener() = default;
    Type getType() const { return type_; }
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    // The node for scene-graph priority (nullptr for fixed priority).
    Node* getSceneGraphNode() const { return node_; }
    int getFixedPriority() const { return fixedPriority_; }
    bool isRegistered() const { return registered_; }

protected:
    explicit InputListener(Type type) : type_(type) {}

private:
    friend class InputDispatcher;
    Type type_;
    bool enabled_ = true;
    bool registered_ = false;
    Node* node_ = nullptr;
    int fixedPriority_ = 0;
    uint64_t order_ = 0;
};

// Gets each touch on its own. Answering true from onTouchBegan claims the touch: its
// moves, end or cancel come to this listener; with swallowing on (the default) a
// claimed touch reaches no listener below.
class TouchListener : public InputListener {
public:
    static std::shared_ptr<TouchListener> create();
    TouchListener() : InputListener(Type::TouchOneByOne) {}
    void setSwallowTouches(bool swallow) { swallow_ = swallow; }
    bool isSwallowTouches() const { return swallow_; }

    std::function<bool(const Touch&)> onTouchBegan;
    std::function<void(const Touch&)> onTouchMoved;
    std::function<void(const Touch&)> onTouchEnded;
    std::function<void(const Touch&)> onTouchCancelled;

private:
    bool swallow_ = true;
};

// Keypad keys (the back key and the menu key of phones; Escape on a desktop maps to
// Back in the window backend).
class KeypadListener : public InputListener {
public:
    static std::shared_ptr<KeypadListener> create();
    KeypadListener() : InputListener(Type::Keyboard) {}
    std::function<void(KeyCode)> onKeyPressed;
    std::function<void(KeyCode)> onKeyReleased;
};

class CustomListener : public InputListener {
public:
    static std::shared_ptr<CustomListener> create(std::string name, std::function<void(EventCustom&)> fn);
    CustomListener(std::string name, std::function<void(EventCustom&)> fn)
        : InputListener(Type::Custom), name_(std::move(name)), fn_(std::move(fn)) {}
    const std::string& getEventName() const { return name_; }

private:
    friend class InputDispatcher;
    std::string name_;
    std::function<void(EventCustom&)> fn_;
};

}  // namespace engine
