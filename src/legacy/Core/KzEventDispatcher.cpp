#include "src/legacy/Core/KzEventDispatcher.hpp"

#include <algorithm>

#include "platform/engine/base/Assert.hpp"
#include "platform/engine/core/Director.hpp"
#include "platform/engine/core/Scheduler.hpp"
#include "src/legacy/Core/KzExtensions.hpp"

namespace {
const char kDefaultDelayTagMarker = 0;
constexpr const char* kNilEvent = "Event type is nil!!!";
}  // namespace

const KzKey KzEventDispatcher::DEFAULT_DELAY_TAG = KzKey::of(&kDefaultDelayTagMarker);

// ---- KzMethodOwner ----

KzMethod KzMethodOwner::find_method(const std::string& name) {
    auto it = overrides_.find(name);
    if (it != overrides_.end()) return it->second;
    return find_class_method(name);
}

void KzMethodOwner::set_method(const std::string& name, KzMethod method) {
    if (method)
        overrides_[name] = std::move(method);
    else
        overrides_.erase(name);
}

KzMethod KzMethodOwner::find_class_method(const std::string&) {
    return {};
}

// ---- KzEventDispatcher ----

namespace {
// Spare registrations the program keeps, at most.
constexpr size_t kSpareRegistrations = 64;
}  // namespace

// Registrations no list and no dispatch holds any more, kept for the next ones added (on any
// dispatcher: a hit registers on its victim and unregisters when it ends). Never freed: a
// dispatch may run while the program's statics go.
std::vector<std::shared_ptr<KzEventDispatcher::Registration>>& KzEventDispatcher::spare_registrations() {
    static auto* spare = new std::vector<std::shared_ptr<Registration>>();
    return *spare;
}

std::shared_ptr<KzEventDispatcher::Registration> KzEventDispatcher::new_registration() {
    auto& spare = spare_registrations();
    if (spare.empty()) return std::make_shared<Registration>();
    std::shared_ptr<Registration> reg = std::move(spare.back());
    spare.pop_back();
    reg->removed = false;
    return reg;
}

void KzEventDispatcher::recycle(std::shared_ptr<Registration>& reg) {
    if (!reg || reg.use_count() != 1) return;
    // The listener goes last, with the registration already back: its closure's end may
    // add or remove listeners.
    const KzListener listener = std::move(reg->listener);
    reg->listener = KzListener();
    reg->owner_life.reset();
    reg->owner = nullptr;
    reg->removed = true;
    auto& spare = spare_registrations();
    if (spare.size() < kSpareRegistrations) spare.push_back(std::move(reg));
    reg.reset();
}

struct KzEventDispatcher::SnapshotRoom {
    using List = std::vector<std::shared_ptr<Registration>>;
    SnapshotRoom() {
        if (auto& pool = spare(); !pool.empty()) {
            list = std::move(pool.back());
            pool.pop_back();
        }
    }
    ~SnapshotRoom() {
        // Registrations removed while the dispatch ran are held here alone now.
        for (auto& reg : list) recycle(reg);
        list.clear();
        if (spare().size() < 16) spare().push_back(std::move(list));
    }
    // Never freed: a dispatch may run while the program's statics go.
    static std::vector<List>& spare() {
        static auto* pool = new std::vector<List>();
        return *pool;
    }
    List list;
};

KzEventDispatcher::KzEventDispatcher() : KzEventDispatcher(engine::Director::instance().getScheduler()) {}

KzEventDispatcher::KzEventDispatcher(std::shared_ptr<engine::Scheduler> scheduler)
    : scheduler_(std::move(scheduler)) {}

KzEventDispatcher::~KzEventDispatcher() {
    kill_all_delays();
}

void KzEventDispatcher::add_listener(const KzKey& event, const KzListener& listener, KzMethodOwner* owner) {
    if (destroyed_) return;
    korin::kzAssert(!event.is_nil(), kNilEvent);
    if (listener.is_nil()) return;
    // The text is built only when the check fails (listeners are added at every hit).
    if (listener.is_method() && owner == nullptr)
        korin::assertFail("Listener \"" + listener.method() + "\" by method name needs an owner");
    auto& regs = listeners_[event];
    for (const auto& r : regs)
        if (r->owner == owner && r->listener == listener) return;
    auto reg = new_registration();
    reg->owner = owner;
    if (owner) reg->owner_life = owner->life_token();
    reg->listener = listener;
    regs.push_back(std::move(reg));
    ++type_count_[event];
}

void KzEventDispatcher::remove_listener(const KzKey& event, const KzListener& listener,
                                        KzMethodOwner* owner) {
    if (destroyed_) return;
    korin::kzAssert(!event.is_nil(), kNilEvent);
    if (listener.is_nil()) return;
    auto it = listeners_.find(event);
    if (it == listeners_.end()) return;
    auto& regs = it->second;
    auto found = std::find_if(regs.begin(), regs.end(), [&](const std::shared_ptr<Registration>& r) {
        return r->owner == owner && r->listener == listener;
    });
    if (found == regs.end()) return;
    std::shared_ptr<Registration> gone = std::move(*found);
    gone->removed = true;
    regs.erase(found);
    --type_count_[event];
    // Kept for reuse only when no dispatch under way holds it (it must stay marked removed);
    // else the dispatch gives it back when it ends.
    recycle(gone);
}

std::optional<bool> KzEventDispatcher::has_listener(const KzKey& event) const {
    if (destroyed_) return std::nullopt;
    auto it = type_count_.find(event);
    return it != type_count_.end() && it->second > 0;
}

void KzEventDispatcher::remove_listener_by_type(const KzKey& event) {
    if (destroyed_) return;
    auto it = listeners_.find(event);
    if (it == listeners_.end()) return;
    // The registrations are not marked removed: a dispatch under way still calls the
    // listeners it started with; later dispatches find none.
    listeners_.erase(it);
    type_count_.erase(event);
}

