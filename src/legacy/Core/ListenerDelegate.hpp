#pragma once
// Records the registrations a holder makes on one dispatcher, so that destroy() ends
// them all at once.
#include <memory>
#include <vector>

#include "src/legacy/Core/KzEventDispatcher.hpp"

class ListenerDelegate {
public:
    // The host may go away first: the delegate watches its life token and then leaves it
    // alone (its registrations went with it).
    explicit ListenerDelegate(KzEventDispatcher* host)
        : host_(host), host_life_(host ? host->life_token() : std::weak_ptr<const void>()) {}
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
    // The host while it lives; nullptr once it has gone or after destroy().
    KzEventDispatcher* host() const { return host_life_.expired() ? nullptr : host_; }

    KzEventDispatcher* host_;
    std::weak_ptr<const void> host_life_;
    std::vector<Triple> listeners_;
    bool destroyed_ = false;
};
