/*
 * Keeps text, size and colour in step between the control's fields and an engine font label:
 * writes go to the field first and then to the label when there is one.
 */
#include "src/legacy/Layout/UILabelTTF.hpp"

#include "platform/engine/label/FontLabel.hpp"

namespace {
// The game's system font.
constexpr const char* FONT_NAME = "Arial";
}  // namespace

UILabelTTF::UILabelTTF(UIRecord data) : UILabel(std::move(data)) {
    font_size_ = UIRecordRead::number(record(), "fontSize", 17);
    // The label has to exist before the calls below, as set_font_size reaches the engine only when
    // core_ is set.
    core_ = engine::FontLabel::create("", FONT_NAME, font_size_);
    set_string(string_);
    set_font_size(font_size_);
    set_color(color_);
}

engine::FontLabel* UILabelTTF::label() const {
    // The cast is unchecked and relies on core_ holding the FontLabel made by the constructor.
    return static_cast<engine::FontLabel*>(core_.get());
}

double UILabelTTF::get_font_size() {
    if (core_) font_size_ = label()->getFontSize();
    return font_size_;
}

void UILabelTTF::set_font_size(double size) {
    font_size_ = size;
    if (core_) label()->setFontSize(size);
}

std::optional<std::string> UILabelTTF::core_string() const {
    if (!core_) return std::nullopt;
    return label()->getString();
}

void UILabelTTF::apply_string() {
    if (core_) label()->setString(string_);
}