std::optional<bool> KzEventDispatcher::dispatch_event(const KzKey& event, KzArgs values) {
    if (destroyed_) return std::nullopt;
    korin::kzAssert(!event.is_nil(), kNilEvent);
    auto count = type_count_.find(event);
    if (count == type_count_.end() || count->second <= 0) return false;
    auto it = listeners_.find(event);
    if (it == listeners_.end()) return false;

    // From here on only locals: a listener may destroy or even delete this dispatcher. The
    // snapshot's room comes from a pool of the program (dispatches nest).
    SnapshotRoom room;
    std::vector<std::shared_ptr<Registration>>& snapshot = room.list;
    snapshot.assign(it->second.begin(), it->second.end());
    KzEventDispatcher* const target = target_;
    bool ran = false;
    for (const auto& reg : snapshot) {
        if (reg->removed) continue;
        if (!reg->owner) {
            utility::CalleeScope scope(reg->listener.handler());
            reg->listener.handler()(target, values);
            ran = true;
            continue;
        }
        if (reg->owner_life.expired()) {
            // The owner went away without unregistering; never call into it.
            reg->removed = true;
            continue;
        }
        if (reg->listener.is_method()) {
            KzMethod method = reg->owner->find_method(reg->listener.method());
            if (!method) continue;  // the owner has no such method (now)
            method(target, values);
        } else {
            utility::CalleeScope scope(reg->listener.handler());
            reg->listener.handler()(target, values);
        }
        ran = true;
    }
    return ran;
}

void KzEventDispatcher::run_delay(double delay, const KzDelayFn& fn, KzArgs values) {
    run_delay_with_tag(DEFAULT_DELAY_TAG, delay, fn, std::move(values));
}

void KzEventDispatcher::run_delay_with_tag(const KzKey& tag, double delay, const KzDelayFn& fn,
                                           KzArgs values) {
    if (destroyed_ || !fn) return;
    if (delay <= 0) {
        fn(values);
        return;
    }
    cancel(fn.id());
    if (!scheduler_) return;
    const void* id = fn.id();
    // Two pointers: the callback fits the std::function's own room.
    int entry = scheduler_->schedule(
        [this, id](double) {
            auto it = find_delay(id);
            if (it == delays_.end()) return;
            KzDelayFn call = std::move(it->fn);
            const KzArgs values = std::move(it->values);
            scheduler_->unschedule(it->entry);
            free_delay(*it);
            // Last use of this object: the call may re-arm itself or destroy us.
            call(values);
        },
        delay, false);
    auto slot = std::find_if(delays_.begin(), delays_.end(), [](const Delay& d) { return !d.live; });
    if (slot == delays_.end()) {
        delays_.push_back(Delay{id, entry, tag, fn, std::move(values), true});
        return;
    }
    slot->id = id;
    slot->entry = entry;
    slot->tag = tag;
    slot->fn = fn;
    slot->values = std::move(values);
    slot->live = true;
}

void KzEventDispatcher::free_delay(Delay& delay) {
    // The slot is free before the function and the values go (their end may arm a call).
    const KzDelayFn fn = std::move(delay.fn);
    const KzArgs values = std::move(delay.values);
    delay.live = false;
    delay.id = nullptr;
}

std::vector<KzEventDispatcher::Delay>::const_iterator KzEventDispatcher::find_delay(const void* fn_id) const {
    return std::find_if(delays_.begin(), delays_.end(),
                        [fn_id](const Delay& d) { return d.live && d.id == fn_id; });
}

std::vector<KzEventDispatcher::Delay>::iterator KzEventDispatcher::find_delay(const void* fn_id) {
    return std::find_if(delays_.begin(), delays_.end(),
                        [fn_id](const Delay& d) { return d.live && d.id == fn_id; });
}

void KzEventDispatcher::cancel(const void* fn_id) {
    auto it = find_delay(fn_id);
    if (it == delays_.end()) return;
    if (scheduler_) scheduler_->unschedule(it->entry);
    free_delay(*it);
}

void KzEventDispatcher::kill_delay(const KzDelayFn& fn) {
    if (destroyed_ || !fn) return;
    cancel(fn.id());
}

void KzEventDispatcher::kill_delay_by_tag(const KzKey& tag) {
    if (destroyed_ || tag.is_nil()) return;
    // By index: a freed call's end may arm another (the list may grow).
    for (size_t i = 0; i < delays_.size(); ++i) {
        if (delays_[i].live && delays_[i].tag == tag) {
            if (scheduler_) scheduler_->unschedule(delays_[i].entry);
            free_delay(delays_[i]);
        }
    }
}

void KzEventDispatcher::kill_all_delays() {
    if (scheduler_)
        for (auto& d : delays_)
            if (d.live) scheduler_->unschedule(d.entry);
    delays_.clear();
}

void KzEventDispatcher::set_target(KzEventDispatcher* target) {
    if (destroyed_ || !target) return;
    target_ = target;
}

void KzEventDispatcher::destroy() {
    if (destroyed_) return;
    kill_all_delays();
    // No removed marks: a dispatch in progress lets its remaining listeners run.
    listeners_.clear();
    type_count_.clear();
    destroyed_ = true;
}

#include "src/legacy/ModuleRegistry.hpp"

static KzModuleRegistrar registrar("legacy.Core.KzEventDispatcher", [] { return std::any{}; });
static KzModuleRegistrar registrarEvent("legacy.Core.KzEvent", [] { return std::any{}; });
static KzModuleRegistrar registrarResmng("legacy.KzResmng", [] { return std::any{}; });
