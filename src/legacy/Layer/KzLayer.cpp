/*
 * Ties an engine layer to one touch handler and one key handler. Touch settings go straight on to
 * the engine layer, while key settings are stored here and turned into a listener by
 * rebind_keypad. Both key setters end in that step, so they may be called in either order.
 */
#include "src/legacy/Layer/KzLayer.hpp"

#include "platform/engine/core/Director.hpp"
#include "platform/engine/core/InputListener.hpp"
#include "platform/engine/core/Layer.hpp"
#include "src/legacy/LegacyTouch.hpp"
#include "src/legacy/ModuleRegistry.hpp"

void KzLayer::init_layer() {
    core_ = engine::Layer::create();
}

void KzLayer::register_touch_handler(TouchHandler on_touch, int priority, bool multi) {
    if (!core_) return;
    // Stays empty when no handler is given, which passes the removal on.
    LegacyTouchCallback callback;
    if (on_touch) callback = std::move(on_touch);
    registerLayerTouchHandler(core_, std::move(callback), multi, priority, true);
}

void KzLayer::set_enable_touch(bool flag) {
    if (core_) setLayerTouchEnabled(core_, flag);
}

std::shared_ptr<KzLayer> KzLayer::add_touch_layer(KzNode& owner, TouchHandler on_touch, int priority) {
    auto layer = std::make_shared<KzLayer>();
    owner.add_child(layer);
    layer->set_enable_touch(true);
    // Holds the owner's life token, not the owner, so the handler does not keep it alive. on_touch
    // must be callable: the lambda around it is never empty, so an empty on_touch would not count
    // as a removal.
    layer->register_touch_handler([alive = owner.life_token(), on_touch = std::move(on_touch)](
                                      const std::string& phase, double x, double y,
                                      int id) { return !alive.expired() && on_touch(phase, x, y, id); },
                                  priority);
    return layer;
}

void KzLayer::register_script_keypad_handler(std::function<void(engine::KeyCode)> callback) {
    keypad_callback_ = std::move(callback);
    rebind_keypad();
}

void KzLayer::set_keypad_enabled(bool flag) {
    keypad_enabled_ = flag;
    rebind_keypad();
}

// One engine listener exists exactly while the layer has a handler and keys are on.
void KzLayer::rebind_keypad() {
    auto& dispatcher = engine::Director::instance().getEventDispatcher();
    // The old listener goes first, so repeated calls never leave two reporting the same key.
    if (keypad_listener_) {
        dispatcher.removeEventListener(keypad_listener_.get());
        keypad_listener_.reset();
    }
    if (!core_ || !keypad_enabled_ || !keypad_callback_) return;
    keypad_listener_ = engine::KeypadListener::create();
    const auto alive = life_token();
    keypad_listener_->onKeyReleased = [this, alive](engine::KeyCode key) {
        // The keypad has the back and menu keys only; letters and arrows are keyboard keys.
        if (key != engine::KeyCode::Back && key != engine::KeyCode::Menu) return;
        // The lambda holds a bare this, so the token is tested before any member is read.
        if (alive.expired() || !keypad_callback_) return;
        auto callback = keypad_callback_;  // the handler may replace itself
        callback(key);
    };
    dispatcher.addEventListenerWithSceneGraphPriority(keypad_listener_, core_.get());
}

bool KzLayer::offer_enable_touch(bool flag) {
    set_enable_touch(flag);
    return true;
}

static KzModuleRegistrar registrar("legacy.Layer.KzLayer", [] { return std::any{}; });
