#pragma once
// korin.Shake: shakes the node around the position it had at the start, by up to
// `strengthX` / `strengthY` points, for the duration; the node is back at that
// position when the shake ends or is stopped. The offsets come from a small generator
// of its own with a fixed seed, so a shake looks the same on every run (display only;
// it never feeds game logic). The strength fades linearly to 0 when `fade` is set.
#include <cstdint>
#include <memory>

#include "platform/engine/core/IntervalAction.hpp"

namespace korin {

class Shake : public engine::IntervalAction {
public:
    static std::shared_ptr<Shake> create(double duration, double strengthX, double strengthY,
                                         bool fade = false, uint32_t seed = 1);
    Shake(double duration, double sx, double sy, bool fade, uint32_t seed)
        : IntervalAction(duration), strengthX_(sx), strengthY_(sy), fade_(fade), seed_(seed) {}
    engine::ActionPtr clone() const override;
    engine::ActionPtr reverse() const override;
    void startWithTarget(engine::Node* target) override;
    void stop() override;
    void update(double t) override;

private:
    double nextUnit();  // in [-1, 1]

    double strengthX_, strengthY_;
    bool fade_;
    uint32_t seed_;
    uint32_t state_ = 1;
    engine::Vec2 origin_;
    engine::Vec2 offset_;
};

}  // namespace korin
