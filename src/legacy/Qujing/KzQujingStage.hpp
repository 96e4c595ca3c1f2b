#pragma once
// One envoy's portrait in the escort set-up window: the envoy's picture on a button that only
// logs a tap, under a dark overlay that dims it unless it is the drawn envoy.
#include <memory>

#include "src/legacy/Misc/KzNode.hpp"

class KzButton;
class KzLayerColor;

class KzQujingStage : public KzNode {
public:
    static constexpr double WIDTH = 90, HEIGHT = 110;

    explicit KzQujingStage(int stage);

    // true: the overlay fully transparent; false: the portrait dimmed (overlay 128 of 255).
    void set_selected(bool flag);
    bool is_selected() const { return selected_; }

    int stage_ = 1;
    std::shared_ptr<KzButton> btn_;
    std::shared_ptr<KzLayerColor> color_layer;

private:
    bool selected_ = false;
};
