#pragma once
// A slider: a track image and a thumb image in a plain layer node. Only the thumb can be
// grabbed; dragging moves the value between minimum and maximum.
#include "src/korin/display/UIWidget.hpp"

namespace korin::display {

class UIImage;

class UISlider : public UIWidget {
public:
    static std::shared_ptr<UISlider> create(const nlohmann::json& record = nlohmann::json::object());

    std::shared_ptr<UIImage> _background;
    std::shared_ptr<UIImage> _slider;
    double _minimum = 0, _maximum = 1, _value = 0;

    double getValue() const { return _value; }
    // Stored unclamped; places the thumb.
    void setValue(double value);
    void updateSlider();
    std::optional<Hit> hit(double x, double y, double worldX, double worldY) override;
    void touchMoved(double x, double y, int id) override;

protected:
    void construct(const nlohmann::json& record) override;
    std::shared_ptr<engine::Node> createNode() override;
};

}  // namespace korin::display
