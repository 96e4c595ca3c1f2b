#pragma once
// A progress timer around a sprite of the frame `texture` (required). Type 1 is the
// engine's bar, 0 the radial sweep.
#include "platform/engine/core/Geometry.hpp"
#include "src/legacy/Layout/UIControl.hpp"

namespace engine {
class ProgressTimer;
}

class UIProgressTimer : public UIControl {
public:
    // UILayoutError without a texture or when the frame cache lacks it.
    explicit UIProgressTimer(UIRecord data);

    double get_percentage();
    void set_percentage(double percentage);
    engine::Vec2 get_midpoint();
    void set_midpoint(const engine::Vec2& midpoint);
    engine::Vec2 get_bar_change_rate();
    void set_bar_change_rate(const engine::Vec2& rate);
    int get_type();
    void set_type(int type);

    double percentage_ = 100;
    double midpointX_ = 0.5;
    double midpointY_ = 0.5;
    double bar_change_rateX_ = 1;
    double bar_change_rateY_ = 1;
    int type_ = 1;

private:
    engine::ProgressTimer* timer() const;
};
