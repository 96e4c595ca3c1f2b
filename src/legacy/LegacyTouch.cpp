#include "src/legacy/LegacyTouch.hpp"

#include <cstddef>
#include <unordered_map>

#include "platform/engine/core/Director.hpp"
#include "platform/engine/core/InputDispatcher.hpp"
#include "platform/engine/core/InputListener.hpp"
#include "platform/engine/core/Node.hpp"
#include "platform/engine/core/Touch.hpp"

namespace {

struct LayerTouch {
    std::weak_ptr<engine::Node> layer;
    std::shared_ptr<engine::TouchListener> listener;
    std::optional<bool> flag;
};

// Keyed by address; the weak pointer tells a live layer from a freed one whose address
// was reused.
std::unordered_map<const engine::Node*, LayerTouch>& records() {
    static std::unordered_map<const engine::Node*, LayerTouch> table;
    return table;
}

void prune() {
    auto& t = records();
    for (auto it = t.begin(); it != t.end();) it = it->second.layer.expired() ? t.erase(it) : std::next(it);
}

LayerTouch& recordFor(const std::shared_ptr<engine::Node>& layer) {
    // The freed layers' records are swept when the table has doubled since the last sweep: a
    // sweep on every call made each new widget cost a walk over every widget alive.
    static std::size_t swept = 0;
    if (records().size() >= 2 * swept + 64) {
        prune();
        swept = records().size();
    }
    LayerTouch& r = records()[layer.get()];
    // A freed layer's record at an address reused by this one is none of this layer's.
    if (r.layer.expired()) r = LayerTouch{};
    r.layer = layer;
    return r;
}

const LayerTouch* find(const engine::Node* layer) {
    auto it = records().find(layer);
    if (it == records().end() || it->second.layer.expired()) return nullptr;
    return &it->second;
}

}  // namespace

void registerLayerTouchHandler(const std::shared_ptr<engine::Node>& layer, LegacyTouchCallback callback, bool,
                               int, bool) {
    if (!layer) return;
    LayerTouch& rec = recordFor(layer);
    auto& dispatcher = engine::Director::instance().getEventDispatcher();
    if (rec.listener) {
        dispatcher.removeEventListener(rec.listener.get());
        rec.listener.reset();
    }
    if (!callback) return;

    auto listener = engine::TouchListener::create();
    listener->setSwallowTouches(true);
    const engine::Node* key = layer.get();
    auto cb = std::make_shared<LegacyTouchCallback>(std::move(callback));
    listener->onTouchBegan = [key, cb](const engine::Touch& t) {
        const LayerTouch* r = find(key);
        if (r && r->flag == false) return false;
        return (*cb)(PHASE_BEGAN, t.getLocation().x, t.getLocation().y, t.getId());
    };
    listener->onTouchMoved = [cb](const engine::Touch& t) {
        (*cb)(PHASE_MOVED, t.getLocation().x, t.getLocation().y, t.getId());
    };
    listener->onTouchEnded = [cb](const engine::Touch& t) {
        (*cb)(PHASE_ENDED, t.getLocation().x, t.getLocation().y, t.getId());
    };
    listener->onTouchCancelled = [cb](const engine::Touch& t) {
        (*cb)(PHASE_CANCELLED, t.getLocation().x, t.getLocation().y, t.getId());
    };
    dispatcher.addEventListenerWithSceneGraphPriority(listener, layer.get());
    rec.listener = std::move(listener);
}

void setLayerTouchEnabled(const std::shared_ptr<engine::Node>& layer, bool flag) {
    if (!layer) return;
    recordFor(layer).flag = flag;
}

std::optional<bool> getLayerTouchEnabled(const engine::Node* layer) {
    const LayerTouch* r = find(layer);
    return r ? r->flag : std::nullopt;
}

std::shared_ptr<engine::TouchListener> getLayerTouchListener(const engine::Node* layer) {
    const LayerTouch* r = find(layer);
    return r ? r->listener : nullptr;
}
