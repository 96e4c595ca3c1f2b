#pragma once
// The game layer's touch layer: a KzNode over an engine layer with one swallowing touch
// handler. Layers see touches in drawing order (the one drawn on top first); answering
// true at "began" claims the touch, and its moved, ended and cancelled phases then come to
// this handler alone. While the layer's touch flag is false its began phase passes the
// touch on without calling the handler.
#include <functional>
#include <memory>
#include <string>

#include "src/legacy/Misc/KzNode.hpp"

namespace engine {
class KeypadListener;
enum class KeyCode;
}  // namespace engine

class KzLayer : public KzNode {
public:
    // (phase, world x, world y, touch id); the answer counts only at "began".
    using TouchHandler = std::function<bool(const std::string& phase, double x, double y, int id)>;

    // Every argument is ignored: screens that build a sprite batch node (kind, path,
    // capacity) get a plain layer that takes children from any texture.
    template <class... A>
    explicit KzLayer(const A&...) {
        init_layer();
    }

    // Replaces the layer's handler; an empty handler removes it. The priority (a
    // TOUCH_LAYER_ constant) and multi are handed on and have no effect on the order.
    void register_touch_handler(TouchHandler on_touch, int priority = 0, bool multi = false);
    void set_enable_touch(bool flag);
    // A child layer of the owner that takes touches with the handler at that priority; the
    // handler runs only while the owner lives (else the touch is not claimed).
    static std::shared_ptr<KzLayer> add_touch_layer(KzNode& owner, TouchHandler on_touch, int priority);

    // The layer's one key handler: the callback gets the key of every key the engine
    // reports to the layer (once per key, at its release). A second call replaces it; an
    // empty callback removes it. Keys come only while set_keypad_enabled(true).
    void register_script_keypad_handler(std::function<void(engine::KeyCode key)> callback);
    void set_keypad_enabled(bool flag);

protected:
    bool offer_enable_touch(bool flag) override;

private:
    void init_layer();
    void rebind_keypad();

    std::function<void(engine::KeyCode)> keypad_callback_;
    std::shared_ptr<engine::KeypadListener> keypad_listener_;
    bool keypad_enabled_ = false;
};
