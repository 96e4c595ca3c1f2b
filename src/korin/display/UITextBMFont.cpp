/*
 * Makes a bitmap-font label from the record and completes its text set-up.
 */
#include "src/korin/display/UITextBMFont.hpp"

#include "platform/engine/label/BitmapFontLabel.hpp"
#include "src/korin/display/DisplayClasses.hpp"

namespace korin::display {

std::shared_ptr<UITextBMFont> UITextBMFont::create(const nlohmann::json& record) {
    return makeWidget<UITextBMFont>("UITextBMFont", record);
}

std::shared_ptr<engine::Node> UITextBMFont::createNode() {
    auto label = engine::BitmapFontLabel::create();
    std::string font = record::text(data, "fontFamily");
    // Without a font name the label is returned with no font file set.
    if (!font.empty()) label->setFntFile(font);
    return label;
}

void UITextBMFont::construct(const nlohmann::json& rec) {
    TextBase::construct(rec);
    applyTextAlign(rec);
    // The unchecked cast relies on createNode having made a BitmapFontLabel; a subclass with
    // another node kind would break it.
    static_cast<engine::BitmapFontLabel*>(cobj().get())->setOpacityModifyRGB(true);
}

}  // namespace korin::display
