#pragma once
// Records the registrations a holder makes on one dispatcher, so that destroy() ends
// them all at once.
#include <memory>
#include <vector>

#include "src/legacy/Core/KzEventDispatcher.hpp"

class ListenerDelegate {
public:
    // The host must outlive the delegate or be destroyed (a destroyed host ignores the
    // removals); a holder keeps the delegate no longer than the host.
    explicit ListenerDelegate(KzEventDispatcher* host) : host_(host) {}
    ~ListenerDelegate() { destroy(); }
    ListenerDelegate(const ListenerDelegate&) = delete;
    ListenerDelegate& operator=(const ListenerDelegate&) = delete;

    // Records the triple and adds it on the host (a triple repeated is recorded twice,
    // registered once).
    void add_listener(const KzKey& event, const KzListener& listener, KzMethodOwner* owner = nullptr);
    // Forgets the first recorded triple that matches and removes it from the host; an
    // unrecorded triple does nothing.
    void remove_listener(const KzKey& event, const KzListener& listener, KzMethodOwner* owner = nullptr);
    // Once: removes every recorded triple from the host and forgets the host.
    void destroy();
    bool is_destroyed() const { return destroyed_; }

private:
    struct Triple {
        KzKey event;
        KzListener listener;
        KzMethodOwner* owner;
    };
    KzEventDispatcher* host_;
    std::vector<Triple> listeners_;
    bool destroyed_ = false;
};
