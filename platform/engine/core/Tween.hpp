#pragma once
// korin.Tween: moves named properties of the node from their values at the start to
// the given ones, linearly over the duration (wrap it in an ease for a curve).
// Property names: "x", "y", "scale", "scaleX", "scaleY", "rotation", "opacity",
// "skewX", "skewY", and "value" for an engine::ValueTarget. An unknown name is an
// assertion ("Tween: unknown property <name>") when the tween is made.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/core/IntervalAction.hpp"

namespace korin {

class Tween : public engine::IntervalAction {
public:
    using Targets = std::vector<std::pair<std::string, double>>;
    static std::shared_ptr<Tween> create(double duration, Targets targets);
    static std::shared_ptr<Tween> create(double duration, const std::string& property, double to) {
        return create(duration, Targets{{property, to}});
    }
    engine::ActionPtr clone() const override;
    void startWithTarget(engine::Node* target) override;
    void update(double t) override;

    enum class Property { X, Y, Scale, ScaleX, ScaleY, Rotation, Opacity, SkewX, SkewY, Value };

private:
    struct Channel {
        Property property;
        double to;
        double from = 0;
    };
    Tween(double duration, std::vector<Channel> channels)
        : IntervalAction(duration), channels_(std::move(channels)) {}
    double read(Property p) const;
    void write(Property p, double v);

    std::vector<Channel> channels_;
};

}  // namespace korin
