/*
 * Interpolates a target's value between the reading taken at start and a fixed end value.
 */
#include "platform/engine/core/ChangeTo.hpp"

#include "platform/engine/base/Assert.hpp"
#include "platform/engine/core/Node.hpp"
#include "platform/engine/core/ValueTarget.hpp"

namespace korin {

std::shared_ptr<ChangeTo> ChangeTo::create(double duration, double value) {
    return std::make_shared<ChangeTo>(duration, value);
}

engine::ActionPtr ChangeTo::clone() const {
    auto a = create(duration_, to_);
    a->setTag(tag_);
    return a;
}

void ChangeTo::startWithTarget(engine::Node* target) {
    value_ = dynamic_cast<engine::ValueTarget*>(target);
    kzAssert(value_ != nullptr, "ChangeTo: target has no value");
    IntervalAction::startWithTarget(target);
    // Read on each start, so a repeated run begins at the value current then.
    from_ = value_->getActionValue();
}

void ChangeTo::update(double t) {
    if (!target_ || !value_) return;
    // From 20 to 80, t = 0.25 gives 35; the end value is set directly, free of rounding.
    value_->setActionValue(t >= 1 ? to_ : from_ + (to_ - from_) * t);
}

}  // namespace korin
