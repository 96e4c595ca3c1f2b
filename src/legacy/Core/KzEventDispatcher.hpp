#pragma once
// The game layer's event dispatcher and the base of every game-layer display object,
// task, list, loader, connection and AI object.
//
// A registration is the triple (event, owner, listener). A listener is either a
// function handle (KzHandler) or the name of a method of its owner, looked up on the
// owner at every dispatch (KzMethodOwner::find_method). A registration without an owner
// is filed under the default owner. Every listener is called with (target, values): a
// method found by name is bound to its owner (owner.method(target, values)), and a
// function registered with an owner captures that owner itself if it needs it (the owner
// then only files and identifies the registration).
//
// Besides listeners the dispatcher keeps one-shot delayed calls on an engine scheduler,
// at most one pending call per function handle.
//
// After destroy() every operation returns at once; dispatch_event and has_listener then
// answer nothing (std::nullopt).
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <variant>
#include <vector>

namespace engine {
class Scheduler;
}

class KzEventDispatcher;

// The values passed along with an event or a delayed call.
using KzArgs = std::vector<std::any>;

// The i-th value when present and of type T, else nullptr.
template <class T>
const T* kz_arg(const KzArgs& args, size_t i) {
    return i < args.size() ? std::any_cast<T>(&args[i]) : nullptr;
}

// An event name, a delay tag: nothing (the default), a number (packet types), a text
// or the identity of an object.
class KzKey {
public:
    KzKey() = default;
    KzKey(std::nullptr_t) {}
    KzKey(int v) : v_(int64_t{v}) {}
    KzKey(unsigned v) : v_(int64_t{v}) {}
    KzKey(int64_t v) : v_(v) {}
    KzKey(const char* v) : v_(std::string(v)) {}
    KzKey(std::string v) : v_(std::move(v)) {}
    KzKey(std::string_view v) : v_(std::string(v)) {}
    // Any object by identity (an object or a list used as a tag).
    static KzKey of(const void* object) {
        KzKey k;
        k.v_ = object;
        return k;
    }

    bool is_nil() const { return std::holds_alternative<std::monostate>(v_); }
    bool operator==(const KzKey& o) const = default;
    const std::string* text() const { return std::get_if<std::string>(&v_); }
    const int64_t* number() const { return std::get_if<int64_t>(&v_); }
    size_t hash() const {
        return std::hash<std::variant<std::monostate, int64_t, std::string, const void*>>{}(v_);
    }

private:
    std::variant<std::monostate, int64_t, std::string, const void*> v_;
};

struct KzKeyHash {
    size_t operator()(const KzKey& k) const { return k.hash(); }
};

template <class Sig>
class KzFunc;

// A callable with identity: copies of one handle are the same function (they find the
// same registration and the same pending delayed call); a handle made from a new
// closure is a new function. An empty handle is "nothing". The closure lives in the
// handle's one shared block, whatever its size (one allocation per new function).
template <class... A>
class KzFunc<void(A...)> {
public:
    KzFunc() = default;
    KzFunc(std::nullptr_t) {}
    template <class F>
    requires(!std::is_same_v<std::decay_t<F>, KzFunc> &&
             std::is_constructible_v<std::function<void(A...)>, F>) KzFunc(F&& f)
        : fn_(std::make_shared<const Holder<std::decay_t<F>>>(std::forward<F>(f))) {}

    explicit operator bool() const { return fn_ && !fn_->empty(); }
    const void* id() const { return fn_.get(); }
    bool operator==(const KzFunc& o) const { return fn_ == o.fn_; }
    template <class... B>
    void operator()(B&&... b) const {
        fn_->call(std::forward<B>(b)...);
    }

private:
    template <class T>
    struct IsStdFunction : std::false_type {};
    template <class S>
    struct IsStdFunction<std::function<S>> : std::true_type {};
    struct Callable {
        virtual ~Callable() = default;
        virtual void call(A... a) const = 0;
        virtual bool empty() const = 0;
    };
    template <class F>
    struct Holder final : Callable {
        template <class G>
        explicit Holder(G&& g) : f(std::forward<G>(g)) {}
        // Called as a std::function calls its target (a mutable closure may change itself).
        void call(A... a) const override {
            if (empty()) throw std::bad_function_call();
            std::invoke(f, std::forward<A>(a)...);
        }
        // Null pointers and empty function objects are kept as an empty function.
        bool empty() const override {
            if constexpr (std::is_pointer_v<F> || std::is_member_pointer_v<F>)
                return f == nullptr;
            else if constexpr (IsStdFunction<F>::value)
                return !f;
            else
                return false;
        }
        mutable F f;
    };
    std::shared_ptr<const Callable> fn_;
};

