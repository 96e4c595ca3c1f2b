/*
 * Backs the label with an engine bitmap-font node, passing font file, text and colour through to
 * it.
 */
#include "src/legacy/Layout/UILabelBMFont.hpp"

#include "platform/engine/label/BitmapFontLabel.hpp"

UILabelBMFont::UILabelBMFont(UIRecord data) : UILabel(std::move(data)) {
    fnt_file_ = UIRecordRead::require_text(record(), "fontFamily");
    core_ = engine::BitmapFontLabel::create();
    // The node must exist by now, since the setters skip a null core_. Each field is handed to its
    // own setter, so its value stays the same and only the push to the node matters.
    set_fnt_file(fnt_file_);
    set_string(string_);
    set_color(color_);
}

engine::BitmapFontLabel* UILabelBMFont::label() const {
    return static_cast<engine::BitmapFontLabel*>(core_.get());
}

std::string UILabelBMFont::get_fnt_file() {
    if (core_) fnt_file_ = label()->getFntFile();
    return fnt_file_;
}

void UILabelBMFont::set_fnt_file(const std::string& file) {
    fnt_file_ = file;
    // A font that cannot be loaded leaves the label showing nothing (the engine logs it).
    if (core_) label()->setFntFile(file);
}

std::optional<std::string> UILabelBMFont::core_string() const {
    if (!core_) return std::nullopt;
    return label()->getString();
}

void UILabelBMFont::apply_string() {
    if (core_) label()->setString(string_);
}
