#pragma once
// A listener function with an identity. Copies of one Listener are the same listener
// (they share the function), so a caller that keeps its Listener can register it once
// per owner and remove it later; two Listeners made from separate lambdas are distinct.
#include <functional>
#include <memory>
#include <type_traits>

namespace korin {

class Event;

class Listener {
public:
    using Fn = std::function<void(const Event&)>;

    Listener() = default;
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Listener> &&
                                                std::is_invocable_v<F&, const Event&>>>
    Listener(F fn) : fn_(std::make_shared<const Fn>(std::move(fn))) {}

    explicit operator bool() const { return fn_ && *fn_; }
    void operator()(const Event& event) const { (*fn_)(event); }
    // The identity used for the duplicate test and for removal.
    const void* id() const { return fn_.get(); }
    bool operator==(const Listener& other) const { return fn_ == other.fn_; }

private:
    std::shared_ptr<const Fn> fn_;
};

}  // namespace korin
