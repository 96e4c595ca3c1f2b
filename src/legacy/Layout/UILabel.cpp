/*
 * Holds a label's text and colour in fields and mirrors them to the engine node: setters store
 * first, then push; getters refresh the field from the node when there is one.
 */
#include "src/legacy/Layout/UILabel.hpp"

#include "platform/engine/core/Node.hpp"
#include "src/legacy/Layout/UIColor.hpp"

UILabel::UILabel(UIRecord data) : UIControl(std::move(data)) {
    // Only stored here; apply_string is still pure virtual during this constructor.
    string_ = UIRecordRead::text(record(), "text").value_or("");
    color_ = UIRecordRead::color(record(), "fontColor", LegacyColor{255, 255, 255, std::nullopt});
}

std::string UILabel::get_string() {
    if (auto s = core_string()) string_ = *s;
    return string_;
}

void UILabel::set_string(const std::string& text) {
    string_ = text;
    apply_string();
}

LegacyColor UILabel::get_color() {
    if (core_) color_ = ui_legacy_color(core_->getColor());
    return color_;
}

void UILabel::set_color(const LegacyColor& color) {
    color_ = color;
    if (core_) core_->setColor(ui_color3(color_));
}
