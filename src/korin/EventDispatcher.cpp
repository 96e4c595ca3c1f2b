#include "src/korin/EventDispatcher.hpp"

#include <vector>

#include "platform/engine/base/Assert.hpp"

namespace korin {

// Forward links own their successor and back links are plain, so a list has no cycle.
// An unlinked entry keeps its own forward link: a walk standing on it still reaches
// what followed it, and `removed` makes every walk skip it.
struct EventDispatcher::Entry {
    const void* owner = nullptr;
    Listener listener;
    std::optional<double> priority;
    bool removed = false;
    std::shared_ptr<Entry> next;
    Entry* prev = nullptr;
};

struct EventDispatcher::List {
    struct PairHash {
        size_t operator()(const std::pair<const void*, const void*>& p) const {
            size_t h = std::hash<const void*>()(p.first);
            return h ^ (std::hash<const void*>()(p.second) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2));
        }
    };
    Entry header;  // header.next is the first entry; nullptr ends the list
    Entry* tail = &header;

    List() = default;
    List(const List&) = delete;
    List& operator=(const List&) = delete;
    // Frees the chain one entry at a time rather than by recursive destructors.
    ~List() {
        std::shared_ptr<Entry> next = std::move(header.next);
        while (next) next = std::move(next->next);
    }
    std::unordered_map<std::pair<const void*, const void*>, std::shared_ptr<Entry>, PairHash> entries;

    void insertAfter(Entry* at, const std::shared_ptr<Entry>& e) {
        e->prev = at;
        e->next = at->next;
        if (e->next)
            e->next->prev = e.get();
        else
            tail = e.get();
        at->next = e;
    }
    void unlink(Entry* e) {
        e->removed = true;
        Entry* before = e->prev;
        if (e->next)
            e->next->prev = before;
        else
            tail = before;
        before->next = e->next;  // may free nothing: the caller still holds e
    }
};

namespace {
thread_local std::vector<Listener> runningStack;

struct RunningGuard {
    explicit RunningGuard(const Listener& l) { runningStack.push_back(l); }
    ~RunningGuard() { runningStack.pop_back(); }
};

void checkArgs(const std::string& event, const Listener& listener) {
    kzAssert(!event.empty(), "event type is empty");
    kzAssert(static_cast<bool>(listener), "listener is not a function");
}
}  // namespace

EventDispatcher::~EventDispatcher() = default;

void EventDispatcher::addEventListener(const std::string& event, const Listener& listener, const void* owner,
                                       std::optional<double> priority) {
    checkArgs(event, listener);
    std::shared_ptr<List>& list = listeners_[event];
    if (!list) list = std::make_shared<List>();
    auto key = std::make_pair(owner, listener.id());
    if (list->entries.count(key)) return;
    auto entry = std::make_shared<Entry>();
    entry->owner = owner;
    entry->listener = listener;
    entry->priority = priority;
    list->entries.emplace(key, entry);
    if (!priority) {
        list->insertAfter(list->tail, entry);
        return;
    }
    Entry* at = &list->header;
    while (at->next && at->next->priority && *at->next->priority < *priority) at = at->next.get();
    list->insertAfter(at, entry);
}

void EventDispatcher::removeEventListener(const std::string& event, const Listener& listener,
                                          const void* owner) {
    checkArgs(event, listener);
    auto it = listeners_.find(event);
    if (it == listeners_.end()) return;
    List& list = *it->second;
    auto found = list.entries.find(std::make_pair(owner, listener.id()));
    if (found == list.entries.end()) return;
    std::shared_ptr<Entry> entry = found->second;
    list.entries.erase(found);
    list.unlink(entry.get());
    if (list.entries.empty()) listeners_.erase(it);
}

void EventDispatcher::dispatchEvent(const std::string& event, Args args) {
    kzAssert(!event.empty(), "event type is empty");
    auto it = listeners_.find(event);
    if (it == listeners_.end()) return;
    // The walk holds the list and its current entry, never `this`: a listener may drop
    // the last reference to this dispatcher.
    std::shared_ptr<List> list = it->second;
    const Event ev(event, this, std::move(args));
    std::shared_ptr<Entry> current = list->header.next;
    while (current) {
        if (!current->removed) {
            RunningGuard guard(current->listener);
            current->listener(ev);
        }
        current = current->next;
    }
}

void EventDispatcher::removeAllEventListeners() {
    for (auto& [event, list] : listeners_)
        for (auto& [key, entry] : list->entries) entry->removed = true;
    listeners_.clear();
}

bool EventDispatcher::hasEventListener(const std::string& event) const {
    return listeners_.count(event) != 0;
}

Listener EventDispatcher::runningListener() {
    return runningStack.empty() ? Listener() : runningStack.back();
}

}  // namespace korin
