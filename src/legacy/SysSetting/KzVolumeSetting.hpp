#pragma once
// The volume slider of the assist panel: a bar with a fill from the left and a knob, and its
// label on the left. Dragging the knob sets a fraction from 0 to 1 (clamped at the ends) and
// hands it to the registered function at every move. The slider's origin is the bar's left
// end on its vertical middle.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "src/legacy/Layer/KzLayer.hpp"

namespace engine {
class ProgressTimer;
}
class KzSprite;
class KzLabelTTF;

class KzVolumeSetting : public KzLayer {
public:
    // At 0; no function is called.
    KzVolumeSetting(double width, std::string desc);

    void register_func(std::function<void(double fraction)> func) { volume_func_ = std::move(func); }
    // Fill and knob to the fraction, then the registered function with it.
    void update_volume(double fraction);
    // The fraction the knob stands at.
    double get_volume() const { return volume_; }
    // The knob's hit box: five times the knob's width, centred on it, the knob's height.
    bool in_knob(double x, double y) const;

    double width_ = 0;
    std::string desc_;
    double height_ = 0;
    std::shared_ptr<KzSprite> bg_;
    std::shared_ptr<engine::ProgressTimer> proce_;
    std::shared_ptr<KzNode> proce_node_;
    std::shared_ptr<KzSprite> top1_, top2_;
    std::shared_ptr<KzSprite> header_;
    std::shared_ptr<KzLabelTTF> label_;
    std::optional<LegacyPoint> begin_point_;
    std::function<void(double)> volume_func_;

private:
    double volume_ = 0;
};
