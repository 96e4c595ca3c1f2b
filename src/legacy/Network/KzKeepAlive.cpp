#include "src/legacy/Network/KzKeepAlive.hpp"

#include <algorithm>
#include <vector>

#include "src/legacy/Timer/KzTimerMng.hpp"

struct KzKeepAlive::State {
    uint16_t type;
    Sender send;
    double cycle;
    std::function<void()> on_stall;
    int unanswered = 0;

    void send_one() {
        ++unanswered;
        if (send) send(korin::Packet(type));
    }
    // One cycle has passed since the last request.
    void tick() {
        if (on_stall && unanswered >= MISSED_LIMIT) {
            unanswered = 0;
            // The action may end the session and with it this keep-alive: it runs on a copy.
            const auto action = on_stall;
            action();
            return;
        }
        send_one();
    }
};

namespace {

// The live keep-alives, for the answers to find them.
std::vector<std::weak_ptr<void>>& live() {
    static std::vector<std::weak_ptr<void>> states;
    return states;
}

}  // namespace

KzKeepAlive::KzKeepAlive(uint16_t type, Sender send, double cycle)
    : state_(std::make_shared<State>(State{type, std::move(send), cycle, {}})) {
    auto& states = live();
    std::erase_if(states, [](const std::weak_ptr<void>& s) { return s.expired(); });
    states.push_back(state_);
}

KzKeepAlive::~KzKeepAlive() {
    stop();
}

void KzKeepAlive::on_stall(std::function<void()> action) {
    state_->on_stall = std::move(action);
}

void KzKeepAlive::start(bool send_now) {
    stop();
    state_->unanswered = 0;
    if (send_now) send_once();
    // The callback holds the state, not this object.
    timer_ = KzTimerMng::add_timer(state_->cycle, [state = std::weak_ptr<State>(state_)](double) {
        if (auto s = state.lock()) s->tick();
    });
}

void KzKeepAlive::stop() {
    if (timer_) KzTimerMng::del_timer(timer_);
    timer_.reset();
}

bool KzKeepAlive::is_running() const {
    // clear_all_timer unschedules the timer and zeroes its id behind this object's back.
    return timer_ && timer_->timer_id_ != 0;
}

void KzKeepAlive::send_once() const {
    state_->send_one();
}

int KzKeepAlive::unanswered() const {
    return state_->unanswered;
}

void KzKeepAlive::answered(uint16_t type) {
    for (const auto& weak : live())
        if (auto s = std::static_pointer_cast<State>(weak.lock()); s && s->type == type) s->unanswered = 0;
}
