/*
 * Animates several numeric properties of a node at once, each as a channel with a start and an end
 * value. Names are turned into properties when the tween is created, start values are read from
 * the node when it starts, and each update writes a linear blend of the two. read() and write()
 * are the only places that map a property to node calls, so a new property needs a case in both
 * and a name in the table.
 */
#include "platform/engine/core/Tween.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine/base/Assert.hpp"
#include "platform/engine/core/Node.hpp"
#include "platform/engine/core/ValueTarget.hpp"

namespace korin {

namespace {
// Names must match exactly, including case; an unmatched one goes to assertFail.
Tween::Property parseProperty(const std::string& name) {
    using P = Tween::Property;
    static const std::pair<const char*, P> kNames[] = {{"x", P::X},
                                                       {"y", P::Y},
                                                       {"scale", P::Scale},
                                                       {"scaleX", P::ScaleX},
                                                       {"scaleY", P::ScaleY},
                                                       {"rotation", P::Rotation},
                                                       {"opacity", P::Opacity},
                                                       {"skewX", P::SkewX},
                                                       {"skewY", P::SkewY},
                                                       {"value", P::Value}};
    for (const auto& [n, p] : kNames) {
        if (name == n) return p;
    }
    assertFail("Tween: unknown property " + name);
}
}  // namespace

std::shared_ptr<Tween> Tween::create(double duration, Targets targets) {
    std::vector<Channel> channels;
    // Only the end value is known here; startWithTarget() fills in the start.
    for (const auto& [name, to] : targets) channels.push_back(Channel{parseProperty(name), to});
    return std::shared_ptr<Tween>(new Tween(duration, std::move(channels)));
}

engine::ActionPtr Tween::clone() const {
    // The copied channels carry this tween's start values too, but the copy reads its own when it
    // starts.
    auto a = std::shared_ptr<Tween>(new Tween(duration_, channels_));
    a->setTag(tag_);
    return a;
}

double Tween::read(Property p) const {
    switch (p) {
        case Property::X:
            return target_->getPositionX();
        case Property::Y:
            return target_->getPositionY();
        // A uniform scale takes its start from the X factor alone.
        case Property::Scale:
        case Property::ScaleX:
            return target_->getScaleX();
        case Property::ScaleY:
            return target_->getScaleY();
        case Property::Rotation:
            return target_->getRotation();
        case Property::Opacity:
            return target_->getOpacity();
        case Property::SkewX:
            return target_->getSkewX();
        case Property::SkewY:
            return target_->getSkewY();
        case Property::Value: {
            auto* v = dynamic_cast<engine::ValueTarget*>(target_);
            // Reading happens at the start, so an unsuitable target is caught here; write()
            // repeats the cast without a check and relies on this.
            kzAssert(v != nullptr, "Tween: target has no value");
            return v->getActionValue();
        }
    }
    return 0;
}

void Tween::write(Property p, double v) {
    switch (p) {
        case Property::X:
            target_->setPositionX(v);
            break;
        case Property::Y:
            target_->setPositionY(v);
            break;
        case Property::Scale:
            target_->setScale(v);
            break;
        case Property::ScaleX:
            target_->setScaleX(v);
            break;
        case Property::ScaleY:
            target_->setScaleY(v);
            break;
        case Property::Rotation:
            target_->setRotation(v);
            break;
        case Property::Opacity:
            // Clamped before narrowing to 8 bits, as 300 would otherwise wrap to 44. Rounding
            // turns 127.6 into 128 where a plain cast would give 127.
            target_->setOpacity(uint8_t(std::lround(std::clamp(v, 0.0, 255.0))));
            break;
        case Property::SkewX:
            target_->setSkewX(v);
            break;
        case Property::SkewY:
            target_->setSkewY(v);
            break;
        case Property::Value:
            dynamic_cast<engine::ValueTarget*>(target_)->setActionValue(v);
            break;
    }
}

void Tween::startWithTarget(engine::Node* target) {
    IntervalAction::startWithTarget(target);
    // Done after the base call because read() goes through target_. Starting again reads afresh,
    // so a second run begins from wherever the node is by then.
    for (auto& c : channels_) c.from = read(c.property);
}

void Tween::update(double t) {
    if (!target_) return;
    // From 10 to 30, t = 0.25 gives 15. At t of 1 or more the end value is written as given, so
    // the result is exact and never overshoots.
    for (const auto& c : channels_) write(c.property, t >= 1 ? c.to : c.from + (c.to - c.from) * t);
}

}  // namespace korin
