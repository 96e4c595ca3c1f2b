#pragma once
// korin.ChangeTo: moves the value of the node that runs it (an engine::ValueTarget,
// e.g. a progress bar's percent) from where it is at the start to `value`, linearly
// over the duration. Running it on a node without such a value is an assertion
// ("ChangeTo: target has no value").
#include <memory>

#include "platform/engine/core/IntervalAction.hpp"

namespace engine {
class ValueTarget;
}

namespace korin {

class ChangeTo : public engine::IntervalAction {
public:
    static std::shared_ptr<ChangeTo> create(double duration, double value);
    ChangeTo(double duration, double value) : IntervalAction(duration), to_(value) {}
    engine::ActionPtr clone() const override;
    void startWithTarget(engine::Node* target) override;
    void update(double t) override;
    double getToValue() const { return to_; }

private:
    double to_;
    double from_ = 0;
    engine::ValueTarget* value_ = nullptr;
};

}  // namespace korin
