/*
 * Uses a colour layer as the container's engine node; setters write field and node, getters
 * refresh the field from the node.
 */
#include "src/legacy/Layout/UILayerColor.hpp"

#include "platform/engine/nodes/ColorLayer.hpp"
#include "src/legacy/Layout/UIColor.hpp"

UILayerColor::UILayerColor(UIRecord data) : UILayer(std::move(data)) {
    color_ = UIRecordRead::color(record(), "color", LegacyColor{255, 255, 255, std::nullopt});
    opacity_ = UIRecordRead::require_number(record(), "opacity");
    // Replaces the node made by the UILayer constructor before any child has been added to it.
    core_ = engine::ColorLayer::create(ui_color3(color_), ui_byte(opacity_));
}

void UILayerColor::validate_display() {
    UILayer::validate_display();
    // A parent's layout pass sets width_ and height_ before calling this, so percentage sizes
    // reach the node here.
    if (core_) core_->setContentSize(width_, height_);
}

LegacyColor UILayerColor::get_color() {
    if (core_) color_ = ui_legacy_color(core_->getColor());
    return color_;
}

void UILayerColor::set_color(const LegacyColor& color) {
    color_ = color;
    if (core_) core_->setColor(ui_color3(color_));
}

double UILayerColor::get_opacity() {
    if (core_) opacity_ = core_->getOpacity();
    return opacity_;
}

void UILayerColor::set_opacity(double opacity) {
    opacity_ = opacity;
    if (core_) core_->setOpacity(ui_byte(opacity_));
}