// A listener function: (target, values).
using KzHandler = KzFunc<void(KzEventDispatcher* target, const KzArgs& values)>;
// A delayed call: (values).
using KzDelayFn = KzFunc<void(const KzArgs& values)>;
// A method of an owner, already bound to it.
using KzMethod = std::function<void(KzEventDispatcher* target, const KzArgs& values)>;

// A listener: a function handle or a method name. Default-constructed: nothing.
class KzListener {
public:
    KzListener() = default;
    KzListener(std::nullptr_t) {}
    KzListener(KzHandler fn) : fn_(std::move(fn)) {}
    KzListener(const char* method) : method_(method) {}
    KzListener(std::string method) : method_(std::move(method)) {}
    template <class F>
    requires(std::is_constructible_v<KzHandler, F> && !std::is_same_v<std::decay_t<F>, KzHandler> &&
             !std::is_convertible_v<F, std::string>) KzListener(F&& f)
        : fn_(KzHandler(std::forward<F>(f))) {}

    bool is_nil() const { return !fn_ && method_.empty(); }
    bool is_method() const { return !method_.empty(); }
    const std::string& method() const { return method_; }
    const KzHandler& handler() const { return fn_; }
    bool operator==(const KzListener& o) const { return fn_ == o.fn_ && method_ == o.method_; }

private:
    KzHandler fn_;
    std::string method_;
};

// A per-class table of methods callable by name: member functions of T taking
// (target, values).
template <class T>
class KzMethodTable {
public:
    using Member = void (T::*)(KzEventDispatcher* target, const KzArgs& values);
    KzMethodTable(std::initializer_list<std::pair<const std::string, Member>> rows) : rows_(rows) {}
    // The method bound to `self`, or an empty function when the table has no such name.
    KzMethod bind(T* self, const std::string& name) const {
        auto it = rows_.find(name);
        if (it == rows_.end()) return {};
        Member m = it->second;
        return [self, m](KzEventDispatcher* target, const KzArgs& values) { (self->*m)(target, values); };
    }

private:
    std::unordered_map<std::string, Member> rows_;
};

// Anything that can own registrations. Methods are found by name: first the instance's
// override slots (set_method), then the class chain (find_class_method, which a class
// overrides with its own KzMethodTable and then asks its base).
//
// An owner that goes away while still registered somewhere is never called: the
// registrations watch its life token and are skipped and dropped.
class KzMethodOwner {
public:
    KzMethodOwner() : life_(std::make_shared<char>(0)) {}
    KzMethodOwner(const KzMethodOwner&) : life_(std::make_shared<char>(0)) {}
    KzMethodOwner& operator=(const KzMethodOwner&) { return *this; }
    virtual ~KzMethodOwner() = default;

    // The owner's method of that name now; empty when it has none.
    KzMethod find_method(const std::string& name);
    // Stores a function under a method's name in this one instance (an empty function
    // clears the slot, so the class method shows again).
    void set_method(const std::string& name, KzMethod method);

    std::weak_ptr<const void> life_token() const { return life_; }

protected:
    virtual KzMethod find_class_method(const std::string& name);

private:
    std::shared_ptr<char> life_;
    std::unordered_map<std::string, KzMethod> overrides_;
};

class KzEventDispatcher : public KzMethodOwner {
public:
    // The delay tag of run_delay.
    static const KzKey DEFAULT_DELAY_TAG;

    // Takes the director's scheduler.
    KzEventDispatcher();
    explicit KzEventDispatcher(std::shared_ptr<engine::Scheduler> scheduler);
    KzEventDispatcher(const KzEventDispatcher&) = delete;
    KzEventDispatcher& operator=(const KzEventDispatcher&) = delete;
    // Cancels every pending delayed call (a delay never outlives its object).
    ~KzEventDispatcher() override;

