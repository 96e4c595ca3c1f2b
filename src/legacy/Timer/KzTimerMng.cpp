#include "src/legacy/Timer/KzTimerMng.hpp"

#include <algorithm>
#include <cstdio>

#include "platform/engine/core/Director.hpp"
#include "platform/engine/core/Scheduler.hpp"
#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/ModuleRegistry.hpp"

// The module's sets; insertion-ordered so that clear_all_timer cancels in a fixed order.
class KzTimerMngState {
public:
    static KzTimerMngState& get() {
        // Never destroyed: layers and controllers held by other globals delete their timers
        // from their destructors, whatever order the program's exit runs them in.
        static KzTimerMngState& s = *new KzTimerMngState;
        return s;
    }
    std::vector<std::shared_ptr<KzTimer>> timers;
    std::vector<std::shared_ptr<KzCoolDownTimer>> cooldowns;

    static void bind(KzTimer& t, const std::shared_ptr<engine::Scheduler>& s) { t.scheduler_ = s; }
    static void bind(KzCoolDownTimer& t, const std::shared_ptr<engine::Scheduler>& s) { t.scheduler_ = s; }
    static std::shared_ptr<engine::Scheduler> scheduler(const KzTimer& t) { return t.scheduler_.lock(); }
    static std::shared_ptr<engine::Scheduler> scheduler(const KzCoolDownTimer& t) {
        return t.scheduler_.lock();
    }
};

namespace {
template <class T>
void erase(std::vector<std::shared_ptr<T>>& v, const std::shared_ptr<T>& item) {
    v.erase(std::remove(v.begin(), v.end(), item), v.end());
}
}  // namespace

void KzCoolDownTimer::clear_timer() {
    if (timer_id_ == 0) return;
    if (auto s = KzTimerMngState::scheduler(*this)) s->unschedule(timer_id_);
    timer_id_ = 0;
}

std::string KzCoolDownTimer::format_time() const {
    return kz_format("%02d:%02d:%02d", hour_, minute_, second_);
}

void KzCoolDownTimer::tick() {
    if (second_ > 0) {
        --second_;
    } else if (minute_ > 0) {
        --minute_;
        second_ = 59;
    } else if (hour_ > 0) {
        --hour_;
        minute_ = 59;
        second_ = 59;
    } else {
        // Stop first: the end callback may delete this count-down or start another. An ended
        // count-down lets go of its callbacks, and with them of what they hold (often the
        // owner that holds this record).
        auto keep = shared_from_this();
        in_CD_time_ = false;
        clear_timer();
        const auto end = std::move(end_call_back_);
        release_callbacks();
        if (end) end();
        return;
    }
    if (timer_call_back_) {
        const auto tick = timer_call_back_;  // the tick may delete this count-down
        tick();
    }
}

void KzCoolDownTimer::release_callbacks() {
    timer_call_back_ = nullptr;
    end_call_back_ = nullptr;
}

namespace KzTimerMng {

std::shared_ptr<KzTimer> add_timer(double cycle, std::function<void(double)> callback) {
    auto timer = std::make_shared<KzTimer>();
    timer->cycle_ = cycle;
    timer->callback_func_ = std::move(callback);
    if (!timer->callback_func_) return timer;
    auto scheduler = engine::Director::instance().getScheduler();
    KzTimerMngState::bind(*timer, scheduler);
    std::weak_ptr<KzTimer> weak = timer;
    timer->timer_id_ = scheduler->schedule(
        [weak](double dt) {
            if (auto t = weak.lock()) {
                auto fn = t->callback_func_;  // the callback may delete its own timer
                fn(dt);
            }
        },
        cycle, false);
    KzTimerMngState::get().timers.push_back(timer);
    return timer;
}

void del_timer(const std::shared_ptr<KzTimer>& timer) {
    if (!timer || timer->timer_id_ == 0) return;
    if (auto s = KzTimerMngState::scheduler(*timer)) s->unschedule(timer->timer_id_);
    timer->timer_id_ = 0;
    // A deleted timer never fires again: what its callback holds goes (a call running now
    // holds its own copy).
    timer->callback_func_ = nullptr;
    erase(KzTimerMngState::get().timers, timer);
}

std::shared_ptr<KzCoolDownTimer> add_cooldown_timer(int seconds, int minutes, int hours, double interval,
                                                    std::function<void()> tick, std::function<void()> end) {
    auto cd = std::make_shared<KzCoolDownTimer>();
    cd->second_ = seconds;
    cd->minute_ = minutes;
    cd->hour_ = hours;
    cd->interval_ = interval;
    cd->timer_call_back_ = std::move(tick);
    cd->end_call_back_ = std::move(end);
    if (cd->timer_call_back_ || cd->end_call_back_) {
        auto scheduler = engine::Director::instance().getScheduler();
        KzTimerMngState::bind(*cd, scheduler);
        cd->in_CD_time_ = true;
        std::weak_ptr<KzCoolDownTimer> weak = cd;
        cd->timer_id_ = scheduler->schedule(
            [weak](double) {
                if (auto c = weak.lock()) c->tick();
            },
            interval, false);
    }
    KzTimerMngState::get().cooldowns.push_back(cd);
    return cd;
}

void del_cooldown_timer(const std::shared_ptr<KzCoolDownTimer>& timer) {
    trace("[timer_mng] del_cooldown_timer ");
    if (!timer || timer->timer_id_ == 0) return;
    timer->clear_timer();
    timer->release_callbacks();
    erase(KzTimerMngState::get().cooldowns, timer);
}

void set_time_scale(double scale) {
    engine::Director::instance().getScheduler()->setTimeScale(scale);
}

void clear_all_timer() {
    auto& st = KzTimerMngState::get();
    // Copies: the deletions edit the sets.
    const auto cooldowns = st.cooldowns;
    for (const auto& cd : cooldowns) {
        trace("[KzTimerMng] clear_all_timer id:" + std::to_string(cd->timer_id_));
        del_cooldown_timer(cd);
    }
    const auto timers = st.timers;
    for (const auto& t : timers) {
        trace("[KzTimerMng] clear_all_timer id:" + std::to_string(t->timer_id_));
        del_timer(t);
    }
    st.cooldowns.clear();
    st.timers.clear();
}

size_t live_timer_count() {
    return KzTimerMngState::get().timers.size();
}
size_t cooldown_timer_count() {
    return KzTimerMngState::get().cooldowns.size();
}

}  // namespace KzTimerMng

static KzModuleRegistrar registrar("legacy.Timer.KzTimerMng", [] { return std::any{}; });
