/*
 * Maps a value to a thumb position and a drag back to a value. setValue and touchMoved both store
 * _value and then call updateSlider, which places the thumb; the drag alone clamps the value and
 * raises CHANGE. The images' nodes go straight into the layer node, so the two members here hold
 * the image widgets.
 */
#include "src/korin/display/UISlider.hpp"

#include <algorithm>

#include "platform/engine/core/Layer.hpp"
#include "src/korin/display/DisplayClasses.hpp"
#include "src/korin/display/UIImage.hpp"

namespace korin::display {

std::shared_ptr<UISlider> UISlider::create(const nlohmann::json& record) {
    return makeWidget<UISlider>("UISlider", record);
}

std::shared_ptr<engine::Node> UISlider::createNode() { return engine::Layer::create(); }

void UISlider::construct(const nlohmann::json& rec) {
    UIWidget::construct(rec);
    _background = UIImage::create(
        {{"anchorX", 0}, {"anchorY", 0.5}, {"skin", record::subText(rec, "skin", "background")}});
    _slider = UIImage::create({{"skin", record::subText(rec, "skin", "slider")}});
    cobj()->addChild(_background->cobj(), 0);
    cobj()->addChild(_slider->cobj(), 1);
    _minimum = record::number(rec, "minimum", 0);
    _maximum = record::number(rec, "maximum", 1);
    // Comes after both bounds, since the thumb position is derived from them.
    setValue(record::number(rec, "value", 0));
}

void UISlider::setValue(double value) {
    _value = value;
    updateSlider();
}

void UISlider::updateSlider() {
    if (!_slider) return;
    // Equal bounds leave no range to spread over: the thumb stays at the start.
    double range = _maximum - _minimum;
    // With bounds 10 and 30, width 200 and value 15, x is 200 * 5 / 20 = 50.
    double x = range != 0 ? getWidth() * (_value - _minimum) / range : 0;
    _slider->setPosition(x, 0);
}

std::optional<UIWidget::Hit> UISlider::hit(double, double, double worldX, double worldY) {
    // While the thumb is held, a second touch finds nothing to grab.
    if (pressed || !_slider) return std::nullopt;
    engine::Vec2 p = _slider->convertToNodeSpace(worldX, worldY);
    if (_slider->hitRect(p.x, p.y)) return Hit{self(), p.x, p.y};
    return std::nullopt;
}

void UISlider::touchMoved(double x, double y, int id) {
    UIWidget::touchMoved(x, y, id);
    double width = getWidth();
    // A zero-width track maps every point to the minimum.
    double v = width > 0 ? _minimum + (_maximum - _minimum) * x / width : _minimum;
    // std::clamp needs the lower bound first, so a reversed range such as 1 to 0 is put in order
    // here.
    _value = std::clamp(v, std::min(_minimum, _maximum), std::max(_minimum, _maximum));
    updateSlider();
    dispatchEvent(Event::CHANGE, _value);
}

}  // namespace korin::display