    // A repeated triple is ignored. A nil event asserts "Event type is nil!!!"; a method
    // name without an owner asserts too.
    void add_listener(const KzKey& event, const KzListener& listener, KzMethodOwner* owner = nullptr);
    // A nil listener is ignored; an owner left without listeners is dropped.
    void remove_listener(const KzKey& event, const KzListener& listener, KzMethodOwner* owner = nullptr);
    std::optional<bool> has_listener(const KzKey& event) const;
    // Drops every listener of the event. Unlike remove_listener, a dispatch of the event
    // under way still calls the rest of its listeners.
    void remove_listener_by_type(const KzKey& event);
    // Calls the event's listeners (in order of registration; callers must not rely on
    // it). Answers whether at least one ran; nothing once destroyed.
    //
    // A registration removed during the dispatch before its turn does not run; one added
    // during the dispatch first runs in the next one; destroy() during the dispatch lets
    // the remaining listeners of this dispatch run. The dispatcher may even be deleted by
    // a listener: nothing of it is touched after the listeners start.
    std::optional<bool> dispatch_event(const KzKey& event, KzArgs values = {});

    // Delay in seconds of scheduler time. 0 or less: calls fn(values) at once. Else the
    // function's pending call (whatever its tag) is replaced by one call after the delay.
    void run_delay(double delay, const KzDelayFn& fn, KzArgs values = {});
    void run_delay_with_tag(const KzKey& tag, double delay, const KzDelayFn& fn, KzArgs values = {});
    void kill_delay(const KzDelayFn& fn);
    // A nil tag does nothing.
    void kill_delay_by_tag(const KzKey& tag);
    void kill_all_delays();
    bool has_delay(const KzDelayFn& fn) const { return find_delay(fn.id()) != delays_.end(); }

    // nullptr keeps the current target.
    void set_target(KzEventDispatcher* target);
    KzEventDispatcher* get_target() const { return target_; }

    // Derived classes that override destroy call this one from theirs.
    virtual void destroy();
    bool is_destroyed() const { return destroyed_; }

protected:
    struct Registration {
        KzMethodOwner* owner = nullptr;  // nullptr: the default owner
        std::weak_ptr<const void> owner_life;
        KzListener listener;
        bool removed = false;
    };
    struct Delay {
        const void* id = nullptr;  // the function's identity
        int entry = 0;             // the scheduler's entry id
        KzKey tag;
        KzDelayFn fn;  // keeps the function (and its identity) alive while pending
        KzArgs values;
        bool live = false;  // else a free slot, for the next call (its tag keeps its room)
    };

    // The scheduler of the delayed calls; a subclass may swap it (battle time) after
    // cancelling its pending calls.
    std::shared_ptr<engine::Scheduler> scheduler_;

private:
    void cancel(const void* fn_id);
    // Frees a slot: its function and values go now.
    static void free_delay(Delay& delay);
    // A dispatch's list of the registrations it calls; its room comes from a pool.
    struct SnapshotRoom;
    // A registration to fill: a spare one or a new one.
    static std::shared_ptr<Registration> new_registration();
    // Keeps a registration nothing else holds for a next one (reg is emptied).
    static void recycle(std::shared_ptr<Registration>& reg);
    static std::vector<std::shared_ptr<Registration>>& spare_registrations();
    std::vector<Delay>::const_iterator find_delay(const void* fn_id) const;
    std::vector<Delay>::iterator find_delay(const void* fn_id);

    // An event keeps its entries once its last listener goes (count 0), so that listening
    // to it again allocates nothing for them.
    std::unordered_map<KzKey, std::vector<std::shared_ptr<Registration>>, KzKeyHash> listeners_;
    std::unordered_map<KzKey, int, KzKeyHash> type_count_;
    KzEventDispatcher* target_ = this;
    // The pending calls, a few per object: a kept vector, so that arming one allocates
    // nothing once it has room.
    std::vector<Delay> delays_;
    bool destroyed_ = false;
};
