#include "platform/backend/FramePacer.hpp"

#include <SDL.h>

#include <algorithm>

#include "platform/engine/base/FramePollers.hpp"

namespace backend {

namespace {
constexpr double kSmoothing = 0.1;  // weight of the newest frame in the readout
}

FramePacer::FramePacer(double interval)
    : FramePacer(
          interval,
          [] { return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency()); },
          [](double s) {
              // Network answers that arrive meanwhile are taken in (FramePollers::idle).
              if (s > 0 && !engine::FramePollers::instance().idle(s)) SDL_Delay(Uint32(s * 1000));
          },
          [] { return engine::FramePollers::instance().deliveryDue(); }) {}

FramePacer::FramePacer(double interval, Clock clock, Sleep sleep, Due due)
    : interval_(interval), clock_(std::move(clock)), sleep_(std::move(sleep)), due_(std::move(due)) {}

double FramePacer::tick() {
    double now = clock_();
    if (!started_) {
        started_ = true;
        last_ = now;
        next_ = now + interval_;
        frameTime_ = interval_;
        return interval_;
    }
    // The real sleep has millisecond steps and rounds down, so the last part spins.
    bool early = false;
    while (now < next_) {
        sleep_(next_ - now);
        now = clock_();
        early = now < next_ && due_ && due_();
        if (early) break;
    }
    const double dt = std::clamp(now - last_, 0.0, kMaxDelta);
    last_ = now;
    next_ = early ? now + interval_ : next_ + interval_;
    if (next_ < now) next_ = now + interval_;
    frameTime_ += (dt - frameTime_) * kSmoothing;
    return dt;
}

void FramePacer::endWork() {
    if (!started_) return;
    const double work = std::max(0.0, clock_() - last_);
    workTime_ += (work - workTime_) * kSmoothing;
}

}  // namespace backend
