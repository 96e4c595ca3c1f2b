#pragma once
// Delivers touches, keys and custom events to listeners.
//
// Order. Fixed-priority listeners with a negative priority come first (ascending),
// then scene-graph listeners, the node drawn on top first, then fixed-priority
// listeners with a positive priority (ascending). Ties: the earlier-added first.
//
// Eligibility. A scene-graph listener hears nothing while its node is not running,
// not inside the running scene or the notification node, or hidden (itself or an
// ancestor); a disabled listener hears nothing. A touch claimed at began goes on
// reaching its claimant (moved / ended / cancelled) while the listener is registered
// and its node still running, even if the node was hidden meanwhile.
//
// Listeners may be added and removed from inside a callback; a listener removed
// during a dispatch hears nothing more of it; one added hears from the next event.
#include <any>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/core/InputListener.hpp"

namespace engine {

class InputDispatcher {
public:
    InputDispatcher() = default;
    InputDispatcher(const InputDispatcher&) = delete;
    InputDispatcher& operator=(const InputDispatcher&) = delete;

    void addEventListenerWithSceneGraphPriority(const std::shared_ptr<InputListener>& listener, Node* node);
    // priority must not be 0 (0 is the scene-graph band).
    void addEventListenerWithFixedPriority(const std::shared_ptr<InputListener>& listener, int priority);
    // A custom-event listener with a fixed priority (1 unless given).
    std::shared_ptr<CustomListener> addCustomEventListener(const std::string& name,
                                                           std::function<void(EventCustom&)> fn,
                                                           int priority = 1);
    void removeEventListener(InputListener* listener);
    void removeEventListenersForTarget(Node* node);
    void removeCustomEventListeners(const std::string& name);
    void removeAllEventListeners();
    size_t listenerCount() const;

    // Allocation-free once warmed up (the director sends one every frame).
    void dispatchCustomEvent(std::string_view name, std::any data = {});
    // One touch phase of pointer `id` at a world location.
    void dispatchTouch(TouchPhase phase, int id, const Vec2& location);
    void dispatchKey(KeyCode key, bool pressed);
    // Cancels every touch in progress (the application went to the background).
    void cancelAllTouches();
    size_t activeTouchCount() const { return touches_.size(); }
    // The nodes of the listeners that claimed touch `id` at its began (scene-graph listeners
    // only), while it is in progress.
    std::vector<const Node*> touchClaimantNodes(int id) const;

private:
    struct ActiveTouch {
        Touch touch;
        std::vector<std::shared_ptr<TouchListener>> claimants;
    };

    void add(const std::shared_ptr<InputListener>& listener);
    // Listeners of one type in dispatch order that may hear a new event now.
    std::vector<std::shared_ptr<InputListener>> ordered(InputListener::Type type) const;
    // May a listener that claimed a touch hear its later phases?
    static bool stillRunning(const InputListener& l);

    // Drops the custom listeners no longer registered from customs_.
    void forgetUnregisteredCustoms();

    std::vector<std::shared_ptr<InputListener>> listeners_;
    // The custom listeners of listeners_, in the same order: a named event looks only at
    // these (a frame's event walked every touch listener of every widget alive).
    std::vector<std::shared_ptr<InputListener>> customs_;
    // Listeners of the custom event being dispatched, one buffer per nesting depth (a
    // listener may dispatch another event); a deque keeps outer buffers in place.
    std::deque<std::vector<std::shared_ptr<InputListener>>> customBatches_;
    size_t customDepth_ = 0;
    std::map<int, ActiveTouch> touches_;
    uint64_t nextOrder_ = 0;
};

}  // namespace engine
