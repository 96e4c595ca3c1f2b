#include "src/legacy/Network/KzKeepAlive.hpp"

#include "src/legacy/Timer/KzTimerMng.hpp"

KzKeepAlive::KzKeepAlive(uint16_t type, Sender send, double cycle)
    : type_(type), send_(std::move(send)), cycle_(cycle) {}

KzKeepAlive::~KzKeepAlive() {
    stop();
}

void KzKeepAlive::start(bool send_now) {
    stop();
    if (send_now) send_once();
    // The callback sends through a copy of the sender: it never needs this object.
    timer_ = KzTimerMng::add_timer(cycle_, [type = type_, send = send_](double) {
        if (send) send(korin::Packet(type));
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
    if (send_) send_(korin::Packet(type_));
}
