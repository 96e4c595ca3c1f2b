#pragma once
// Listeners per event type with an optional owner and an optional priority.
//
// Order of one event's listeners: every prioritised listener first, in ascending
// priority, a later-added one before earlier ones of the same priority; then every
// unprioritised one in the order added. One entry per (owner, listener) pair: a
// repeated registration keeps its first place and priority.
//
// Dispatch walks a linked list and follows the links of the current entry after each
// call, so a listener may remove itself or others while it runs: a listener removed
// before the walk reaches it never runs in that walk (removed entries are marked and
// skipped), one appended during the walk runs in it.
//
// The owner is an identity only (nullptr: none); a listener that needs its owner
// captures it. A listener is called with the Event, whose target() is this dispatcher.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>

#include "src/korin/Event.hpp"
#include "src/korin/Listener.hpp"
#include "src/korin/Object.hpp"

namespace korin {

class EventDispatcher : public Object {
public:
    EventDispatcher() = default;
    ~EventDispatcher() override;

    // Asserts "event type is empty" and "listener is not a function".
    void addEventListener(const std::string& event, const Listener& listener, const void* owner = nullptr,
                          std::optional<double> priority = std::nullopt);
    void removeEventListener(const std::string& event, const Listener& listener, const void* owner = nullptr);
    void dispatchEvent(const std::string& event, Args args = {});
    // dispatchEvent(type, a, b, ...): string literals travel as std::string.
    template <class A0, class... A, class = std::enable_if_t<!std::is_same_v<std::decay_t<A0>, Args>>>
    void dispatchEvent(const std::string& event, A0&& a0, A&&... rest) {
        Args args;
        args.reserve(1 + sizeof...(A));
        args.emplace_back(normalise(std::forward<A0>(a0)));
        (args.emplace_back(normalise(std::forward<A>(rest))), ...);
        dispatchEvent(event, std::move(args));
    }
    bool hasEventListener(const std::string& event) const;
    // Forgets every listener of every type; a dispatch under way calls none of them after.
    void removeAllEventListeners();

    // The listener being called by the innermost dispatch on this thread (empty outside
    // any dispatch), so that a one-shot listener can name itself.
    static Listener runningListener();

private:
    struct Entry;
    struct List;

    template <class V>
    static auto normalise(V&& v) {
        if constexpr (std::is_convertible_v<V, std::string_view> &&
                      !std::is_same_v<std::decay_t<V>, std::string>) {
            return std::string(std::string_view(v));
        } else {
            return std::decay_t<V>(std::forward<V>(v));
        }
    }

    std::unordered_map<std::string, std::shared_ptr<List>> listeners_;
};

}  // namespace korin
