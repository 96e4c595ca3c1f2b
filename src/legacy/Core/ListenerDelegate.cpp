/*
 * Keeps listeners_ as a mirror of what was registered on the host, so that destroy(), which the
 * destructor also calls, can undo it. Access to the dispatcher goes through host(), which answers
 * nullptr once its life token has expired; the record is then updated alone.
 */
#include "src/legacy/Core/ListenerDelegate.hpp"

void ListenerDelegate::add_listener(const KzKey& event, const KzListener& listener, KzMethodOwner* owner) {
    if (destroyed_) return;
    if (KzEventDispatcher* h = host()) h->add_listener(event, listener, owner);
    listeners_.push_back(Triple{event, listener, owner});
}

void ListenerDelegate::remove_listener(const KzKey& event, const KzListener& listener, KzMethodOwner* owner) {
    if (destroyed_) return;
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
        if (it->event == event && it->listener == listener && it->owner == owner) {
            // Erasing invalidates the iterator, so the walk has to end with this match.
            listeners_.erase(it);
            if (KzEventDispatcher* h = host()) h->remove_listener(event, listener, owner);
            return;
        }
    }
}

void ListenerDelegate::destroy() {
    if (destroyed_) return;
    // Set before the loop: an add or remove arriving during the removals then returns early and
    // cannot change listeners_ under the iteration.
    destroyed_ = true;
    if (KzEventDispatcher* h = host())
        for (const auto& t : listeners_) h->remove_listener(t.event, t.listener, t.owner);
    listeners_.clear();
    host_ = nullptr;
}

#include "src/legacy/ModuleRegistry.hpp"

static KzModuleRegistrar registrar("legacy.Core.ListenerDelegate", [] { return std::any{}; });
