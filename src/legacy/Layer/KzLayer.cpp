#include "src/legacy/Layer/KzLayer.hpp"

#include "platform/engine/core/Layer.hpp"
#include "src/legacy/LegacyTouch.hpp"
#include "src/legacy/ModuleRegistry.hpp"

void KzLayer::init_layer() {
    core_ = engine::Layer::create();
}

void KzLayer::register_touch_handler(TouchHandler on_touch, int priority, bool multi) {
    if (!core_) return;
    LegacyTouchCallback callback;
    if (on_touch) callback = std::move(on_touch);
    registerLayerTouchHandler(core_, std::move(callback), multi, priority, true);
}

void KzLayer::set_enable_touch(bool flag) {
    if (core_) setLayerTouchEnabled(core_, flag);
}

bool KzLayer::offer_enable_touch(bool flag) {
    set_enable_touch(flag);
    return true;
}

static KzModuleRegistrar registrar("legacy.Layer.KzLayer", [] { return std::any{}; });
